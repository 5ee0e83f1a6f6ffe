// The whole program in-process: the APRS window opened from the main window, a server chosen
// from the shipped list (overridden in the data root by one that points at a loopback server),
// the stations of an earlier session loaded, the "TCP" button pressed, and the server's reports
// found in the station store and the monitor pane.
#include "../../aprs/TLoopbackAprsServer.h"
#include "TInprocProgram.h"
#include "aprs/TAprsStationStore.h"
#include "sound/TFakeSoundPlayer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

class TstAprsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void serverFeedReachesStore() {
        TFakeSoundPlayer player;
        TInprocProgram run("DL1ABC");
        run.options.pSoundPlayer = &player;
        const QString strData = run.tmpData.path();
        TLoopbackAprsServer server;
        QFile fileServers(strData + "/Server.dat");
        QVERIFY(fileServers.open(QIODevice::WriteOnly));
        fileServers.write("nowhere.invalid:14580;not this one\r\n" + server.ServerLine().toUtf8() +
                          "\r\n");
        fileServers.close();

        // A station of an earlier session.
        TAprsStationStore storeEarlier;
        TAprsInfo recEarlier;
        recEarlier.strCall = QStringLiteral("DB0OLD");
        recEarlier.strB = QStringLiteral("50.1");
        recEarlier.strL = QStringLiteral("8.7");
        recEarlier.chrSymTab = QLatin1Char('/');
        recEarlier.chrSymCode = QLatin1Char('#');
        // Received a minute ago: well inside the station lifetime.
        const QDateTime dtEarlier = QDateTime::currentDateTime().addSecs(-60);
        recEarlier.strTimeSav = dtEarlier.toString(QStringLiteral("yyMMddHHmmss"));
        recEarlier.intRxUtcMs = dtEarlier.toMSecsSinceEpoch();
        QCOMPARE(storeEarlier.StoreStation(recEarlier), TAprsStationStore::TStoreResult::Stored);
        QVERIFY(storeEarlier.SaveToFile(strData + "/Stn.dat"));

        QVERIFY(run.Start());

        QWidget* frmMain = FindTop<QWidget>("frmMain");
        QVERIFY(frmMain != nullptr);
        QAction* actPrAprs = frmMain->findChild<QAction*>("actPrAprs");
        QVERIFY(actPrAprs != nullptr && actPrAprs->isEnabled());
        actPrAprs->trigger();
        QWidget* frmAprs = FindTop<QWidget>("frmAprs");
        QVERIFY(frmAprs != nullptr);
        QTRY_VERIFY(frmAprs->isVisible());

        auto* cbxServer = frmAprs->findChild<QComboBox*>("cbxTcpServer");
        auto* sbtnTcp = frmAprs->findChild<QPushButton*>("sbtnTcp");
        auto* lblOnOff = frmAprs->findChild<QLabel*>("lblTcpOnOff");
        auto* lblCount = frmAprs->findChild<QLabel*>("lblStnCount");
        auto* rveMonitor = frmAprs->findChild<QTextEdit*>("rveAprsMonitor");
        QVERIFY(cbxServer && sbtnTcp && lblOnOff && lblCount && rveMonitor);
        QCOMPARE(cbxServer->count(), 2);
        QCOMPARE(lblCount->text(), QStringLiteral("1"));
        // The program runs in English, the default language.
        QCOMPARE(frmAprs->findChild<QLabel*>("lblStnCountText")->text(),
                 QStringLiteral("stations"));
        cbxServer->setCurrentIndex(1);
        Q_EMIT cbxServer->activated(1);

        // Whatever the start played is done with.
        while (player.IsPlaying()) {
            player.End();
        }
        QTest::mouseClick(sbtnTcp, Qt::LeftButton);
        QCOMPARE(lblOnOff->text(), QStringLiteral("on"));
        QTRY_COMPARE_WITH_TIMEOUT(
            server.Lines(), QStringList{"user DL1ABC pass 0 vers Veska 4.0 filter r/51/10/2000"},
            10000);
        server.Send("# logresp DL1ABC unverified, server T2TEST\r\n"
                    "N0CALL>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-Test\r\n"
                    "N1CALL-9>APRS,qAR,DB0XX:=5130.00N/00710.00E>Car <b>bold</b>\r\n");
        QTRY_COMPARE(lblCount->text(), QStringLiteral("3"));
        const QString strMonitor = rveMonitor->toPlainText();
        QVERIFY(strMonitor.contains("# logresp DL1ABC unverified, server T2TEST"));
        QVERIFY(strMonitor.contains("ig N1CALL-9 to APRS via qAR,DB0XX"));
        // Outside text stays plain text.
        QVERIFY(strMonitor.contains("Car <b>bold</b>"));

        // Each stored report is announced: the new-reception sound, then the call spelled from
        // the "Talk" folder.
        QStringList lisHeard;
        while (QTest::qWaitFor([&player] { return player.IsPlaying(); }, 1000)) {
            lisHeard << QFileInfo(player.lisPlayed.last()).filePath().section('/', -3);
            player.End();
        }
        const QStringList lisFirst{"veska/Sound/NewRx.wav", "Sound/Talk/N.wav",
                                   "Sound/Talk/0.wav",      "Sound/Talk/C.wav",
                                   "Sound/Talk/A.wav",      "Sound/Talk/L.wav",
                                   "Sound/Talk/L.wav",      "veska/Sound/NewRx.wav"};
        QCOMPARE(lisHeard.mid(0, lisFirst.size()), lisFirst);

        QTest::mouseClick(sbtnTcp, Qt::LeftButton);
        QCOMPARE(lblOnOff->text(), QStringLiteral("off"));
        QTRY_VERIFY(!server.HasClient());

        QVERIFY(run.Close());
    }
};

QTEST_MAIN(TstAprsWindow)
#include "tst_AprsWindow.moc"
