/*
 * Drives TRs232 against a pseudo-terminal from TTestPty: the test writes to the master side and
 * reads what the port sent, while the port opens the slave path and hands received bytes to a
 * block handler. Each test builds a fresh TFixture, so clock, terminal and port are created and
 * torn down together. The cases cover open failures, the baud table, exclusive use, byte-exact
 * transfer both ways, receiving during a nested wait, draining, XON/XOFF flow control, indicator
 * signals, loss of the device, and close and reopen.
 */
#include "link/TRs232.h"
#include "link/TTestPty.h"
#include "support/TAfuClock.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Expected return texts of OpenRs232; openErrors compares them exactly, deviceInUseSaysSo only by
// prefix.
const QString kErrInvalidPort = QStringLiteral("OpenRs232: COM-Port value is INVALID!");
const QString kErrOpen = QStringLiteral("OpenRs232: COM-Port open error!");
const QString kErrBaud = QStringLiteral("OpenRs232: Invalid baudrate!");
// The XON and XOFF control bytes; the port's flow control consumes them, so the data tests leave
// them out.
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

// The port on a fresh pseudo-terminal, with the blocks it dispatches.
struct TFixture {
    // Members are built in declaration order, so the clock and terminal exist before the port
    // constructed with the clock, and the port is destroyed before them.
    TAfuClock clock;
    TTestPty pty;
    TRs232 rs232{clock};
    // Each non-empty block the handler receives, in arrival order; empty blocks are dropped so
    // tests see only data.
    QList<QByteArray> lisBlocks;

    TFixture() {
        rs232.SetRxBlockHandler([this](const QByteArray& bytBlock) {
            if (!bytBlock.isEmpty()) {
                lisBlocks.append(bytBlock);
            }
        });
    }
    // Opens at baud index 12 (57600, per BaudRate(12) below); true only when the terminal exists
    // and OpenRs232 returns an empty error text.
    bool Open() { return pty.IsValid() && rs232.OpenRs232(pty.SlavePath(), 12).isEmpty(); }
    // All blocks joined with no separator, so tests compare the byte stream however it was split
    // into blocks.
    QByteArray Received() const { return lisBlocks.join(); }
};
} // namespace

class TstRs232 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points standard-path lookups during the tests at test locations instead of the
    // user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Each row gives a device, a baud index and the exact error expected; indexes 0 and 15 are
    // rejected with the baud error. The last row shows the open error wins over the baud error.
    void openErrors_data() {
        QTest::addColumn<QString>("device"); // "<pty>", "<dir>", "<file>" stand for themselves
        QTest::addColumn<int>("baudIndex");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty path") << "" << 12 << kErrInvalidPort;
        QTest::newRow("missing path") << "/dev/veska-no-such-tty" << 12 << kErrOpen;
        QTest::newRow("missing folder") << "/no/such/folder/tty" << 12 << kErrOpen;
        // /dev/null exists but is not a terminal, and still yields the open error.
        QTest::newRow("null device") << "/dev/null" << 12 << kErrOpen;
        QTest::newRow("folder") << "<dir>" << 12 << kErrOpen;
        QTest::newRow("regular file") << "<file>" << 12 << kErrOpen;
        QTest::newRow("baud index 0") << "<pty>" << 0 << kErrBaud;
        QTest::newRow("baud index 15") << "<pty>" << 15 << kErrBaud;
        QTest::newRow("missing path with baud index 0")
            << "/dev/veska-no-such-tty" << 0 << kErrOpen;
    }
    void openErrors() {
        QFETCH(QString, device);
        QFETCH(int, baudIndex);
        QFETCH(QString, error);
        // The fixture's terminal serves as the device for the <pty> rows and afterwards proves a
        // failed open left nothing behind.
        TFixture fix;
        QVERIFY(fix.pty.IsValid());
        QTemporaryDir tmp;
        // The marker values are swapped for real paths: the terminal's slave, the temporary
        // folder, or a plain file written into it.
        if (device == "<pty>") {
            device = fix.pty.SlavePath();
        } else if (device == "<dir>") {
            device = tmp.path();
        } else if (device == "<file>") {
            device = tmp.filePath("plain.txt");
            QFile file(device);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a serial device\n");
        }
        // A failed open must not emit PortOpened, leave the port open or report waiting input.
        QSignalSpy spyOpened(&fix.rs232, &TRs232::PortOpened);
        QCOMPARE(fix.rs232.OpenRs232(device, baudIndex), error);
        QVERIFY(!fix.rs232.Rs232IsOpen());
        QCOMPARE(spyOpened.count(), 0);
        QCOMPARE(fix.rs232.Rs232InCount(), 0);
        // Nothing stays open or locked: the pseudo-terminal opens at once afterwards.
        TRs232 other(fix.clock);
        QCOMPARE(other.OpenRs232(fix.pty.SlavePath(), 12), QString());
        QVERIFY(other.Rs232IsOpen());
    }

    // Opens and closes the same terminal at each index of the table, then checks lookups both
    // ways: BaudRate(12) is 57600, BaudIndex(76800) is 13, and 1200 maps to index 0, which
    // OpenRs232 rejects.
    void everyRateOfTheTableOpens() {
        TFixture fix;
        for (int n = TRs232::kBaudIndexMin; n <= TRs232::kBaudIndexMax; ++n) {
            QCOMPARE(fix.rs232.OpenRs232(fix.pty.SlavePath(), n), QString());
            QVERIFY(fix.rs232.Rs232IsOpen());
            fix.rs232.CloseRs232();
            QVERIFY(!fix.rs232.Rs232IsOpen());
        }
        QCOMPARE(TRs232::BaudRate(1), 2400);
        QCOMPARE(TRs232::BaudRate(12), 57600);
        QCOMPARE(TRs232::BaudRate(14), 115200);
        QCOMPARE(TRs232::BaudIndex(76800), 13);
        QCOMPARE(TRs232::BaudIndex(1200), 0);
    }

    // While the fixture holds the terminal, a second port on the same path fails with an error
    // that begins with the open error text, and the first port stays open.
    void deviceInUseSaysSo() {
        TFixture fix;
        QVERIFY(fix.Open());
        TRs232 second(fix.clock);
        const QString strError = second.OpenRs232(fix.pty.SlavePath(), 12);
        QVERIFY2(strError.startsWith(kErrOpen), qPrintable(strError));
        QVERIFY(!second.Rs232IsOpen());
        QVERIFY(fix.rs232.Rs232IsOpen());
    }

    // All 256 byte values, written in pieces of 100 and 156, must reach the master side unchanged
    // and in order.
    void bytesWrittenArriveUnchanged() {
        TFixture fix;
        QVERIFY(fix.Open());
        QByteArray bytAll;
        for (int n = 0; n < 256; ++n) {
            bytAll.append(char(n));
        }
        fix.rs232.WriteRs232(bytAll.left(100));
        fix.rs232.WriteRs232(bytAll.mid(100));
        QByteArray bytGot;
        // Reads accumulate until 256 bytes have arrived, since the master may return them in
        // several pieces; QTRY_VERIFY retries while running the event loop.
        QTRY_VERIFY((bytGot += fix.pty.ReadAvailable()).size() >= bytAll.size());
        QCOMPARE(bytGot, bytAll);
    }

    // Twenty parts, each a counter, a colon and the 254 allowed bytes, go in from the master side;
    // the dispatched blocks must join to exactly that input, and the first block must respect
    // kMaxBlock.
    void blocksAreDispatchedInOrder() {
        TFixture fix;
        QVERIFY(fix.Open());
        // Every byte but XON and XOFF, which the line's flow control takes.
        QByteArray bytAll;
        for (int n = 0; n < 256; ++n) {
            if (n != kXon && n != kXoff) {
                bytAll.append(char(n));
            }
        }
        QByteArray bytExpected;
        for (int n = 0; n < 20; ++n) {
            const QByteArray bytPart = QByteArray::number(n) + ':' + bytAll;
            bytExpected += bytPart;
            fix.pty.Write(bytPart);
        }
        // Waiting on the size first turns a late arrival into a retry and a wrong byte into a
        // content mismatch.
        QTRY_COMPARE(fix.Received().size(), bytExpected.size());
        QCOMPARE(fix.Received(), bytExpected);
        QVERIFY(fix.lisBlocks.size() >= 1);
        QVERIFY(fix.lisBlocks.first().size() <= TRs232::kMaxBlock);
    }

    // On the first block the handler writes more and waits with clock.DelayMs; the test passes
    // only if that wait dispatches "second" into the handler while the outer call is still
    // running.
    void dataArrivingDuringAWaitInsideTheHandlerIsDispatched() {
        TFixture fix;
        QVERIFY(fix.Open());
        int intDepth = 0;
        int intNestedDuringWait = 0;
        fix.rs232.SetRxBlockHandler([&](const QByteArray& bytBlock) {
            if (bytBlock.isEmpty()) {
                return;
            }
            fix.lisBlocks.append(bytBlock);
            // intDepth keeps the nested call for "second" from starting another wait.
            if (bytBlock.startsWith("first") && intDepth == 0) {
                ++intDepth;
                // The controller answers while this handler waits: Qt does not announce it
                // again, the wait itself must hand it over.
                fix.pty.Write("second");
                for (int n = 0; n < 200 && !fix.Received().contains("second"); ++n) {
                    fix.clock.DelayMs(100);
                }
                // Blocks seen by the end of the wait; at least 2 proves "second" was dispatched
                // inside it, not afterwards.
                intNestedDuringWait = static_cast<int>(fix.lisBlocks.size());
                --intDepth;
            }
        });
        fix.pty.Write("first");
        QTRY_VERIFY(intNestedDuringWait > 0);
        QVERIFY(fix.Received().contains("second"));
        QCOMPARE(fix.Received(), QByteArray("firstsecond"));
        QVERIFY(intNestedDuringWait >= 2);
    }

    void drainReadsWhatIsWaiting() {
        TFixture fix;
        QVERIFY(fix.Open());
        fix.pty.Write("answer\r");
        // No event is handled meanwhile: the bytes wait in the kernel queue, and the drain reads
        // them from there itself.
        for (int n = 0; n < 2000 && fix.rs232.Rs232InCount() < 7; ++n) {
            ::usleep(1000);
        }
        // The loop above polls up to 2000 times at 1 ms, so the seven bytes of "answer\r" are
        // counted within about two seconds, before DrainRs232 hands them to the handler and
        // empties the count.
        QCOMPARE(fix.rs232.Rs232InCount(), 7);
        fix.rs232.DrainRs232();
        QCOMPARE(fix.Received(), QByteArray("answer\r"));
        QCOMPARE(fix.rs232.Rs232InCount(), 0);
    }

    // An XOFF from the far side must stop the port's output until XON arrives; any other byte must
    // leave it stopped.
    void xoffHoldsTheWriterAndOnlyXonResumes() {
        TFixture fix;
        QVERIFY(fix.Open());
        QSignalSpy spyIndicators(&fix.rs232, &TRs232::IndicatorsChanged);
        fix.pty.Write(QByteArray(1, kXoff));
        // The XOFF has been taken by the line once the marker behind it is received.
        fix.pty.Write("M");
        // Once "M" is received the XOFF before it has been processed, so the writes below start
        // held.
        QTRY_COMPARE(fix.Received(), QByteArray("M"));
        fix.rs232.WriteRs232("first");
        bool bolSawTxFull = false;
        bool bolXonSent = false;
        QByteArray bytBeforeXon;
        // Runs during the waiting WriteRs232 below: sends "A", waits until it is received, lets
        // another half second pass, records that nothing reached the master, then sends XON to
        // release the writer.
        QTimer::singleShot(0, this, [&] {
            // Any other byte must not resume the output (no IXANY).
            fix.pty.Write("A");
            for (int n = 0; n < 200 && !fix.Received().contains('A'); ++n) {
                fix.clock.DelayMs(100);
            }
            fix.clock.DelayMs(500);
            bytBeforeXon = fix.pty.ReadAvailable();
            fix.pty.Write(QByteArray(1, kXon));
            bolXonSent = true;
        });
        // Waits for the queue that the XOFF holds back.
        fix.rs232.WriteRs232("second");
        // The spy collected indicator records during the held write; at least one must show a full
        // transmit queue.
        for (const QList<QVariant>& lisArgs : spyIndicators) {
            bolSawTxFull = bolSawTxFull || lisArgs.at(0).value<TRs232IndicatorRec>().bolTxFull;
        }
        QVERIFY(bolSawTxFull);
        QVERIFY(bolXonSent);
        // Nothing may have been sent between XOFF and XON, even after "A" arrived.
        QCOMPARE(bytBeforeXon, QByteArray());
        QByteArray bytGot;
        QTRY_COMPARE((bytGot += fix.pty.ReadAvailable()), QByteArray("firstsecond"));
    }

    // Indicators are emitted from the open onwards; the last record must show the port open, both
    // direction texts at 0 and every modem line off, some record must flag receive activity, and
    // closing emits one with bolOpen false.
    void indicatorsArePublishedWhileOpen() {
        TFixture fix;
        QSignalSpy spyIndicators(&fix.rs232, &TRs232::IndicatorsChanged);
        QVERIFY(fix.Open());
        fix.pty.Write("xyz");
        QTRY_COMPARE(fix.Received(), QByteArray("xyz"));
        QTRY_VERIFY(spyIndicators.count() >= 3);
        const auto recLast = spyIndicators.last().at(0).value<TRs232IndicatorRec>();
        QVERIFY(recLast.bolOpen);
        QCOMPARE(recLast.strIn, QStringLiteral("KTR>PC:0"));
        QCOMPARE(recLast.strOut, QStringLiteral("PC>KTR:0"));
        // A pseudo-terminal has no modem lines: all read as off.
        QVERIFY(!recLast.bolCts && !recLast.bolDsr && !recLast.bolRlsd && !recLast.bolRing);
        bool bolSawRx = false;
        for (const QList<QVariant>& lisArgs : spyIndicators) {
            bolSawRx = bolSawRx || lisArgs.at(0).value<TRs232IndicatorRec>().bolRxActivity;
        }
        QVERIFY(bolSawRx);
        fix.rs232.CloseRs232();
        QVERIFY(!spyIndicators.last().at(0).value<TRs232IndicatorRec>().bolOpen);
    }

    // Closing the master while DelayMs waits must end the wait with false, close the port once and
    // emit PortLost with a text naming the slave path.
    void vanishedDeviceClosesThePortAndEndsTheWait() {
        TFixture fix;
        QVERIFY(fix.Open());
        QSignalSpy spyLost(&fix.rs232, &TRs232::PortLost);
        QSignalSpy spyClosed(&fix.rs232, &TRs232::PortClosed);
        // Fires 20 ms into the wait below, from the event loop that runs while DelayMs waits.
        QTimer::singleShot(20, this, [&] { fix.pty.CloseMaster(); });
        // A long wait of a running sequence: the vanished device ends it.
        const bool bolCompleted = fix.clock.DelayMs(10'000'000);
        QVERIFY(!bolCompleted);
        QVERIFY(!fix.rs232.Rs232IsOpen());
        QCOMPARE(spyLost.count(), 1);
        QCOMPARE(spyClosed.count(), 1);
        QVERIFY(spyLost.first().at(0).toString().contains(fix.pty.SlavePath()));
        // Everything on the closed port is skipped quietly.
        fix.rs232.WriteRs232("after");
        fix.rs232.DrainRs232();
        // After the loss writes are dropped rather than queued: the out count stays 0 and a direct
        // write reports 0 bytes.
        QCOMPARE(fix.rs232.Rs232OutCount(), 0);
        QCOMPARE(fix.rs232.WriteRs232Direct("x"), 0);
    }

    // A second CloseRs232 emits nothing more, and the same object can open the terminal again and
    // receive.
    void closeDiscardsAndAllowsReopen() {
        TFixture fix;
        QVERIFY(fix.Open());
        QSignalSpy spyClosed(&fix.rs232, &TRs232::PortClosed);
        fix.rs232.CloseRs232();
        fix.rs232.CloseRs232();
        QCOMPARE(spyClosed.count(), 1);
        QVERIFY(fix.Open());
        fix.pty.Write("again");
        QTRY_COMPARE(fix.Received(), QByteArray("again"));
    }
};

QTEST_GUILESS_MAIN(TstRs232)
#include "tst_TRs232.moc"
