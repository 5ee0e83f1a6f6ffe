// Runs the built "veska-cli aprs" over APRS lines and checks its JSON lines.
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct TRunInfo {
    int intExitCode = -1;
    QByteArray bytOut;
    QString strErr;
};

// Runs "veska-cli aprs" from the folder in VESKA_BIN_DIR, writes the input and closes stdin so the
// CLI sees end of input. If the process does not start, does not end within 30 s or crashes, the
// exit code stays -1.
TRunInfo runAprs(const QStringList& strlArgs, const QByteArray& bytInput) {
    TRunInfo recRun;
    QProcess prcCli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A locale with a decimal comma must not change the numbers.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    prcCli.setProcessEnvironment(env);
    prcCli.start(qEnvironmentVariable("VESKA_BIN_DIR") + QStringLiteral("/veska-cli"),
                 QStringList{"aprs"} + strlArgs);
    if (!prcCli.waitForStarted(30000)) {
        return recRun;
    }
    prcCli.write(bytInput);
    prcCli.closeWriteChannel();
    if (!prcCli.waitForFinished(30000) || prcCli.exitStatus() != QProcess::NormalExit) {
        return recRun;
    }
    recRun.intExitCode = prcCli.exitCode();
    recRun.bytOut = prcCli.readAllStandardOutput();
    recRun.strErr = QString::fromUtf8(prcCli.readAllStandardError());
    return recRun;
}

// Every output line as a JSON object; an empty list when a line is not valid JSON.
QList<QJsonObject> parseLines(const QByteArray& bytOut) {
    QList<QJsonObject> lstObjects;
    const QList<QByteArray> lstLines = bytOut.split('\n');
    for (qsizetype n = 0; n < lstLines.size(); ++n) {
        // A final newline leaves an empty last piece after the split, which is not counted as a
        // line.
        if (n == lstLines.size() - 1 && lstLines[n].isEmpty()) {
            break;
        }
        QJsonParseError recError;
        const QJsonDocument doc = QJsonDocument::fromJson(lstLines[n], &recError);
        if (recError.error != QJsonParseError::NoError || !doc.isObject()) {
            // One bad line empties the whole result, so the size checks that follow fail.
            return {};
        }
        lstObjects.append(doc.object());
    }
    return lstObjects;
}

} // namespace

class TstCliAprs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("VESKA_BIN_DIR") + "/veska-cli"),
                 "veska-cli not built");
    }

    void serverLines() {
        // Nine input lines, one of each kind. The last one has no line end and must still be read.
        const QByteArray bytInput =
            "N0CALL-9>APRS,WIDE1-1,qAR,IG:!4903.50N/07201.75W-Test /A=001234\r\n"
            "# aprsc server greeting\n"
            "N0CALL>APRS:;N0OBJ/PR *272108/5408.35NP01203.06E#Digipeater\n"
            "N0CALL>T4SP0W:`(_fn\"Oj/]\"4T}Hi\n"
            "WX>APRS:_10090556c220s004g005t077r001p002P003h50b10132\n"
            "WX>APRS:=4903.50N/07201.75W_090/010t050\n"
            "S>APRS:>Gr\xe4\xdf"
            "e\n"
            "U>APRS:>Gr\xc3\xa4\xc3\x9f"
            "e\n"
            "X>APRS:)Hospital!5259.99N/01308.65EhClinic"; // no line end at the end
        const TRunInfo recRun = runAprs({}, bytInput);
        QCOMPARE(recRun.intExitCode, 0);
        QVERIFY2(recRun.strErr.isEmpty(), qPrintable(recRun.strErr));
        const QList<QJsonObject> lst = parseLines(recRun.bytOut);
        QCOMPARE(lst.size(), 9);
        for (int n = 0; n < lst.size(); ++n) {
            // "line" is the number of the input line, counted from 1, so the output has one object
            // for each input line, in order.
            QCOMPARE(lst[n]["line"].toInt(), n + 1);
        }

        const QJsonObject& pos = lst[0];
        QCOMPARE(pos["decoded"].toBool(), true);
        QCOMPARE(pos["kind"].toString(), QStringLiteral("position"));
        QCOMPARE(pos["strCall"].toString(), QStringLiteral("N0CALL-9"));
        QVERIFY(pos["strB"].isDouble() && pos["strL"].isDouble());
        QVERIFY(qAbs(pos["strB"].toDouble() - 49.0583333) < 1e-6);
        QVERIFY(qAbs(pos["strL"].toDouble() + 72.0291667) < 1e-6);
        // The altitude comes from "/A=001234" in the comment; the blank before it stays in the
        // comment.
        QCOMPARE(pos["intAltitude"].toInt(), 1234); // after the store's comment reading
        QCOMPARE(pos["strComment"].toString(), QStringLiteral("Test "));
        QCOMPARE(pos["chrSymTab"].toString(), QStringLiteral("/"));
        QCOMPARE(pos["chrSymCode"].toString(), QStringLiteral("-"));
        // The path is shown joined with commas and in upper case, so "qAR" becomes "QAR".
        QCOMPARE(pos["strVia"].toString(), QStringLiteral("WIDE1-1,QAR,IG"));
        QCOMPARE(pos["extSpeed"].toDouble(), -1.0);
        // A key with no value is left out of the object rather than written empty.
        QVERIFY(!pos.contains("intTemperatur"));

        QCOMPARE(lst[1]["decoded"].toBool(), false);
        QVERIFY(lst[1]["kind"].isNull());
        // A line that could not be decoded has only "line", "decoded" and a null "kind".
        QCOMPARE(lst[1].size(), 3);

        QCOMPARE(lst[2]["kind"].toString(), QStringLiteral("object"));
        QCOMPARE(lst[2]["strCall"].toString(), QStringLiteral("N0OBJ/PR"));
        QCOMPARE(lst[2]["strObjectOwner"].toString(), QStringLiteral("N0CALL"));
        QCOMPARE(lst[2]["chrObjectStatus"].toString(), QStringLiteral("*"));
        QCOMPARE(lst[2]["strTimeStamp"].toString(), QStringLiteral("272108/"));

        QCOMPARE(lst[3]["kind"].toString(), QStringLiteral("mic-e"));
        QCOMPARE(lst[3]["intCourse"].toInt(), 251);
        QCOMPARE(lst[3]["extSpeed"].toDouble(), 20.0);
        QCOMPARE(lst[3]["intAltitude"].toInt(), 200);
        QCOMPARE(lst[3]["strComment"].toString(), QStringLiteral("Hi"));
        QCOMPARE(lst[3]["chrTrxTyp"].toString(), QStringLiteral("]"));
        QCOMPARE(lst[3]["bytMsgTyp"].toInt(), 3);

        QCOMPARE(lst[4]["kind"].toString(), QStringLiteral("weather"));
        QVERIFY(lst[4]["strB"].isNull());
        QCOMPARE(lst[4]["intBarometic"].toInt(), 10132);
        QCOMPARE(lst[4]["intHumidity"].toInt(), 50);
        QCOMPARE(lst[4]["bolStatus"].toBool(), true);

        // A weather station's position keeps its comment and carries its weather values.
        QCOMPARE(lst[5]["kind"].toString(), QStringLiteral("position"));
        // A weather station keeps "090/010" in its comment: there is no course, while the wind
        // direction and the temperature come from it.
        QCOMPARE(lst[5]["strComment"].toString(), QStringLiteral("090/010t050"));
        QCOMPARE(lst[5]["intCourse"].toInt(), -1);
        QCOMPARE(lst[5]["intWDirection"].toInt(), 90);
        QCOMPARE(lst[5]["intTemperatur"].toInt(), 50);

        // Windows-1252 and UTF-8 lines give the same text.
        QCOMPARE(lst[6]["kind"].toString(), QStringLiteral("status"));
        QCOMPARE(lst[6]["strStatus"].toString(), QString::fromUtf8(">Gräße"));
        QCOMPARE(lst[7]["strStatus"].toString(), QString::fromUtf8(">Gräße"));

        QCOMPARE(lst[8]["kind"].toString(), QStringLiteral("item"));
        QCOMPARE(lst[8]["strCall"].toString(), QStringLiteral("Hospital"));
    }

    void monitorPairs() {
        // In monitor mode a header line "N:fm ..." is joined with the data line after it. Lines
        // outside such a pair give no output, and the output's line number is that of the header.
        const QByteArray bytInput = "stray line\n"
                                    "1:fm N0CALL-9 to APRS via WIDE1-1 ctl UI pid F0\n"
                                    "!4903.50N/07201.75W-Test\n"
                                    "between frames\n"
                                    "2:fm N0CALL to APZ18 via N0DIGI* WIDE2-1 ctl I pid F0\n"
                                    "!4903.50N/07201.75W-Test\n"
                                    "2:fm N0CALL to APZ18 via N0DIGI* WIDE2-1 ctl UI pid F0\n"
                                    "=/5L!!<*e7>7P[\n";
        const TRunInfo recRun = runAprs({"--monitor"}, bytInput);
        QCOMPARE(recRun.intExitCode, 0);
        const QList<QJsonObject> lst = parseLines(recRun.bytOut);
        QCOMPARE(lst.size(), 3);
        QCOMPARE(lst[0]["line"].toInt(), 2);
        QCOMPARE(lst[0]["strCall"].toString(), QStringLiteral("N0CALL-9"));
        QCOMPARE(lst[0]["strCallTx"].toString(), QString());
        QCOMPARE(lst[1]["line"].toInt(), 5);
        QCOMPARE(lst[1]["decoded"].toBool(), false); // not a UI frame
        QCOMPARE(lst[2]["line"].toInt(), 7);
        // The digipeater marked with '*' is taken as the sender on air; "strVia" lists it without
        // the mark, and the transmitter type is 'C'.
        QCOMPARE(lst[2]["chrTrxTyp"].toString(), QStringLiteral("C"));
        QCOMPARE(lst[2]["strCallTx"].toString(), QStringLiteral("N0DIGI"));
        QCOMPARE(lst[2]["strVia"].toString(), QStringLiteral("N0DIGI WIDE2-1"));
        QCOMPARE(lst[2]["intCourse"].toInt(), 88);
        QVERIFY(qAbs(lst[2]["extSpeed"].toDouble() - 36.232) < 1e-3);
    }

    void controlCharactersEscaped() {
        // Control characters, quote and backslash have to be escaped in the JSON and come back
        // unchanged after parsing.
        const TRunInfo recRun = runAprs({}, QByteArray("A>APRS:>x\x01\"\\y\n"));
        const QList<QJsonObject> lst = parseLines(recRun.bytOut);
        QCOMPARE(lst.size(), 1);
        QCOMPARE(lst[0]["strStatus"].toString(), QStringLiteral(">x\x01\"\\y"));
    }

    void commandLine() {
        const TRunInfo recHelp = runAprs({"--help"}, QByteArray());
        QCOMPARE(recHelp.intExitCode, 0);
        QVERIFY(recHelp.bytOut.startsWith("usage: veska-cli aprs"));
        const TRunInfo recBad = runAprs({"--bogus"}, QByteArray());
        // An unknown option ends with exit code 64 and names the option on stderr.
        QCOMPARE(recBad.intExitCode, 64);
        QVERIFY(recBad.strErr.contains("--bogus"));
        // Empty input is no error: exit code 0 and no output at all.
        const TRunInfo recEmpty = runAprs({}, QByteArray());
        QCOMPARE(recEmpty.intExitCode, 0);
        QVERIFY(recEmpty.bytOut.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCliAprs)
#include "tst_CliAprs.moc"
