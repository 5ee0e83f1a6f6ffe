// Runs the real program the way an operator or a desktop session does.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

// Each test starts the built binary as a child process and checks only its exit code, its output
// and the files it leaves; all test functions share one temporary folder.
class TstVeskaProgram : public QObject {
    Q_OBJECT
private:
    // When VESKA_BIN_DIR is unset, the path becomes "/veska".
    static QString program() { return qEnvironmentVariable("VESKA_BIN_DIR") + "/veska"; }

    // Lives as long as the test object, so folders one test creates under it are still there for
    // the next; each test picks its own sub-folder name.
    QTemporaryDir m_tmp;

    // The offscreen platform lets the windows open without a display, and XDG_CONFIG_HOME sends
    // the settings file into the temporary folder, where a later check reads it back. VESKA_HOME
    // is dropped so a value in the caller's environment cannot reach the child.
    QProcessEnvironment env() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_CONFIG_HOME", m_tmp.path() + "/config");
        e.remove("VESKA_HOME");
        return e;
    }

private Q_SLOTS:
    // Each row holds the arguments, the expected exit code and a piece of text that must appear in
    // the output; every usage error is expected to end with 64.
    void versionAndUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::newRow("version") << QStringList{"--version"} << 0 << "veska 4.0.0";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--data <DIR>";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 64 << "bogus";
        QTest::newRow("stray argument") << QStringList{"extra"} << 64 << "extra";
        QTest::newRow("rate not in the list") << QStringList{"--baud", "1234"} << 64 << "1234";
        QTest::newRow("port and simulator")
            << QStringList{"--port", "/dev/null", "--simulator"} << 64 << "exclude";
    }
    void versionAndUsage() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QProcess proc;
        proc.setProcessEnvironment(env());
        proc.start(program(), args);
        QVERIFY(proc.waitForFinished(30000));
        QCOMPARE(proc.exitCode(), exitCode);
        // The text may come on either channel, so both are searched; if the check fails, the whole
        // output is printed.
        const QString strAll = proc.readAllStandardOutput() + proc.readAllStandardError();
        QVERIFY2(strAll.contains(out), qPrintable(strAll));
    }

    void startsCreatesDataRootAndEndsCleanlyOnSignals_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void startsCreatesDataRootAndEndsCleanlyOnSignals() {
        QFETCH(int, sig);
        // The signal number in the path gives each row its own root, and the extra "deep" level
        // means a parent folder is missing too.
        const QString strRoot = m_tmp.path() + "/root" + QString::number(sig) + "/deep";
        QProcess proc;
        proc.setProcessEnvironment(env());
        proc.start(program(), {"--data", strRoot});
        QVERIFY(proc.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(strRoot).isDir(), 30000);
        // Let the window come up before the signal arrives.
        QTest::qWait(300);
        // kill() is used instead of QProcess::terminate() so that SIGINT can be sent as well.
        // NormalExit with code 0 then shows the program handled the signal rather than being ended
        // by it.
        QCOMPARE(::kill(static_cast<pid_t>(proc.processId()), sig), 0);
        QVERIFY(proc.waitForFinished(30000));
        QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
        QCOMPARE(proc.exitCode(), 0);
        // The settings were written on the way out.
        QFile ini(m_tmp.path() + "/config/Veska/Veska4.0.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("SetVer=4.0"));
    }

    void dataFoldersAndMessagePaneSurviveARestart() {
        const QString strRoot = m_tmp.path() + "/restart";
        for (int intRun = 1; intRun <= 2; ++intRun) {
            QProcess proc;
            proc.setProcessEnvironment(env());
            proc.setProcessChannelMode(QProcess::MergedChannels);
            proc.start(program(), {"--data", strRoot});
            QVERIFY(proc.waitForStarted());
            // This run's own start, not the folders an earlier run left.
            QByteArray bytOutput;
            // The output is collected across reads because the marker can arrive split over them.
            // Waiting for the folders would not work, because on the second run they already
            // exist.
            QTRY_VERIFY_WITH_TIMEOUT((bytOutput += proc.readAll()).contains("start sequence ended"),
                                     30000);
            QCOMPARE(::kill(static_cast<pid_t>(proc.processId()), SIGTERM), 0);
            QVERIFY(proc.waitForFinished(30000));
            QCOMPARE(proc.exitCode(), 0);
        }
        for (const char* pchrFolder : {"Sound", "Setup", "Fix", "Firmware", "Backup", "Save",
                                       "Temp", "CBook", "LBook", "CBook/Pictures", "Speak"}) {
            QVERIFY2(QFileInfo(strRoot + "/" + pchrFolder).isDir(), pchrFolder);
        }
        QFile msg(strRoot + "/Temp/Msg.dat");
        QVERIFY(msg.open(QIODevice::ReadOnly));
        // The second run restored the first run's pane and wrote both.
        QCOMPARE(msg.readAll().count("is closing."), 2);
    }

    // A plain file stands where a parent folder would have to be, so the data root cannot be
    // created. The program must end with 1 and name the path on standard error.
    void unusableDataRootIsReported() {
        QFile blocker(m_tmp.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QProcess proc;
        proc.setProcessEnvironment(env());
        proc.start(program(), {"--data", blocker.fileName() + "/root"});
        QVERIFY(proc.waitForFinished(30000));
        QCOMPARE(proc.exitCode(), 1);
        QVERIFY(proc.readAllStandardError().contains("blocker/root"));
    }
};

// No application window is needed in the test process itself; only the child opens windows.
QTEST_GUILESS_MAIN(TstVeskaProgram)
#include "tst_VeskaProgram.moc"
