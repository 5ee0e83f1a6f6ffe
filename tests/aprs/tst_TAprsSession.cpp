// The APRS-IS client and the session around it, against a loopback server the test starts.
#include "TLoopbackAprsServer.h"
#include "aprs/AprsIsLine.h"
#include "aprs/TAprsSession.h"
#include "support/TAfuClock.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QtTest>

namespace {

// Written by the loopback server as one APRS-IS line, ending in CR LF. Its path goes through
// TCPIP*, so the session shows it as an "ig" line.
const QByteArray kFrame1 = "N0CALL>APRS,TCPIP*,qAC,T2TEST:!4903.50N/07201.75W-Test\r\n";
const QByteArray kFrame2 = "N1CALL-9>APRS,qAR,DB0XX:=5130.00N/00710.00E>Car\r\n";

// Session settings aimed at the given server line. The passcode has blanks at both ends, and the
// tests expect the login to hold it without them.
TAprsSessionSettings Settings(const QString& strServerLine) {
    TAprsSessionSettings rec;
    rec.recDecode.strMyCall = QStringLiteral("N0CALL");
    rec.strServerLine = strServerLine;
    rec.strPasscode = QStringLiteral(" 12345 ");
    rec.strFilter = QStringLiteral("filter r/51/10/2000");
    return rec;
}

// Collects every MonitorLine signal as a text and its style, kept at the same index in both lists.
struct TMonitor {
    QStringList strlLines;
    QList<int> lisStyles;
};

} // namespace

class TstTAprsSession : public QObject {
    Q_OBJECT

private:
    // Shared by every test. The scale set in initTestCase shortens the waits, and RealMs converts
    // a wait on this clock into real milliseconds.
    TAfuClock m_clock;

private slots:
    void initTestCase() { m_clock.SetScale(0.01); }

    void serverEntries_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // The text after ';' is a comment and is not part of the address.
        QTest::newRow("with comment") << "myserver:14580;Europe"
                                      << "myserver" << 14580;
        // The host keeps the blank before the colon, and " 14580" with its blank is not taken as a
        // port, so the port is -1.
        QTest::newRow("blanks") << "  euro.aprs2.net : 14580 ; x"
                                << "euro.aprs2.net " << -1;
        QTest::newRow("no port") << "myserver"
                                 << "myserver" << -1;
        // Only plain digits up to 65535 are accepted; anything else gives port -1 while the host
        // is kept.
        QTest::newRow("port not a number") << "myserver:abc"
                                           << "myserver" << -1;
        QTest::newRow("signed port") << "myserver:+14580"
                                     << "myserver" << -1;
        QTest::newRow("port too large") << "myserver:70000"
                                        << "myserver" << -1;
        QTest::newRow("comment only") << ";nothing"
                                      << "" << -1;
    }
    void serverEntries() {
        QFETCH(QString, line);
        QFETCH(QString, host);
        QFETCH(int, port);
        const TAprsServerEntry rec = ParseServerEntry(line);
        QCOMPARE(rec.strHost, host);
        QCOMPARE(rec.intPort, port);
    }

    void loginAndForwardLines() {
        // Call and filter are trimmed, and a filter of blanks only is left out together with its
        // blank.
        QCOMPARE(BuildAprsIsLogin(" N0CALL ", "12345", " filter r/51/10/2000 "),
                 QStringLiteral("user N0CALL pass 12345 vers Veska 4.0 filter r/51/10/2000"));
        QCOMPARE(BuildAprsIsLogin("N0CALL", "0", "  "),
                 QStringLiteral("user N0CALL pass 0 vers Veska 4.0"));
        QCOMPARE(BuildForwardLine("N0CALL-9", "APRS", "WIDE1-1 WIDE2-1", ">On air"),
                 QStringLiteral("N0CALL-9>APRS,WIDE1-1,WIDE2-1:>On air"));
        // The digipeater path may be split by blanks or commas; either way it is joined with
        // commas, and an empty path adds no comma at all.
        QCOMPARE(BuildForwardLine("N0CALL-9", "APRS", " WIDE1-1,  WIDE2-1 ", ">x"),
                 QStringLiteral("N0CALL-9>APRS,WIDE1-1,WIDE2-1:>x"));
        QCOMPARE(BuildForwardLine("N0CALL", "APRS", "", ">x"), QStringLiteral("N0CALL>APRS:>x"));
    }

    // Login with filter, server lines shown until the first report, reports stored, and the
    // button colours of the connection.
    void loginReceiveAndStore() {
        TLoopbackAprsServer server;
        TAprsSession session(m_clock);
        session.SetSettings(Settings(server.ServerLine()));
        TMonitor mon;
        connect(&session, &TAprsSession::MonitorLine, this, [&](const QString& s, int i) {
            mon.strlLines << s;
            mon.lisStyles << i;
        });
        // TcpButton carries two flags: the first is whether TCP is switched on, the second whether
        // the connection is up.
        QSignalSpy spyButton(&session, &TAprsSession::TcpButton);

        session.ToggleTcp();
        QVERIFY(session.IsTcpOn());
        // Right after switching on, the button shows on but not yet connected; the connected state
        // comes later, once the login has been sent.
        QCOMPARE(spyButton.first().at(0).toBool(), true);
        QCOMPARE(spyButton.first().at(1).toBool(), false);
        QTRY_COMPARE(server.Lines(),
                     QStringList{"user N0CALL pass 12345 vers Veska 4.0 filter r/51/10/2000"});
        QTRY_VERIFY(spyButton.last().at(1).toBool());

        server.Send("# javAPRSSrvr 4.3\r\n# logresp N0CALL verified, server T2TEST\r\n");
        // The keepalive comes after the first report, and from then on server lines starting with
        // '#' are no longer shown.
        server.Send(kFrame1 + "# keepalive after the first report\r\n" + kFrame2);
        QTRY_COMPARE(session.Store().Count(), 2);
        QVERIFY(session.Store().Contains(TAprsStationStore::SetControlName("", "N1CALL-9")));
        QVERIFY(mon.strlLines.contains("# logresp N0CALL verified, server T2TEST"));
        QVERIFY(!mon.strlLines.contains("# keepalive after the first report"));
        // Reports are shown in monitor form, with the sender, the destination and the path.
        QVERIFY(mon.strlLines.contains("ig N0CALL to APRS via TCPIP*,qAC,T2TEST"));
        QCOMPARE(mon.lisStyles.at(mon.strlLines.indexOf("# javAPRSSrvr 4.3")),
                 int(kAprsStyleIgData));
    }

    // A dropped connection is re-established about a second later, with a new login; the
    // server's lines before the drop still arrive.
    void reconnectsAfterDrop() {
        TLoopbackAprsServer server;
        TAprsSession session(m_clock);
        session.SetSettings(Settings(server.ServerLine()));
        QSignalSpy spyStatus(&session, &TAprsSession::TcpStatus);
        session.ToggleTcp();
        QTRY_VERIFY(server.HasClient());
        server.Send(kFrame1);
        // kFrame1 is sent before the drop and must still reach the store; the session then has to
        // connect again on its own and send a second login.
        server.DropClient();
        QTRY_COMPARE(server.Connections(), 2);
        QTRY_COMPARE(server.Lines().count(QStringLiteral(
                         "user N0CALL pass 12345 vers Veska 4.0 filter r/51/10/2000")),
                     2);
        QTRY_COMPARE(session.Store().Count(), 1);
        bool bolLost = false;
        // At least one status message must report the lost connection.
        for (const QList<QVariant>& lisArgs : spyStatus) {
            bolLost |= lisArgs.at(0).toString() ==
                       QLatin1String("TCPIP connection lost, try to reconnect now...");
        }
        QVERIFY(bolLost);
    }

    // Overlong lines are dropped, data without line ends stays bounded, and the next good
    // line still arrives.
    void hostileServerLines() {
        TLoopbackAprsServer server;
        TAprsSession session(m_clock);
        session.SetSettings(Settings(server.ServerLine()));
        session.ToggleTcp();
        QTRY_VERIFY(session.Tcp().GetTcpConnected());
        // One line of about 630 bytes is dropped as too long. The 200 KiB that follow have no line
        // end; they are dropped once the CR LF arrives, so DroppedLines is 2 and kFrame1 after
        // them is stored.
        server.Send("N9ZZZ>APRS:!4903.50N/07201.75W-" + QByteArray(600, 'x') + "\r\n");
        server.Send(QByteArray(200 * 1024, 'y'));
        server.Send("\r\n" + kFrame1);
        QTRY_COMPARE(session.Store().Count(), 1);
        QCOMPARE(session.Tcp().DroppedLines(), 2);
        QVERIFY(!session.Store().Contains(TAprsStationStore::SetControlName("", "N9ZZZ")));
    }

    // Radio frames go to the server when the option is on; APRS-IS frames never return to it.
    void forwardsRadioFrames() {
        TLoopbackAprsServer server;
        TAprsSession session(m_clock);
        TAprsSessionSettings rec = Settings(server.ServerLine());
        // With this option on, a radio frame shown to the session is also sent to the APRS-IS
        // server.
        rec.recDecode.bolHfToTcpDigipeat = true;
        session.SetSettings(rec);
        QSignalSpy spyLamp(&session, &TAprsSession::DigipeatLamp);
        session.ToggleTcp();
        QTRY_VERIFY(session.Tcp().GetTcpConnected());
        // A monitor header followed by its data line make up one frame, sent as a single forward
        // line.
        session.ShowForAprsData("fm N0CALL-9 to APRS via WIDE1-1 WIDE2-1 ctl UI pid F0");
        session.ShowForAprsData(">On air");
        server.Send(kFrame1);
        QTRY_COMPARE(session.Store().Count(), 1);
        // The login and the one forward line. kFrame1 came from the server, so it is not sent
        // back, and the lamp lights only once.
        QTRY_COMPARE(server.Lines().size(), 2);
        QCOMPARE(server.Lines().at(1), QStringLiteral("N0CALL-9>APRS,WIDE1-1,WIDE2-1:>On air"));
        QCOMPARE(spyLamp.count(), 1);
    }

    void switchingOffAndNoServer() {
        TAprsSession session(m_clock);
        QSignalSpy spyError(&session, &TAprsSession::NoServerChosen);
        // A blank server line cannot be used: switching on stays off and emits NoServerChosen
        // once.
        session.SetSettings(Settings("   "));
        session.ToggleTcp();
        QVERIFY(!session.IsTcpOn());
        QCOMPARE(spyError.size(), 1);

        // Nothing listens: the attempts go on until the button is pressed again.
        TLoopbackAprsServer server;
        const QString strLine = server.ServerLine();
        server.Close();
        session.SetSettings(Settings(strLine));
        QSignalSpy spyStatus(&session, &TAprsSession::TcpStatus);
        session.ToggleTcp();
        // Four status messages show that repeated connection attempts are still being made to the
        // closed port.
        QTRY_VERIFY(spyStatus.size() >= 4);
        QSignalSpy spyButton(&session, &TAprsSession::TcpButton);
        session.ToggleTcp();
        QVERIFY(!session.IsTcpOn());
        QCOMPARE(spyButton.last().at(0).toBool(), false);
        spyStatus.clear();
        // After switching off, no further status messages arrive, so no attempt is left running.
        QTest::qWait(m_clock.RealMs(3000));
        QCOMPARE(spyStatus.size(), 0);
    }

    // Stations older than the lifetime go at the next one-second tick; 0 keeps them.
    void stationLifetime() {
        // Runs on set clock times, so the ages are exact. ClearNow at the end gives the clock back
        // to the other tests.
        const QDateTime dtStart = QDateTime::fromSecsSinceEpoch(1'790'000'000, QTimeZone::utc());
        m_clock.SetNow(dtStart);
        TAprsSession session(m_clock);
        // An empty server line: the test calls HandleServerLine itself and needs no connection.
        TAprsSessionSettings rec = Settings(QString());
        session.SetSettings(rec);
        session.HandleServerLine(QString::fromLatin1(kFrame1.trimmed()));
        QCOMPARE(session.Store().Count(), 1);
        // With the default lifetime the station is still kept after 61 minutes.
        m_clock.SetNow(dtStart.addSecs(61 * 60));
        QTest::qWait(m_clock.RealMs(3000));
        QCOMPARE(session.Store().Count(), 1);

        rec.intStationLifetimeMin = 60;
        m_clock.SetNow(dtStart.addSecs(58 * 60));
        // At 58 minutes the station is still younger than the 60-minute lifetime. At exactly 60
        // minutes the next tick removes it, since an age equal to the lifetime counts as expired.
        session.SetSettings(rec);
        QTest::qWait(m_clock.RealMs(3000));
        QCOMPARE(session.Store().Count(), 1);
        m_clock.SetNow(dtStart.addSecs(60 * 60));
        QTRY_COMPARE(session.Store().Count(), 0);
        m_clock.ClearNow();
    }
};

QTEST_GUILESS_MAIN(TstTAprsSession)
#include "tst_TAprsSession.moc"
