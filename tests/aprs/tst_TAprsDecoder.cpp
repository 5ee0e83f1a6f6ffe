// The APRS decoder: header analysis, every report format, the field decoders and the texts.
#include "aprs/AprsFields.h"
#include "aprs/AprsIsLine.h"
#include "aprs/AprsTexts.h"
#include "aprs/TAprsDecoder.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

namespace {

// Records everything the decoder hands over.
class TRecordingHost : public IAprsDecoderHost {
public:
    // Keeps each station record together with its report kind at the same index, so a test can
    // read the kind for the n-th stored station.
    void StoreStation(const TAprsInfo& recInfo, TAprsReportKind kind) override {
        lstStations.append(recInfo);
        lstKinds.append(kind);
    }
    // Joins call and data with a bar, so one string comparison checks both, e.g. "A|>hello"; the
    // third record is ignored here.
    void StoreStatus(const QString& strCall, const QString& strData, const TAprsInfo&) override {
        strlStatus.append(strCall + QLatin1Char('|') + strData);
    }
    // Puts the numeric style before the text, so monitorStylesAndLamps can check the style the
    // decoder chose for each shown line, e.g. "7|2:fm A ...".
    void ShowMonitorLine(const QString& strLine, TAprsMonitorStyle style) override {
        strlMonitor.append(QString::number(style) + QLatin1Char('|') + strLine);
    }
    // Records the port number of each lamp request; a test can then see which radio port lit its
    // lamp and how often.
    void LightRxLamp(int intPort) override { lstLamps.append(intPort); }
    // Counts calls only, so a test can check how many packets were marked as received from the
    // APRS-IS server.
    void SetIgPacketRx() override { ++intIgRx; }
    // Only the call of each forwarded record is kept, which is enough to see which station went to
    // the server.
    void ForwardToServer(const TAprsInfo& recInfo) override {
        strlForwarded.append(recInfo.strCall);
    }
    // Collects every extract text in order, for the exact comparison in extractInfoText.
    void ShowExtractInfo(const QString& strText) override { strlExtract.append(strText); }

    QList<TAprsInfo> lstStations;
    QList<TAprsReportKind> lstKinds;
    QStringList strlStatus;
    QStringList strlMonitor;
    QList<int> lstLamps;
    int intIgRx = 0;
    QStringList strlForwarded;
    QStringList strlExtract;
};

// Builds a decoder wired to the recording host with a clock the test controls; the fields below
// are declared in this order so that host and intNowMs exist before the decoder is built with
// them.
struct TFixture {
    // The clock lambda captures this and reads intNowMs on each call, so a test that changes
    // intNowMs moves the decoder's time, as receptionTimeFormattedFromClock does.
    TFixture() : decoder(&host, [this] { return intNowMs; }) {
        // An own call is set, because settingsGateDecoding shows that a blank own call stops all
        // output, even the monitor lines.
        TAprsDecodeSettings recSettings;
        recSettings.strMyCall = QStringLiteral("N0ME");
        decoder.SetSettings(recSettings);
    }
    // An APRS-IS line through the server line form.
    void feedIs(const QString& strLine) {
        // IsLineToMonitorPair turns "CALL>DEST,PATH:data" into the header "ig CALL to DEST via
        // PATH" and the data, the same pair a radio port delivers.
        QStringList strlPair;
        IsLineToMonitorPair(strLine, strlPair);
        // Fed to the decoder even when conversion fails; the pair is then empty and the decoder
        // stores nothing.
        decoder.DecodeAprs(strlPair);
    }
    TRecordingHost host;
    // Fixed epoch milliseconds, so the expected reception time text can be built from the same
    // value.
    qint64 intNowMs = 1700000000000;
    TAprsDecoder decoder;
};

// Parses a decoded coordinate string and accepts it within 1e-4 degrees; text that is not a number
// always fails, so an empty coordinate never matches.
bool near(const QString& strValue, double extExpected) {
    bool bolOk = false;
    const double extValue = strValue.toDouble(&bolOk);
    return bolOk && std::fabs(extValue - extExpected) < 1e-4;
}

} // namespace

// Lets QTest data columns and QTEST hold the report kind enum.
Q_DECLARE_METATYPE(TAprsReportKind)

class TstTAprsDecoder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a monitor header and what the decoder should pull out of it: port, source
    // call, destination, path, and the station it was last heard through (strCallTx).
    void headerAnalysis_data() {
        QTest::addColumn<QString>("strHeader");
        QTest::addColumn<int>("intPort");
        QTest::addColumn<QString>("strCall");
        QTest::addColumn<QString>("strDest");
        QTest::addColumn<QString>("strVia");
        QTest::addColumn<QString>("strCallTx");
        QTest::addColumn<bool>("bolDecoded");

        // The leading "1:" gives the port; a WIDE1-1 that carries no star is unused, so the
        // station counts as heard directly and strCallTx stays empty.
        QTest::newRow("port 1 direct")
            << "1:fm N0CALL-9 to APRS via WIDE1-1 ctl UI pid F0" << 1 << "N0CALL-9"
            << "APRS"
            << "WIDE1-1"
            << "" << true;
        // With no port digit port 1 is taken, and lower-case calls come out upper-case.
        QTest::newRow("port 1 no port digit") << "fm n0call to aprs ctl UI pid F0" << 1 << "N0CALL"
                                              << "APRS"
                                              << ""
                                              << "" << true;
        // A starred digipeater is the one last heard from; the star is removed from both the path
        // and strCallTx, and the "^" after UI does not stop decoding.
        QTest::newRow("port 2 repeater mark")
            << "2:fm N0CALL to APZ18 via WIDE3* ctl UI^ pid F0" << 2 << "N0CALL"
            << "APZ18"
            << "WIDE3"
            << "WIDE3" << true;
        // An untouched WIDE2-2 (hop counts still equal) marks no digipeater, so strCallTx stays
        // empty.
        QTest::newRow("wide2-2 heard directly")
            << "1:fm N0CALL to APRS via WIDE2-2 ctl UI pid F0" << 1 << "N0CALL"
            << "APRS"
            << "WIDE2-2"
            << "" << true;
        // TRACE3-2 has used one of its three hops, so it is taken as the station heard from
        // although it has no star.
        QTest::newRow("used trace")
            << "1:fm N0CALL to APRS via TRACE3-2 ctl UI pid F0" << 1 << "N0CALL"
            << "APRS"
            << "TRACE3-2"
            << "TRACE3-2" << true;
        // Only the starred call becomes strCallTx; the later WIDE2-1 is still in the path text.
        QTest::newRow("digi then wide")
            << "1:fm N0CALL to APRS via N0DIGI* WIDE2-1 ctl UI pid F0" << 1 << "N0CALL"
            << "APRS"
            << "N0DIGI WIDE2-1"
            << "N0DIGI" << true;
        QTest::newRow("I frame not decoded")
            << "1:fm N0CALL-9 to APRS via WIDE1-1 ctl I pid F0" << 1 << ""
            << ""
            << ""
            << "" << false;
        // A radio header without a ctl part is not decoded.
        QTest::newRow("no ctl on radio not decoded") << "1:fm N0CALL to APRS via WIDE1-1" << 1 << ""
                                                     << ""
                                                     << ""
                                                     << "" << false;
        // Server headers "ig ..." get port -1; the comma path keeps its commas, is upper-cased
        // (qAR becomes QAR), and the starred N0DIGI is taken as heard from.
        QTest::newRow("aprs-is comma path")
            << "ig N0CALL to APRS via WIDE1-1,N0DIGI*,qAR,DB0IG" << -1 << "N0CALL"
            << "APRS"
            << "WIDE1-1,N0DIGI,QAR,DB0IG"
            << "N0DIGI" << true;
        // A header that starts with neither "fm" nor "ig" gets port 0 and is still decoded.
        QTest::newRow("other header") << "xfm N0CALL to APRS via X Y" << 0 << "N0CALL"
                                      << "APRS"
                                      << "X Y"
                                      << "" << true;
        // Without "to" the record is still stored, but call, destination and path all stay empty.
        QTest::newRow("no TO") << "1:fm N0CALL ctl UI" << 1 << ""
                               << ""
                               << ""
                               << "" << true;
    }
    // Each header is paired with the same uncompressed position, so only header handling differs
    // between rows.
    void headerAnalysis() {
        QFETCH(QString, strHeader);
        TFixture fix;
        fix.decoder.DecodeAprs(QStringList{strHeader, "!4903.50N/07201.75W-Test"});
        QFETCH(bool, bolDecoded);
        QFETCH(QString, strCall);
        // Decoded headers give exactly one stored station, the others none.
        QCOMPARE(fix.host.lstStations.size(), bolDecoded ? 1 : 0);
        if (!bolDecoded) {
            // The two monitor lines are the header and the data.
            QCOMPARE(fix.host.strlMonitor.size(), 2); // shown all the same
            return;
        }
        const TAprsInfo& rec = fix.host.lstStations.front();
        QTEST(rec.intPort, "intPort");
        QCOMPARE(rec.strCall, strCall);
        QTEST(rec.strAprsDesAdr, "strDest");
        QTEST(rec.strVia, "strVia");
        QTEST(rec.strCallTx, "strCallTx");
        // The whole header text is kept in the record as given.
        QCOMPARE(rec.strHeader, strHeader);
    }

    // Checks the monitor style chosen for each line kind, and that only a radio packet lights a
    // lamp and only a server packet counts as a server receive.
    void monitorStylesAndLamps() {
        TFixture fix;
        fix.decoder.DecodeAprs(QStringList{"2:fm A to APRS ctl UI pid F0", ">hello"});
        fix.decoder.DecodeAprs(QStringList{"ig B to APRS", ">x"});
        fix.decoder.DecodeAprs(QStringList{"other line", ""});
        QCOMPARE(fix.host.strlMonitor, QStringList({"7|2:fm A to APRS ctl UI pid F0", "8|>hello",
                                                    "3|ig B to APRS", "4|>x", "0|other line"}));
        // A single lamp request, for port 2 of the radio packet; the server packet lights none.
        QCOMPARE(fix.host.lstLamps, QList<int>{2});
        QCOMPARE(fix.host.intIgRx, 1);
        // Status reports are stored from both sources, with the call taken from each header.
        QCOMPARE(fix.host.strlStatus, QStringList({"A|>hello", "B|>x"}));
    }

    // Checks which settings stop showing, analysing or forwarding of server lines.
    void settingsGateDecoding() {
        {
            TFixture fix; // no own call: not even shown
            TAprsDecodeSettings recSettings;
            // An own call of only blanks counts as none: nothing is shown or stored.
            recSettings.strMyCall = QStringLiteral("  ");
            fix.decoder.SetSettings(recSettings);
            fix.feedIs("A>APRS:>x");
            QVERIFY(fix.host.strlMonitor.isEmpty() && fix.host.strlStatus.isEmpty());
            recSettings.strMyCall = QStringLiteral("N0ME");
            // Without a chosen map the decoder also shows and stores nothing, even with an own
            // call set.
            recSettings.bolMapChosen = false;
            fix.decoder.SetSettings(recSettings);
            fix.feedIs("A>APRS:>x");
            QVERIFY(fix.host.strlMonitor.isEmpty() && fix.host.strlStatus.isEmpty());
        }
        {
            TFixture fix;
            TAprsDecodeSettings recSettings = fix.decoder.Settings();
            // Analysis of server lines off: the line is shown and forwarded but no status is
            // stored.
            recSettings.bolNoTcpAnalysis = true;
            // With this flag on, the server packet is forwarded; strlForwarded then holds its
            // call.
            recSettings.bolHfToTcpDigipeat = true;
            fix.decoder.SetSettings(recSettings);
            fix.feedIs("A>APRS:>x");
            // Header and data were both shown, though nothing was analysed.
            QCOMPARE(fix.host.strlMonitor.size(), 2);
            QVERIFY(fix.host.strlStatus.isEmpty());
            QCOMPARE(fix.host.strlForwarded, QStringList{"A"});
            recSettings.bolNoTcpAnalysis = false;
            // Monitoring off but analysis on: the status of B is stored while the monitor count
            // stays at the 2 lines from before.
            recSettings.bolNoTcpMonitor = true;
            fix.decoder.SetSettings(recSettings);
            fix.feedIs("B>APRS:>y");
            QCOMPARE(fix.host.strlMonitor.size(), 2);
            QCOMPARE(fix.host.strlStatus, QStringList{"B|>y"});
        }
    }

    // With the extract option on, one text per packet lists call and port, the station heard from,
    // destination, path and data.
    void extractInfoText() {
        TFixture fix;
        TAprsDecodeSettings recSettings = fix.decoder.Settings();
        recSettings.bolShowExtractInfo = true;
        fix.decoder.SetSettings(recSettings);
        fix.decoder.DecodeAprs(QStringList{"1:fm N0CALL to APRS via D1* ctl UI pid F0", ">s"});
        // D1 is starred, so the "empfangen von" part names D1 instead of the direct mark.
        QCOMPARE(fix.host.strlExtract,
                 QStringList{"Stations Call >N0CALL< (Port:1)\nempfangen von [D1]\nTO:>APRS<\n"
                             "VIA:>D1<\n\nDAT:>>s<"});
    }

    // ShowForAprsData keeps a header line and returns true only when the following data line has
    // been decoded with it; each header serves one data line.
    void lineFeederPairsHeaderWithNextLine() {
        TFixture fix;
        // A line that is no header and has no header waiting is not used.
        QVERIFY(!fix.decoder.ShowForAprsData("stray line"));
        // A header alone returns false, since it only waits for its data.
        QVERIFY(!fix.decoder.ShowForAprsData("1:fm A to APRS ctl UI pid F0"));
        // A second header replaces the first.
        QVERIFY(!fix.decoder.ShowForAprsData("  2:FM B to APRS ctl UI pid F0  "));
        // Blanks around the data are trimmed; the stored status is ">status B".
        QVERIFY(fix.decoder.ShowForAprsData(" >status B "));
        // The header was used by the previous line, so this data line has no header and is
        // dropped.
        QVERIFY(!fix.decoder.ShowForAprsData(">dropped"));
        // A header without a port digit is also kept for the next line.
        QVERIFY(!fix.decoder.ShowForAprsData("fm C to APRS ctl UI pid F0"));
        QVERIFY(fix.decoder.ShowForAprsData(">status C"));
        // A was replaced before its data came, so only B and C reach the status store.
        QCOMPARE(fix.host.strlStatus, QStringList({"B|>status B", "C|>status C"}));
    }

    // Each row is one server line and the fields the decoder should fill for it; -1 marks values
    // that should stay unset.
    void reports_data() {
        QTest::addColumn<QString>("strLine");
        QTest::addColumn<TAprsReportKind>("kind");
        QTest::addColumn<QString>("strCall");
        QTest::addColumn<double>("extLat");
        QTest::addColumn<double>("extLon");
        // Symbol table character followed by symbol code, e.g. "/-" or "\\&".
        QTest::addColumn<QString>("strSym"); // table and code
        QTest::addColumn<QString>("strComment");
        // Device type then object status: the rows show '?' for no device type, 'A' for plain and
        // 'C' for compressed position fields, and '*', '_' or '!' for object and item status.
        QTest::addColumn<QString>("strTypes"); // device type, object status
        QTest::addColumn<QString>("strTimeStamp");
        QTest::addColumn<int>("intCourse");
        QTest::addColumn<double>("extSpeed");
        QTest::addColumn<double>("extRange");
        QTest::addColumn<int>("intAltitude");

        const auto pos = TAprsReportKind::Position;
        // 4903.50N is 49 degrees 3.50 minutes, 49 + 3.50/60 = 49.058333; 07201.75W is -(72 +
        // 1.75/60) = -72.029167.
        QTest::newRow("plain position") << "N0CALL-9>APRS:!4903.50N/07201.75W-Test" << pos
                                        << "N0CALL-9" << 49.058333 << -72.029167 << "/-"
                                        << "Test"
                                        << "A?"
                                        << "" << -1 << -1.0 << -1.0 << -1;
        // Blanked minute digits read as zero: 3.5 minutes gives 49.058333 and 01.7 minutes gives
        // -(72 + 1.7/60) = -72.028333.
        QTest::newRow("ambiguous position")
            << "A>APRS:!4903.5 N/07201.7 W-" << pos << "A" << 49.058333 << -72.028333 << "/-"
            << ""
            << "A?"
            << "" << -1 << -1.0 << -1.0 << -1;
        // South and east give signs -(33 + 52.10/60) = -33.868333 and 151 + 12.20/60 = 151.203333,
        // with the backslash table.
        QTest::newRow("south east overlay") << "A>APRS:=3352.10S\\15112.20E&iGate" << pos << "A"
                                            << -33.868333 << 151.203333 << "\\&"
                                            << "iGate"
                                            << "A?"
                                            << "" << -1 << -1.0 << -1.0 << -1;
        // The seven-character time stamp after "/" is kept with its "z", and the rest after the
        // symbol becomes the comment.
        QTest::newRow("time stamp zulu") << "A>APRS:/092345z4903.50N/07201.75W>Test1234" << pos
                                         << "A" << 49.058333 << -72.029167 << "/>"
                                         << "Test1234"
                                         << "A?"
                                         << "092345z" << -1 << -1.0 << -1.0 << -1;
        // With "@" the stamp ends in "/"; the "088/036" in the comment is not taken as course and
        // speed here, so course and speed stay -1.
        QTest::newRow("time stamp messaging") << "A>APRS:@092345/4903.50N/07201.75W>088/036" << pos
                                              << "A" << 49.058333 << -72.029167 << "/>"
                                              << "088/036"
                                              << "A?"
                                              << "092345/" << -1 << -1.0 << -1.0 << -1;
        // Compressed form: course 88 and speed 36.2320 come from the two characters after the
        // symbol code.
        QTest::newRow("compressed course speed")
            << "A>APRS:=/5L!!<*e7>7P[" << pos << "A" << 49.5 << -72.75 << "/>"
            << ""
            << "C?"
            << "" << 88 << 36.2320 << -1.0 << -1;
        // The "{" variant gives a range instead of course and speed; the text after it stays as
        // comment.
        QTest::newRow("compressed range")
            << "A>APRS:=/5L!!<*e7>{?!rest" << pos << "A" << 49.5 << -72.75 << "/>"
            << "rest"
            << "C?"
            << "" << -1 << -1.0 << 20.1253 << -1;
        QTest::newRow("compressed gga altitude")
            << "A>APRS:=/5L!!<*e7OS]S" << pos << "A" << 49.5 << -72.75 << "/O"
            << ""
            << "C?"
            << "" << -1 << -1.0 << -1.0 << 10005; // 1.002^4610 = 10004.99
        QTest::newRow("compressed no course")
            << "A>APRS:@092345z/5L!!<*e7>  !x" << pos << "A" << 49.5 << -72.75 << "/>"
            << "x"
            << "C?"
            << "092345z" << -1 << -1.0 << -1.0 << -1;
        // The object name keeps its inner "/" and blanks up to the status mark, and the sending
        // station becomes the owner.
        QTest::newRow("object") << "N0CALL>APRS:;N0OBJ/PR *272108/5408.35NP01203.06E#Digipeater"
                                << TAprsReportKind::Object << "N0OBJ/PR" << 54.139167 << 12.051
                                << "P#"
                                << "Digipeater"
                                << "A*"
                                << "272108/" << -1 << -1.0 << -1.0 << -1;
        // Trailing blanks of the nine-character name are removed; "_" marks the object as killed.
        QTest::newRow("killed object")
            << "N0CALL>APRS:;LEADER   _092345z4903.50N/07201.75W>088/036" << TAprsReportKind::Object
            << "LEADER" << 49.058333 << -72.029167 << "/>"
            << "088/036"
            << "A_"
            << "092345z" << -1 << -1.0 << -1.0 << -1;
        QTest::newRow("compressed object")
            << "N0CALL>APRS:;OBJ      *111111z/5L!!<*e7>7P[c" << TAprsReportKind::Object << "OBJ"
            << 49.5 << -72.75 << "/>"
            << "c"
            << "C*"
            << "111111z" << 88 << 36.2320 << -1.0 << -1;
        // An item name runs up to the first "!" or "_"; 5259.99N gives 52 + 59.99/60 = 52.999833.
        QTest::newRow("item") << "N0CALL>APRS:)Hospital!5259.99N/01308.65EhClinic"
                              << TAprsReportKind::Item << "Hospital" << 52.999833 << 13.144167
                              << "/h"
                              << "Clinic"
                              << "A!"
                              << "" << -1 << -1.0 << -1.0 << -1;
        // Item names may hold blanks, so "AID #2" is kept whole before "_".
        QTest::newRow("killed item with blank")
            << "N0CALL>APRS:)AID #2_4903.50N/07201.75WA" << TAprsReportKind::Item << "AID #2"
            << 49.058333 << -72.029167 << "/A"
            << ""
            << "A_"
            << "" << -1 << -1.0 << -1.0 << -1;
        // Mic-E takes latitude from the destination call and longitude, speed and course from the
        // info field; "]" is the device type and the altitude text stays in the comment.
        QTest::newRow("mic-e d700 altitude")
            << "N0CALL>T4SP0W,WIDE1-1:`(_fn\"Oj/]\"4T}Hi" << TAprsReportKind::MicE << "N0CALL"
            << 44.501167 << -12.129 << "/j"
            << "\"4T}Hi"
            << "]?"
            << "" << 251 << 20.0 << -1.0 << -1;
        // The "'" type with ">" after the symbol gives device type ">".
        QTest::newRow("mic-e course below 100")
            << "N0CALL>S32U6T:'(_fn0Mj/>x" << TAprsReportKind::MicE << "N0CALL" << 33.4273
            << -12.129 << "/j"
            << "x"
            << ">?"
            << "" << 49 << 22.0 << -1.0 << -1;
        // Here the destination characters give south, the longitude offset and east, making -33.0
        // and 151.22.
        QTest::newRow("mic-e offset south east")
            << "N0CALL>3S00P0:`O)0l!4k/`" << TAprsReportKind::MicE << "N0CALL" << -33.0 << 151.22
            << "/k"
            << "`"
            << "E?"
            << "" << 124 << 0.0 << -1.0 << -1;
    }
    // Runs the line through the server path and compares every field of the single stored record.
    void reports() {
        QFETCH(QString, strLine);
        TFixture fix;
        fix.feedIs(strLine);
        QCOMPARE(fix.host.lstStations.size(), 1);
        const TAprsInfo& rec = fix.host.lstStations.front();
        QTEST(fix.host.lstKinds.front(), "kind");
        // LastKind must agree with the kind handed to the host.
        QTEST(fix.decoder.LastKind(), "kind");
        QTEST(rec.strCall, "strCall");
        QFETCH(double, extLat);
        QFETCH(double, extLon);
        // Coordinates are strings in the record, so they are compared as numbers within tolerance.
        QVERIFY2(near(rec.strB, extLat), qPrintable(rec.strB));
        QVERIFY2(near(rec.strL, extLon), qPrintable(rec.strL));
        // Symbol table and code are joined for one comparison with the column.
        QTEST(QString(rec.chrSymTab) + rec.chrSymCode, "strSym");
        QTEST(rec.strComment, "strComment");
        // Device type and object status are joined the same way.
        QTEST(QString(rec.chrTrxTyp) + rec.chrObjectStatus, "strTypes");
        QTEST(rec.strTimeStamp, "strTimeStamp");
        QTEST(rec.intCourse, "intCourse");
        QFETCH(double, extSpeed);
        QFETCH(double, extRange);
        QVERIFY2(std::fabs(rec.extSpeed - extSpeed) < 1e-3,
                 qPrintable(QString::number(rec.extSpeed)));
        QVERIFY2(std::fabs(rec.extRange - extRange) < 1e-3,
                 qPrintable(QString::number(rec.extRange)));
        QTEST(rec.intAltitude, "intAltitude");
        const bool bolObject = fix.decoder.LastKind() == TAprsReportKind::Object ||
                               fix.decoder.LastKind() == TAprsReportKind::Item;
        // Objects and items carry the sending station as owner; other reports leave it empty.
        QCOMPARE(rec.strObjectOwner, bolObject ? QStringLiteral("N0CALL") : QString());
        // strData is everything after the first colon of the server line, whatever the kind.
        QCOMPARE(rec.strData, strLine.mid(strLine.indexOf(':') + 1));
    }

    // Mic-E message type from the destination's first three characters, the single field decoders,
    // and the type names.
    void micEMessageTypes() {
        TFixture fix;
        fix.feedIs("A>T4SP0W:`(_fn\"Oj/");
        // The destination T4SP0W gives type 3, named "In Service" below.
        QCOMPARE(fix.decoder.LastInfo().bytMsgTyp, quint8(3));
        QCOMPARE(MessageTypeName(3, QString()), QStringLiteral("In Service"));
        // Three characters that all map to a zero bit give type 20, the name "Emergency".
        QCOMPARE(MicEMessageType(u"000"), 20);
        // A mix of custom and standard bit characters gives 13, a custom type.
        QCOMPARE(MicEMessageType(u"A0P"), 13);
        QCOMPARE(MessageTypeName(13, QString()), QStringLiteral("Custom-2"));
        QCOMPARE(MicEMessageType(u"PPP"), 1);
        // Custom bits that read as 101 still give 13.
        QCOMPARE(MicEMessageType(u"KLZ"), 13); // custom 101
        // A character outside the Mic-E sets gives 0.
        QCOMPARE(MicEMessageType(u"P#P"), 0);
        // 'K' stands for an ambiguous digit, so it maps to a blank.
        QCOMPARE(MicEDigit('K'), QChar(' '));
        QCOMPARE(MicEDigit('Y'), QChar('9'));
        // A character with no digit meaning gives a null QChar.
        QCOMPARE(MicEDigit('M'), QChar(0));
        // Digits 4,4,3,0,0,7 from the six characters form degrees and minutes "4430.07".
        QCOMPARE(DecodeMicELatitude(u"T4SP0W"), QStringLiteral("4430.07"));
        // A type outside the named range returns the text passed in unchanged; a known type
        // replaces it.
        QCOMPARE(MessageTypeName(25, QStringLiteral("kept")), QStringLiteral("kept"));
        QCOMPARE(MessageTypeName(20, QStringLiteral("kept")), QStringLiteral("Emergency"));
    }

    // Status and weather reports go only to the status store; neither adds a station record.
    void statusAndWeatherGoToStatusStore() {
        TFixture fix;
        fix.feedIs("A>APRS:>Net on 145.500");
        // The "_" report starts with an eight-digit time and then weather fields.
        fix.feedIs("WX>APRS:_10090556c220s004g005t077r000p000P000h50b09900wRSW");
        QCOMPARE(fix.host.strlStatus,
                 QStringList({"A|>Net on 145.500",
                              "WX|_10090556c220s004g005t077r000p000P000h50b09900wRSW"}));
        // The last line was weather, so LastKind says Weather even though no station was stored.
        QCOMPARE(fix.decoder.LastKind(), TAprsReportKind::Weather);
        QVERIFY(fix.host.lstStations.isEmpty());
    }

    // Damaged frames decode to nothing (and never crash).
    void damagedFramesSkipped_data() {
        // Each row is cut short or carries bad characters at the point the decoder checks.
        QTest::addColumn<QString>("strLine");
        QTest::newRow("unknown type") << "A>APRS:Hello";
        QTest::newRow("short position") << "A>APRS:!4903.50N/072";
        QTest::newRow("compressed bad table") << "A>APRS:!4903,50N/07201.75W-";
        // 0x7f lies outside the base-91 character range, so the compressed block is refused.
        QTest::newRow("compressed bad base91") << "A>APRS:=/5L!\x7f<*e7>7P[";
        QTest::newRow("short object") << "A>APRS:;OBJ";
        QTest::newRow("object truncated") << "A>APRS:;N0OBJ    *272108/5408.35NP0120";
        // No "!" or "_" follows the item name within its allowed length.
        QTest::newRow("item without marker") << "A>APRS:)LongItemName5259.99N/01308.65Eh";
        // The marker comes after eleven name characters, beyond the allowed name length.
        QTest::newRow("item marker too late") << "A>APRS:)ABCDEFGHIJK!5259.99N/01308.65Eh";
        // Too few info bytes for Mic-E longitude, speed, course and symbol.
        QTest::newRow("mic-e short info") << "A>T4SP0W:`(_fn";
        // The destination is shorter than the six characters the Mic-E latitude needs.
        QTest::newRow("mic-e short dest") << "A>T4S:`(_fn\"Oj/";
        // Only the type character, no report body.
        QTest::newRow("lone type char") << "A>APRS:@";
    }
    // A damaged frame stores nothing and leaves LastKind at None.
    void damagedFramesSkipped() {
        QFETCH(QString, strLine);
        TFixture fix;
        fix.feedIs(strLine);
        QVERIFY(fix.host.lstStations.isEmpty());
        QCOMPARE(fix.decoder.LastKind(), TAprsReportKind::None);
    }

    // The reception time comes from the fixture clock and is kept both as local text and as raw
    // milliseconds.
    void receptionTimeFormattedFromClock() {
        TFixture fix;
        fix.feedIs("A>APRS:>x");
        // Local time as yyMMddHHmmss, the same form ReceptionTimeText reads below.
        const QString strExpected =
            QDateTime::fromMSecsSinceEpoch(fix.intNowMs).toLocalTime().toString("yyMMddHHmmss");
        QCOMPARE(fix.decoder.LastInfo().strTimeSav, strExpected);
        QCOMPARE(fix.decoder.LastInfo().intRxUtcMs, fix.intNowMs);
        // Moving the clock by 61 seconds must change the stored text, so the clock is read for
        // each packet.
        fix.intNowMs += 61000;
        fix.feedIs("A>APRS:>x");
        QCOMPARE(
            fix.decoder.LastInfo().strTimeSav,
            QDateTime::fromMSecsSinceEpoch(fix.intNowMs).toLocalTime().toString("yyMMddHHmmss"));
        // "240315134501" is yy MM dd HH mm ss, shown as 15.03.24 - 13:45:01; a non-empty time
        // stamp is added in brackets.
        QCOMPARE(ReceptionTimeText("240315134501", "092345z"),
                 QStringLiteral("15.03.24 - 13:45:01 [092345z]"));
        QCOMPARE(ReceptionTimeText("240315134501", ""), QStringLiteral("15.03.24 - 13:45:01"));
    }

    // CompleteForStore on a record with only comment and symbol code: which extensions are pulled
    // out and what comment text is left.
    void commentExtensions_data() {
        QTest::addColumn<QString>("strComment");
        QTest::addColumn<QChar>("chrSymCode");
        QTest::addColumn<QString>("strRest");
        QTest::addColumn<int>("intCourse");
        QTest::addColumn<double>("extSpeed");
        QTest::addColumn<int>("intAltitude");

        // Course/speed at the start and a later "/A=" altitude are both taken; only " test" is
        // left.
        QTest::newRow("altitude then course")
            << "090/036/A=001234 test" << QChar('>') << " test" << 90 << 36.0 << 1234;
        // "/A=" followed by six digits is found mid-text and removed, leaving both blanks around
        // it.
        QTest::newRow("altitude inside")
            << "Hello /A=000510 x" << QChar('-') << "Hello  x" << -1 << -1.0 << 510;
        // Five digits are not an altitude, so the text stays as it is.
        QTest::newRow("altitude not six digits")
            << "x/A=12345" << QChar('-') << "x/A=12345" << -1 << -1.0 << -1;
        // Blanks and dots in the course read as zero: " 9." gives 90 and " 12" gives 12.
        QTest::newRow("blank course") << " 9./ 12rest" << QChar('>') << "rest" << 90 << 12.0 << -1;
        // With no course/speed, the Mic-E altitude "\"4T}" becomes 200 and is removed from the
        // comment.
        QTest::newRow("mic-e altitude") << "\"4T}Hi" << QChar('j') << "Hi" << -1 << -1.0 << 200;
        // When course and speed were found the Mic-E altitude is not read and stays in the
        // comment.
        QTest::newRow("mic-e altitude only without others")
            << "088/036\"4T}" << QChar('>') << "\"4T}" << 88 << 36.0 << -1;
        // With the weather symbol "_" the comment is not changed, so weather fields are not taken
        // as course or altitude.
        QTest::newRow("weather station untouched")
            << "220/004g005t077/A=000100" << QChar('_') << "220/004g005t077/A=000100" << -1 << -1.0
            << -1;
        // Characters whose code-page byte is 0x84 and 0xE1 come out as ä and ß, the meaning of
        // those bytes in code page 437.
        QTest::newRow("cp437 umlauts") << QString::fromUtf8("Gr\u201E\u00E1e") << QChar('-')
                                       << QString::fromUtf8("Gräße") << -1 << -1.0 << -1;
    }
    void commentExtensions() {
        TAprsInfo rec;
        QFETCH(QString, strComment);
        QFETCH(QChar, chrSymCode);
        rec.strComment = strComment;
        rec.chrSymCode = chrSymCode;
        // Changes the record in place; comment, course, speed and altitude are checked afterwards.
        CompleteForStore(rec);
        QTEST(rec.strComment, "strRest");
        QTEST(rec.intCourse, "intCourse");
        QTEST(rec.extSpeed, "extSpeed");
        QTEST(rec.intAltitude, "intAltitude");
    }

    // GetWxData reads weather fields from the front of the string, removes what it read, and
    // leaves the rest in the string passed in.
    void weatherValues() {
        // Wind direction/speed, gust g, temperature t, rain r, p, P, humidity h and pressure b,
        // then free text.
        QString strWx = QStringLiteral("220/004g005t077r001p002P003h50b10132 /Home");
        const TWxInfo recWx = GetWxData(strWx);
        QVERIFY(recWx.bolStatus);
        QCOMPARE(recWx.intWDirection, 220);
        QCOMPARE(recWx.intWSpeed1min, 4);
        QCOMPARE(recWx.intWSpeedPeak5min, 5);
        QCOMPARE(recWx.intTemperatur, 77);
        QCOMPARE(recWx.intRainLastH, 1);
        QCOMPARE(recWx.intRainLast24H, 2);
        QCOMPARE(recWx.intRainFrom0H, 3);
        QCOMPARE(recWx.intHumidity, 50);
        QCOMPARE(recWx.intBarometic, 10132);
        // The parsed fields and the " /" before the free text are removed, leaving "Home".
        QCOMPARE(strWx, QStringLiteral("Home"));
        // Pressure is held in tenths of hPa: 10132 gives 1013.2.
        QCOMPARE(PressureText(recWx.intBarometic), QStringLiteral("1013.2 hPa"));
        QCOMPARE(PressureTendency(recWx.intBarometic, QString()),
                 QString::fromUtf8("veränderlich"));

        // "s..." is an unknown speed and "t-05" a negative temperature; h00 is humidity.
        QString strCold = QStringLiteral("c090s...t-05h00");
        const TWxInfo recCold = GetWxData(strCold);
        QCOMPARE(recCold.intWDirection, 90);
        // Dots read as zero speed.
        QCOMPARE(recCold.intWSpeed1min, 0);
        // The negative temperature is not parsed, so the value stays 0.
        QCOMPARE(recCold.intTemperatur, 0);
        // h00 stands for 100 percent.
        QCOMPARE(recCold.intHumidity, 100);
        // Parsing stops at "t-05", which stays as the remaining text.
        QCOMPARE(strCold, QStringLiteral("t-05"));

        // Text without weather fields gives bolStatus false and is left unchanged.
        QString strNone = QStringLiteral("just text");
        QVERIFY(!GetWxData(strNone).bolStatus);
        QCOMPARE(strNone, QStringLiteral("just text"));
    }

    // Fixed text lookups and small weather formulas.
    void texts() {
        // Below 9600 the text passed in is kept; from 9600 the tendency text replaces it.
        QCOMPARE(PressureTendency(9590, "old"), QStringLiteral("old"));
        QCOMPARE(PressureTendency(9600, "old"), QStringLiteral("Sturm"));
        QCOMPARE(PressureTendency(10004, ""), QStringLiteral("Regen"));
        QCOMPARE(PressureTendency(10415, ""), QStringLiteral("sehr trocken"));
        QCOMPARE(DeviceTypeText('C'), QStringLiteral("COMP"));
        QCOMPARE(DeviceTypeText(']'), QStringLiteral("TM-D700"));
        QCOMPARE(DeviceTypeText('?'), QString());
        QCOMPARE(HeardFromText("A", ""), QStringLiteral("A [direkt]"));
        QCOMPARE(HeardFromText("A", "D"), QStringLiteral("A [D]"));
        QCOMPARE(WeatherReportText(false), QStringLiteral("Wait For Positionless Weather Report"));
        TAprsInfo rec;
        rec.chrObjectStatus = '*';
        rec.strObjectOwner = "OWN";
        QCOMPARE(OwnerOrStatusText(rec, ">st"), QStringLiteral("Object owner: OWN"));
        rec.chrObjectStatus = '_';
        QCOMPARE(OwnerOrStatusText(rec, ">st"), QStringLiteral("st"));
        // 68 F is 20 C; at 50 percent humidity the rounded result is 49 F.
        QCOMPARE(DewPointF(50, 68), 49); // 9.26 degrees Celsius
        // At 20 F with wind 20 the chill must be below the air temperature.
        QVERIFY(WindChillF(20, 20) < 20);
    }

    // ExtractPhgRng removes the first PHG or RNG group from the comment and returns it;
    // PhgRangeMiles turns the group into miles.
    void phgRng_data() {
        QTest::addColumn<QString>("strComment");
        QTest::addColumn<QString>("strGroup");
        QTest::addColumn<QString>("strRest");
        QTest::addColumn<double>("extMiles");
        // PHG5132 reads as 25 W, 20 ft, 3 dB: sqrt(2*20*sqrt(25/10*1.995/2)) is about 7.948 miles.
        QTest::newRow("phg5132") << "PHG5132"
                                 << "PHG5132"
                                 << "" << 7.948;
        // The group and the blanks around it are removed, leaving "x rest".
        QTest::newRow("phg5362") << "x PHG5362  rest"
                                 << "PHG5362"
                                 << "x rest" << 18.892;
        // Only seven characters form the group; the extra digit stays in the comment.
        QTest::newRow("extra digit") << "PHG51329"
                                     << "PHG5132"
                                     << "9" << 7.948;
        // A non-digit in the group makes it invalid: nothing is removed and the range is 0.
        QTest::newRow("invalid phg") << "PHG513A"
                                     << ""
                                     << "PHG513A" << 0.0;
        // A bad PHG group stops the search, so the later RNG group is not taken either.
        QTest::newRow("invalid phg hides rng") << "PHG51x2 RNG0050"
                                               << ""
                                               << "PHG51x2 RNG0050" << 0.0;
        // RNG0050 gives the range in miles directly, 50.
        QTest::newRow("rng") << "RNG0050 hi"
                             << "RNG0050"
                             << "hi" << 50.0;
        // Fewer than seven characters are not a group.
        QTest::newRow("short") << "PHG51"
                               << ""
                               << "PHG51" << 0.0;
    }
    void phgRng() {
        QFETCH(QString, strComment);
        // The comment is changed in place and the returned group is checked separately.
        const QString strGroup = ExtractPhgRng(strComment);
        QTEST(strGroup, "strGroup");
        QTEST(strComment, "strRest");
        QFETCH(double, extMiles);
        // An empty group gives 0 miles.
        QVERIFY(std::fabs(PhgRangeMiles(strGroup) - extMiles) < 1e-3);
    }

    // IsLineToMonitorPair returns true and fills the pair only for "call>dest[,path]:data" lines;
    // otherwise it returns false and clears the list.
    void serverLineToPair_data() {
        QTest::addColumn<QString>("strLine");
        QTest::addColumn<QStringList>("strlPair");
        // Blanks around the line are trimmed; only the first colon splits, so "!x:y" stays whole.
        QTest::newRow("with path") << " A>APRS,WIDE1-1,qAR,B:!x:y "
                                   << QStringList{"ig A to APRS via WIDE1-1,qAR,B", "!x:y"};
        QTest::newRow("without path") << "A>APRS:>s" << QStringList{"ig A to APRS", ">s"};
        // A "#" server comment gives no pair.
        QTest::newRow("server comment") << "# aprsc 2.1" << QStringList();
        // The ">" must come before the first colon.
        QTest::newRow("gt after colon") << "A:B>C" << QStringList();
    }
    // The list starts as {"old"} to show it is replaced or cleared, never appended to.
    void serverLineToPair() {
        QFETCH(QString, strLine);
        QFETCH(QStringList, strlPair);
        QStringList strlResult{"old"};
        QCOMPARE(IsLineToMonitorPair(strLine, strlResult), !strlPair.isEmpty());
        QCOMPARE(strlResult, strlPair);
    }

    void micESpeedCourse() {
        // Speed (n-28)*10 + (34-28)/10 = 820, minus 800 gives 20; course 6*100 + (79-28) = 651,
        // minus 400 gives 251.
        const TMicESpeedCourse recA = DecodeMicESpeedCourse('n', '"', 'O');
        QCOMPARE(recA.intSpeed, 20);
        QCOMPARE(recA.intCourse, 251);
        // Hundreds of the course sent as 0..3.
        const TMicESpeedCourse recB = DecodeMicESpeedCourse('l', '3', 'N');
        QCOMPARE(recB.intSpeed, 2);
        QCOMPARE(recB.intCourse, 350);
        // Base-91 digits 1, 19 and 51 give 10061, less 10000 is 61 m, about 200 ft.
        QCOMPARE(DecodeBase91Altitude(u"\"4T"), 200);
        // '(' gives 12 degrees, '_' gives 67 less 60 = 7 minutes, 'f' gives 74 hundredths.
        QCOMPARE(DecodeMicELongitude(u"(_f", 0), QStringLiteral("01207.74"));
        // 190..199 degrees with the offset read as 0..9.
        QCOMPARE(DecodeMicELongitude(u"v!4", 100), QStringLiteral("00005.24"));
    }
};

// Runs the slots with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstTAprsDecoder)
#include "tst_TAprsDecoder.moc"
