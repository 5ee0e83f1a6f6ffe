/*
 * Tests TDataPaths, which takes its data root from a constructor argument, otherwise from an
 * environment variable, otherwise from a default folder. It can create that root with its parents
 * and a fixed set of data folders, reporting an error when a file stands in the way.
 * FindProgramFile looks under the data root first and then in a shipped directory derived from the
 * binary folder, matching names without regard to case and refusing names that climb upward.
 */
#include "support/TDataPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstDataPaths : public QObject {
    Q_OBJECT
private:
    // Creates the parent folders and then an empty file. A failing QVERIFY here returns only from
    // this helper, not from the calling test.
    static void touch(const QString& strPath) {
        QDir().mkpath(QFileInfo(strPath).path());
        QFile file(strPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    void rootComesFromOptionThenEnvironment() {
        QTemporaryDir tmp;
        QCOMPARE(TDataPaths(tmp.path() + "/opt", {}).DataRoot(), tmp.path() + "/opt");
        qputenv("VESKA_HOME", (tmp.path() + "/env").toUtf8());
        QCOMPARE(TDataPaths({}, {}).DataRoot(), tmp.path() + "/env");
        qunsetenv("VESKA_HOME");
        // With neither the argument nor the variable set, the default root is used.
        QVERIFY(TDataPaths({}, {}).DataRoot().endsWith("/Veska"));
    }

    void createsTheRootWithParents() {
        QTemporaryDir tmp;
        const TDataPaths paths(tmp.path() + "/a/b/c", {});
        QVERIFY(paths.EnsureDataRoot());
        QVERIFY(QFileInfo(tmp.path() + "/a/b/c").isDir());
        // Folder joins the root and a relative name and ends the result with a slash.
        QCOMPARE(paths.Folder("CBook/Pictures"), tmp.path() + "/a/b/c/CBook/Pictures/");
        // A file in the way of the root is reported, not ignored.
        touch(tmp.path() + "/file");
        QString strError;
        // The root would lie below a regular file, so creating it fails and the error text
        // contains the path.
        QVERIFY(!TDataPaths(tmp.path() + "/file/x", {}).EnsureDataRoot(&strError));
        QVERIFY(strError.contains("file/x"));
    }

    void dataFoldersAreCreated() {
        QTemporaryDir tmp;
        const TDataPaths paths(tmp.path() + "/root", {});
        QVERIFY(paths.EnsureDataRoot());
        QVERIFY(paths.EnsureDataFolders());
        for (const QString& strName : TDataPaths::DataFolderNames()) {
            QVERIFY2(QFileInfo(tmp.path() + "/root/" + strName).isDir(), qPrintable(strName));
        }
        QCOMPARE(TDataPaths::DataFolderNames().size(), 12);
        // A file where a folder belongs is reported.
        QDir(tmp.path() + "/root/Temp").removeRecursively();
        touch(tmp.path() + "/root/Temp");
        QString strError;
        QVERIFY(!paths.EnsureDataFolders(&strError));
        QVERIFY(strError.contains("Temp"));
    }

    void programFilesPreferTheDataRootAndIgnoreCase() {
        QTemporaryDir tmp;
        const QString strBin = tmp.path() + "/prefix/bin";
        const QString strShipped = tmp.path() + "/prefix/share/veska";
        const TDataPaths paths(tmp.path() + "/root", strBin);
        // The shipped directory is the parent of the binary folder plus share/veska.
        QCOMPARE(paths.ShippedDir(), strShipped);
        touch(strShipped + "/Speak/english.spk");
        touch(strShipped + "/Server.dat");
        touch(tmp.path() + "/root/server.DAT");

        QCOMPARE(paths.FindProgramFile("speak/ENGLISH.SPK"), strShipped + "/Speak/english.spk");
        // Both places hold Server.dat with different case; the copy in the data root wins.
        QCOMPARE(paths.FindProgramFile("Server.dat"), tmp.path() + "/root/server.DAT");
        QCOMPARE(paths.FindProgramFile("Speak/deutsch.spk"), QString());
        // A name that climbs out with .. is refused even though its target exists.
        QCOMPARE(paths.FindProgramFile("../prefix/share/veska/Server.dat"), QString());
        QCOMPARE(paths.FindProgramFile(""), QString());
    }
};

QTEST_GUILESS_MAIN(TstDataPaths)
#include "tst_TDataPaths.moc"
