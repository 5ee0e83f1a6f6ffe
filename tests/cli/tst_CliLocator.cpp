// Runs the built veska-cli and checks what it prints and its exit status.
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

struct TRunInfo {
    int intExitCode = -1;
    QString strOut;
    QString strErr;
};

TRunInfo runCli(const QStringList& strlArgs,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    TRunInfo recRun;
    QProcess prcCli;
    prcCli.setProcessEnvironment(env);
    prcCli.start(qEnvironmentVariable("VESKA_BIN_DIR") + QStringLiteral("/veska-cli"), strlArgs);
    if (!prcCli.waitForFinished(30000) || prcCli.exitStatus() != QProcess::NormalExit) {
        return recRun;
    }
    recRun.intExitCode = prcCli.exitCode();
    recRun.strOut = QString::fromUtf8(prcCli.readAllStandardOutput());
    recRun.strErr = QString::fromUtf8(prcCli.readAllStandardError());
    return recRun;
}

} // namespace

class TstCliLocator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(qEnvironmentVariable("VESKA_BIN_DIR") + "/veska-cli"),
                 "veska-cli not built");
    }

    void commandLine_data() {
        QTest::addColumn<QStringList>("strlArgs");
        QTest::addColumn<int>("intExitCode");
        // Exact standard output; a null string when only the error stream is checked.
        QTest::addColumn<QString>("strOut");
        // Texts the error stream must contain (none: it must be empty).
        QTest::addColumn<QStringList>("strlErrHas");

        const QStringList strlNone;
        QTest::newRow("maidenhead")
            << QStringList{"locator", "JO62QM"} << 0 << "13.375000 52.520833 JO62QM\n"
            << strlNone;
        QTest::newRow("maidenhead lower case")
            << QStringList{"locator", "jo62qm"} << 0 << "13.375000 52.520833 JO62QM\n"
            << strlNone;
        QTest::newRow("qra") << QStringList{"locator", "AA10J"} << 0
                             << "1.900000 40.937500 JN00WW\n"
                             << strlNone;
        QTest::newRow("coordinate text")
            << QStringList{"locator", "+7:12:21/+49:3:30"} << 0 << "7.205833 49.058333 JN39OB\n"
            << strlNone;
        QTest::newRow("western longitude")
            << QStringList{"locator", "-72:1/49:3"} << 0 << "-72.016667 49.050000 FN39XB\n"
            << strlNone;
        QTest::newRow("after --") << QStringList{"locator", "--", "-72:1/49:3"} << 0
                                  << "-72.016667 49.050000 FN39XB\n"
                                  << strlNone;
        QTest::newRow("two places")
            << QStringList{"locator", "JO62QM", "JO40HC"} << 0 << "425.309 232.729\n"
            << strlNone;
        QTest::newRow("two places, mixed kinds")
            << QStringList{"locator", "AA10J", "--", "-72:1/49:3"} << 0 << "5645.553 305.644\n"
            << strlNone;
        QTest::newRow("same point, different texts")
            << QStringList{"locator", "JO62QM", "jo62qm"} << 0 << "0.000 0.000\n"
            << strlNone;
        QTest::newRow("json, one place")
            << QStringList{"locator", "--json", "JO62QM"} << 0
            << "{\"lon\":13.375000,\"lat\":52.520833,\"maidenhead\":\"JO62QM\"}\n"
            << strlNone;
        QTest::newRow("json after the places")
            << QStringList{"locator", "JO62QM", "JO40HC", "--json"} << 0
            << "{\"km\":425.309,\"bearing\":232.729}\n"
            << strlNone;

        QTest::newRow("invalid place") << QStringList{"locator", "XX99"} << 2 << QString()
                                       << QStringList{"not a valid place", "\"XX99\""};
        QTest::newRow("second place invalid") << QStringList{"locator", "JO62QM", "+7/+91"} << 2
                                              << QString() << QStringList{"\"+7/+91\""};
        QTest::newRow("empty place") << QStringList{"locator", ""} << 2 << QString()
                                     << QStringList{"not a valid place", "\"\""};
        QTest::newRow("option after --") << QStringList{"locator", "--", "--json"} << 2 << QString()
                                         << QStringList{"\"--json\""};
        QTest::newRow("single dash is a place")
            << QStringList{"locator", "-x"} << 2 << QString() << QStringList{"\"-x\""};
        QTest::newRow("equal places") << QStringList{"locator", "JO62QM", "JO62QM"} << 2
                                      << QString() << QStringList{"equal", "\"JO62QM\""};

        QTest::newRow("no place") << QStringList{"locator"} << 64 << QString()
                                  << QStringList{"no place", "usage: veska-cli locator"};
        QTest::newRow("only options")
            << QStringList{"locator", "--json", "--"} << 64 << QString() << QStringList{"no place"};
        QTest::newRow("three places") << QStringList{"locator", "JO62QM", "JO40HC", "AA10J"} << 64
                                      << QString() << QStringList{"usage: veska-cli locator"};
        QTest::newRow("unknown option")
            << QStringList{"locator", "--jsn", "JO62QM"} << 64 << QString()
            << QStringList{"\"--jsn\"", "usage: veska-cli locator"};
        QTest::newRow("unknown command") << QStringList{"locate", "JO62QM"} << 64 << QString()
                                         << QStringList{"\"locate\"", "usage: veska-cli"};
        QTest::newRow("no command")
            << QStringList{} << 64 << QString() << QStringList{"usage: veska-cli"};

        QTest::newRow("version") << QStringList{"--version"} << 0 << "veska-cli 4.0.0\n"
                                 << strlNone;
    }
    void commandLine() {
        QFETCH(QStringList, strlArgs);
        QFETCH(int, intExitCode);
        QFETCH(QString, strOut);
        QFETCH(QStringList, strlErrHas);
        const TRunInfo recRun = runCli(strlArgs);
        QCOMPARE(recRun.intExitCode, intExitCode);
        if (!strOut.isNull()) {
            QCOMPARE(recRun.strOut, strOut);
        }
        if (strlErrHas.isEmpty()) {
            QCOMPARE(recRun.strErr, QString());
        }
        for (const QString& strPart : strlErrHas) {
            QVERIFY2(recRun.strErr.contains(strPart), qPrintable(recRun.strErr));
        }
        if (intExitCode != 0) {
            QVERIFY2(recRun.strOut.isEmpty(), qPrintable(recRun.strOut));
        }
    }

    void help_data() {
        QTest::addColumn<QStringList>("strlArgs");
        QTest::addColumn<QString>("strHas");
        QTest::newRow("program") << QStringList{"--help"} << "locator";
        QTest::newRow("program, short") << QStringList{"-h"} << "locator";
        QTest::newRow("locator") << QStringList{"locator", "--help"} << "usage: veska-cli locator";
        QTest::newRow("locator, short")
            << QStringList{"locator", "JO62QM", "-h"} << "usage: veska-cli locator";
    }
    void help() {
        QFETCH(QStringList, strlArgs);
        QFETCH(QString, strHas);
        const TRunInfo recRun = runCli(strlArgs);
        QCOMPARE(recRun.intExitCode, 0);
        QVERIFY2(recRun.strOut.contains(strHas), qPrintable(recRun.strOut));
        QCOMPARE(recRun.strErr, QString());
    }

    void jsonIsValid() {
        TRunInfo recRun = runCli({"locator", "--json", "-72:1/49:3"});
        QCOMPARE(recRun.intExitCode, 0);
        QJsonParseError recError;
        QJsonObject jsnObject = QJsonDocument::fromJson(recRun.strOut.toUtf8(), &recError).object();
        QCOMPARE(recError.error, QJsonParseError::NoError);
        QCOMPARE(jsnObject.value("lon").toDouble(), -72.016667);
        QCOMPARE(jsnObject.value("lat").toDouble(), 49.05);
        QCOMPARE(jsnObject.value("maidenhead").toString(), QStringLiteral("FN39XB"));

        recRun = runCli({"locator", "--json", "JO62QM", "JO40HC"});
        QCOMPARE(recRun.intExitCode, 0);
        jsnObject = QJsonDocument::fromJson(recRun.strOut.toUtf8(), &recError).object();
        QCOMPARE(recError.error, QJsonParseError::NoError);
        QCOMPARE(jsnObject.value("km").toDouble(), 425.309);
        QCOMPARE(jsnObject.value("bearing").toDouble(), 232.729);
    }

    void numbersIgnoreTheLocale() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "de_DE.UTF-8");
        env.insert("LC_NUMERIC", "de_DE.UTF-8");
        env.insert("LANG", "de_DE.UTF-8");
        const TRunInfo recRun = runCli({"locator", "JO62QM", "JO40HC"}, env);
        QCOMPARE(recRun.intExitCode, 0);
        QCOMPARE(recRun.strOut, QStringLiteral("425.309 232.729\n"));
    }
};

QTEST_GUILESS_MAIN(TstCliLocator)
#include "tst_CliLocator.moc"
