// The whole program against the simulated controller on a pseudo-terminal: the start and stop
// sequences as the controller receives them, a connect that ends in a log record, the
// restricted KTR-Amber mode, a controller that never answers and a device that vanishes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {
// Both veska and ktrsim are taken from this folder.
QString BinDir() {
    return qEnvironmentVariable("VESKA_BIN_DIR");
}

// ktrsim with its control lines on standard input and the commands it receives on standard
// output.
class TSimRun {
public:
    // With --stdin-control, ktrsim reads control lines from standard input. Its first output line
    // is the pseudo-terminal path that WaitForDevice reads.
    explicit TSimRun(const QStringList& lisArgs) {
        m_proc.start(BinDir() + "/ktrsim", QStringList{"--stdin-control"} + lisArgs);
    }
    // Closing standard input before terminating stops the simulator's control reader first; the
    // wait is capped at 5 s so a stuck simulator cannot hang the test.
    ~TSimRun() {
        m_proc.closeWriteChannel();
        m_proc.terminate();
        m_proc.waitForFinished(5000);
    }
    // Each wait lasts up to 10 s. The result is false on a timeout or on an empty first line.
    bool WaitForDevice() {
        while (!m_proc.canReadLine()) {
            if (!m_proc.waitForReadyRead(10000)) {
                return false;
            }
        }
        m_strDevice = QString::fromLocal8Bit(m_proc.readLine()).trimmed();
        return !m_strDevice.isEmpty();
    }
    const QString& Device() const { return m_strDevice; }
    void Control(const QByteArray& bytLine) { m_proc.write(bytLine + "\n"); }
    // Every command received so far, in order.
    QStringList Commands() {
        // Drains every complete line; only lines starting with "cmd: " are kept, with that
        // five-character prefix removed. Because m_lisCommands keeps growing, each call returns
        // everything received so far, and indexes taken from an earlier call stay valid.
        while (m_proc.canReadLine()) {
            const QString strLine = QString::fromLocal8Bit(m_proc.readLine()).trimmed();
            if (strLine.startsWith("cmd: ")) {
                m_lisCommands << strLine.mid(5);
            }
        }
        return m_lisCommands;
    }
    // Counts exact matches only, so "MY" does not count "MYL".
    int Count(const QString& strCommand) { return int(Commands().count(strCommand)); }

private:
    QProcess m_proc;
    QString m_strDevice;
    QStringList m_lisCommands;
};

// The process id of a child of intParent, from /proc; empty when there is none.
QString ChildPid(qint64 intParent) {
    // Non-numeric entries have no stat file, so they fail to open and are skipped.
    const QStringList lisPids = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& strPid : lisPids) {
        QFile stat("/proc/" + strPid + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // pid (comm) state ppid ...: the fields after the closing parenthesis.
        const QByteArray bytStat = stat.readAll();
        // The last ')' is used because the command name itself may contain spaces or parentheses;
        // +2 skips ") ". For "123 (ktrsim) S 100 …" the fields are "S", "100", …, so field 1 is
        // the parent id, 100.
        const QList<QByteArray> lisFields = bytStat.mid(bytStat.lastIndexOf(')') + 2).split(' ');
        if (lisFields.size() > 1 && lisFields.at(1).toLongLong() == intParent) {
            return strPid;
        }
    }
    return {};
}

// True when lisWanted appears in lisAll in this order (other commands may stand between).
bool InOrder(const QStringList& lisAll, const QStringList& lisWanted) {
    // After each match the search resumes one past it, so a name wanted twice (such as "MY") needs
    // two separate occurrences.
    qsizetype intAt = 0;
    for (const QString& strWanted : lisWanted) {
        intAt = lisAll.indexOf(strWanted, intAt);
        if (intAt < 0) {
            return false;
        }
        ++intAt;
    }
    return true;
}
} // namespace

class TstVeskaWithController : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    QProcess m_veska;
    // Increased on every start so each run gets a fresh config folder and data root under m_tmp.
    int m_intRun = 0;

    // Refers to the current run, so it is only meaningful after StartVeska.
    QString DataRoot() const { return m_tmp.path() + QString("/root%1").arg(m_intRun); }

    void StartVeska(const QStringList& lisArgs, const QByteArray& bytIni = {}) {
        ++m_intRun;
        const QString strConfig = m_tmp.path() + QString("/config%1").arg(m_intRun);
        // Without bytIni, no settings file is written and the program starts from its defaults in
        // a config folder of its own.
        if (!bytIni.isEmpty()) {
            QDir().mkpath(strConfig + "/Veska");
            QFile ini(strConfig + "/Veska/Veska4.0.ini");
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(bytIni);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", strConfig);
        m_veska.setProcessEnvironment(env);
        // The channels are merged so Output() sees standard error too; the buffer is cleared so
        // text from an earlier run cannot satisfy a check.
        m_veska.setProcessChannelMode(QProcess::MergedChannels);
        m_bytOutput.clear();
        m_veska.start(BinDir() + "/veska", QStringList{"--data", DataRoot()} + lisArgs);
        QVERIFY(m_veska.waitForStarted());
    }

    void StopVeska() {
        QCOMPARE(::kill(static_cast<pid_t>(m_veska.processId()), SIGTERM), 0);
        QVERIFY2(m_veska.waitForFinished(30000), "veska did not end after SIGTERM");
        QCOMPARE(m_veska.exitStatus(), QProcess::NormalExit);
        // On a non-zero exit, everything the program printed becomes the failure message.
        QVERIFY2(m_veska.exitCode() == 0, Output().constData());
    }

private Q_SLOTS:
    void startAndShutdownCommandsInOrder() {
        TSimRun sim({"--call", "DL1ABC"});
        QVERIFY(sim.WaitForDevice());
        StartVeska({"--port", sim.Device(), "--baud", "57600"});
        QTRY_VERIFY_WITH_TIMEOUT(sim.Count("MYL") >= 1, 30000);
        const QStringList lisStart = sim.Commands();
        QVERIFY2(InOrder(lisStart,
                         {"st 2",      "term 5",    "tnc 0",    "pac m 6",  "pac mc 6", "VER",
                          "V ##",      "MY",        "pac s 0",  "pac cs s", "MY",       "BKchr 25",
                          "CHOchr 25", "CTrlch 22", "QRTChr 4", "L",        "B",        "RLE 0",
                          "VD",        "TRX SCAN",  "TRX O",    "MYL"}),
                 qPrintable(lisStart.join(" | ")));
        // Everything received after this index belongs to the stop sequence.
        const qsizetype intStartCount = lisStart.size();
        StopVeska();
        QTRY_VERIFY_WITH_TIMEOUT(sim.Commands().size() > intStartCount, 10000);
        const QStringList lisStop = sim.Commands().mid(intStartCount);
        // Other commands may come first, but the last four must be exactly these, in this order.
        QVERIFY2(lisStop.size() >= 4 && lisStop.mid(lisStop.size() - 4) ==
                                            QStringList({"pac m 0", "pac mc 0", "st 0", "term 0"}),
                 qPrintable(lisStop.join(" | ")));
    }

    void connectAndDisconnectWriteOneLogRecord() {
        TSimRun sim({"--call", "DL1ABC"});
        QVERIFY(sim.WaitForDevice());
        StartVeska({"--port", sim.Device()});
        QTRY_VERIFY_WITH_TIMEOUT(sim.Count("MYL") >= 1, 30000);
        sim.Control("connect DL2XYZ");
        // The second TRAFFIC status of the link makes the program ask for the link level.
        QTRY_VERIFY_WITH_TIMEOUT(sim.Count("MYL") >= 2, 30000);
        sim.Control("hf Hello from the other side");
        sim.Control("disconnect");
        QFile log(DataRoot() + "/LBook/log.csv");
        QTRY_VERIFY_WITH_TIMEOUT(log.exists() && log.size() > 0, 30000);
        StopVeska();
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lisRecords = log.readAll().split('\n');
        // Splitting one newline-terminated record on '\n' gives two parts, the second one empty; a
        // second record would make three.
        QCOMPARE(lisRecords.size(), 2); // one record and the final line end
        const QByteArray bytRecord = lisRecords.first().trimmed();
        // The record starts with the quoted call, followed by today's UTC date as dd.MM.yyyy.
        QVERIFY2(
            bytRecord.startsWith("\"DL2XYZ\";\"" +
                                 QDateTime::currentDateTimeUtc().toString("dd.MM.yyyy").toLatin1()),
            bytRecord.constData());
        QVERIFY2(bytRecord.contains("\"14095.000\";\"DOVRIX") && bytRecord.contains("-ARQ\""),
                 bytRecord.constData());
    }

    void amberModeSendsOnlyWhatTheAmberUnderstands() {
        TSimRun sim({"--amber"});
        QVERIFY(sim.WaitForDevice());
        // The settings file sets Term4=1 under Programm/Setup; the start must then send "term 4"
        // and leave out the commands listed below.
        StartVeska({"--port", sim.Device()},
                   "[General]\nSetVer=4.0\n\n[Programm/Setup]\nTerm4=1\n");
        QTRY_VERIFY_WITH_TIMEOUT(sim.Count("B") >= 1 && sim.Count("L") >= 1, 30000);
        // A short pause so commands that follow L and B are also in the list before it is checked.
        QTest::qWait(200);
        const QStringList lisStart = sim.Commands();
        QVERIFY2(InOrder(lisStart, {"term 4", "VER", "MY", "BKchr 25", "QRTChr 4", "L", "B"}),
                 qPrintable(lisStart.join(" | ")));
        for (const char* pchrNever : {"pac s 0", "pac cs s", "V ##", "RLE 0", "VD", "TRX SCAN",
                                      "TRX O", "MYL", "st 2", "term 5"}) {
            QVERIFY2(!lisStart.contains(pchrNever), pchrNever);
        }
        const qsizetype intStartCount = lisStart.size();
        StopVeska();
        QTRY_VERIFY_WITH_TIMEOUT(sim.Commands().size() > intStartCount, 10000);
        QCOMPARE(sim.Commands().constLast(), QString("term 0"));
        // In this mode the stop ends with "term 0" and sends no "pac m 0".
        QVERIFY(!sim.Commands().mid(intStartCount).contains("pac m 0"));
    }

    void silentControllerIsAskedAboutAndLeftAloneAtTheEnd() {
        TSimRun sim({"--silent"});
        QVERIFY(sim.WaitForDevice());
        StartVeska({"--port", sim.Device()});
        // The initialisation goes out; then the program asks whether to search again.
        QTRY_VERIFY_WITH_TIMEOUT(sim.Count("pac mc 6") >= 2, 30000);
        QTest::qWait(300);
        // Snapshot taken after a pause; the stop must add nothing to it.
        const qsizetype intCount = sim.Commands().size();
        StopVeska();
        QTest::qWait(200);
        QCOMPARE(sim.Commands().size(),
                 intCount); // nothing sent to a controller that never answered
    }

    void vanishingDeviceIsSurvived() {
        TSimRun sim({});
        QVERIFY(sim.WaitForDevice());
        StartVeska({"--port", sim.Device()});
        QTRY_VERIFY_WITH_TIMEOUT(sim.Count("MYL") >= 1, 30000);
        // The simulator drops the pseudo-terminal; the program must report the loss and keep
        // running, and then still end normally on SIGTERM.
        sim.Control("hangup");
        QTRY_VERIFY_WITH_TIMEOUT(Output().contains("serial device lost"), 30000);
        QCOMPARE(m_veska.state(), QProcess::Running);
        StopVeska();
    }

    void simulatorIsStartedWithoutADeviceAndEndsWithTheProgram() {
        // With no port, the program starts a simulator of its own as a child process, which
        // ChildPid finds while veska is still running.
        StartVeska({});
        QTRY_VERIFY_WITH_TIMEOUT(Output().contains("controller answered: true"), 30000);
        const QString strChild = ChildPid(m_veska.processId());
        QVERIFY2(!strChild.isEmpty(), "no simulator child process");
        StopVeska();
        // The child counts as ended when its /proc entry is gone or has an empty cmdline, which is
        // how an exited process that is not yet reaped appears.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists("/proc/" + strChild + "/cmdline") ||
                                     QFile("/proc/" + strChild + "/cmdline").size() == 0,
                                 10000);
    }

private:
    QByteArray m_bytOutput;
    // readAll() consumes what it returns, so the text is kept in m_bytOutput and later checks
    // still see earlier output.
    QByteArray Output() {
        m_bytOutput += m_veska.readAll();
        return m_bytOutput;
    }
};

QTEST_GUILESS_MAIN(TstVeskaWithController)
#include "tst_VeskaWithController.moc"
