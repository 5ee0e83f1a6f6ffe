/*
 * Checks TSettingsStore, which keeps named values under section paths in an INI file, and the
 * TSettingsIniFormat helpers that escape, serialize and parse that file, against QSettings
 * IniFormat in both directions. Section paths may use backslashes or slashes, and all names ignore
 * letter case. The empty section is QSettings' top level, written as [General]. Typed reads give
 * std::nullopt for anything that is not a clean value, Reload reports lines it could not parse,
 * and Sync reports whether the file was written. Test mode keeps DefaultPath away from real
 * configuration, and the other tests work in a QTemporaryDir.
 */
#include "config/TSettingsIniFormat.h"
#include "config/TSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Holds quotes, semicolons, colons and commas together, which the INI quoting, comment and list
// rules all treat specially.
const QString kLogRecord =
    QStringLiteral(R"("";".  .";":";":";"14095,000";"---";"599";"599";"N";"N";"10";"10";"Noname";)"
                   R"("NonameCity";"";"KEIN";"")");

// Creates the parent folder first, so a file can be placed below a folder that does not exist yet.
void writeFile(const QString& strPath, const QByteArray& bytData) {
    QDir().mkpath(QFileInfo(strPath).path());
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytData);
}

QByteArray readFile(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns 0 when stat fails, which is why the caller checks that the first inode is not 0.
ino_t inodeOf(const QString& strPath) {
    struct stat recStat {};
    return ::stat(QFile::encodeName(strPath).constData(), &recStat) == 0 ? recStat.st_ino : 0;
}

} // namespace

class TstSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points writable locations at separate test folders, so no test touches the user's
    // real configuration.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void defaultPathIsInTheConfigFolder() {
        const QString strPath = TSettingsStore::DefaultPath();
        QVERIFY(strPath.startsWith(
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
        QVERIFY(strPath.endsWith("/Veska/Veska4.0.ini"));
        // The key file sits in the same Veska folder as the settings file.
        QVERIFY(TSettingsStore(strPath).KeyFilePath().endsWith("/Veska/Veska4.0.key"));
    }

    // Texts that trip up INI files survive a write and a read, and QSettings reads the file the
    // same way (and we read what QSettings writes).
    void textsRoundTrip_data() {
        QTest::addColumn<QString>("strValue");
        QTest::newRow("log record") << kLogRecord;
        QTest::newRow("commas") << "a,b, c ,";
        QTest::newRow("comma text with quotes") << R"("C:\my cbk\a.cbk",b.cbk)";
        QTest::newRow("leading at") << "@abc";
        QTest::newRow("double at") << "@@x";
        QTest::newRow("typed look-alike") << "@Variant(abc)";
        QTest::newRow("lone at") << "@";
        QTest::newRow("quotes") << R"(say "hi")";
        QTest::newRow("semicolon") << "x ; y";
        QTest::newRow("backslashes") << R"(C:\Veska\CBook\)";
        QTest::newRow("non-ASCII") << QString::fromUtf8("52°30.00 N äöü ß €");
        QTest::newRow("percent") << "%hiscall% de %mycall%%cr%";
        QTest::newRow("equals") << "a=b";
        QTest::newRow("outer blanks") << "  padded  ";
        QTest::newRow("empty") << "";
        QTest::newRow("hash") << "#1";
        QTest::newRow("control characters") << QString("a\tb\nc\r\x01"
                                                       "1f\x7f");
        QTest::newRow("brackets") << "[General]";
    }
    // Writes one value in a backslash section and one in the root, and lets the store go out of
    // scope. A new store and QSettings with slash paths then read both values. Last, QSettings
    // writes and the store reads a slash path.
    void textsRoundTrip() {
        QFETCH(QString, strValue);
        QTemporaryDir tmp;
        const QString strPath = tmp.path() + "/Veska/Veska4.0.ini";
        {
            TSettingsStore store(strPath);
            store.WriteText("Programm\\LBook", "LBookDefault", strValue);
            store.WriteText("", "SetVer", strValue);
            QVERIFY(store.Sync());
        }
        TSettingsStore store(strPath);
        QCOMPARE(store.ReadText("Programm\\LBook", "LBookDefault"), strValue);
        QCOMPARE(store.ReadText("", "SetVer"), strValue);
        {
            QSettings settings(strPath, QSettings::IniFormat);
            QCOMPARE(settings.value("Programm/LBook/LBookDefault").toString(), strValue);
            QCOMPARE(settings.value("SetVer").toString(), strValue);
        }
        const QString strQtPath = tmp.path() + "/qt.ini";
        {
            QSettings settings(strQtPath, QSettings::IniFormat);
            settings.setValue("Programm/Aprs/Lati", strValue);
            settings.sync();
        }
        QCOMPARE(TSettingsStore(strQtPath).ReadText("Programm/Aprs", "Lati"), strValue);
    }

    // Files edited by hand: what QSettings would read as a list is the comma text again,
    // comments end a line, a typed value is not text but is kept, a broken line is skipped.
    void handWrittenFile() {
        QTemporaryDir tmp;
        const QString strPath = tmp.path() + "/Veska4.0.ini";
        // The file starts with a UTF-8 byte order mark and a comment. It mixes CRLF and LF line
        // ends and both path separators, and it holds a typed value and a line without an equals
        // sign.
        writeFile(strPath, "\xEF\xBB\xBF; comment\n"
                           "[Programm/History]\r\n"
                           "HistoryCommand=a, b ,c\r\n"
                           "HistoryHf=DL1ABC ; a comment\r\n"
                           "HistoryPr=\"x\" , \"y z\"\n"
                           "[Programm\\Position]\n"
                           "SplMsg=@Variant(\\0\\0\\0\\x7f)\n"
                           "no equals sign here\n"
                           "[General]\n"
                           "SetVer=3.9\n");
        TSettingsStore store(strPath);
        QVERIFY(!store.Reload()); // the line without "=" is reported
        // Blanks around list items are dropped, so "a, b ,c" reads as "a,b,c". A trailing comment
        // is cut off, and quoted items lose their quotes and are joined with a comma.
        QCOMPARE(store.ReadText("Programm\\History", "HistoryCommand"), QString("a,b,c"));
        QCOMPARE(store.ReadText("Programm\\History", "HistoryHf"), QString("DL1ABC"));
        QCOMPARE(store.ReadText("Programm\\History", "HistoryPr"), QString("x,y z"));
        QCOMPARE(store.ReadText("", "SetVer"), QString("3.9"));
        // The typed value exists but is neither text nor an integer, and Sync writes it back
        // unchanged.
        QVERIFY(store.Contains("Programm\\Position", "SplMsg"));
        QCOMPARE(store.ReadText("Programm\\Position", "SplMsg"), std::nullopt);
        QCOMPARE(store.ReadInt("Programm\\Position", "SplMsg"), std::nullopt);
        QVERIFY(store.Sync());
        QVERIFY(readFile(strPath).contains("SplMsg=@Variant(\\0\\0\\0\\x7f)\n"));
    }

    void namesIgnoreLetterCase() {
        QTemporaryDir tmp;
        const QString strPath = tmp.path() + "/Veska4.0.ini";
        writeFile(strPath, "[Programm/Pr/Channels]\n"
                           "ECHO0=0\n"
                           "Unknown=7\n"
                           "[programm/PR/channels]\n"
                           "Echo1=0\n"
                           "[Programm/Hf/Channel]\n"
                           "DOSConv=1\n"
                           "dosconv=0\n"
                           "[general]\n"
                           "setver=4.0\n");
        TSettingsStore store(strPath);
        // The two sections differ only in letter case and are read as one.
        QCOMPARE(store.ReadBool("Programm\\PR\\Channels", "Echo0"), false);
        QCOMPARE(store.ReadBool("programm/pr/channels", "echo1"), false);
        QCOMPARE(store.ReadText("", "SetVer"), QString("4.0"));
        // Of two spellings in the file the later line counts.
        QCOMPARE(store.ReadBool("Programm\\Hf\\Channel", "DOSconv"), false);
        // KeyExists is true for a path that has only sections below it, but it matches whole path
        // parts, so Chan does not match Channels.
        QVERIFY(store.KeyExists("PROGRAMM\\pr"));
        QVERIFY(!store.KeyExists("Programm\\Pr\\Chan"));

        // Writing with the program's spelling leaves one spelling of every name in the file.
        store.WriteBool("Programm\\PR\\Channels", "Echo0", true);
        store.WriteBool("Programm\\Hf\\Channel", "DOSconv", true);
        store.WriteText("", "SetVer", "4.0");
        QVERIFY(store.Sync());
        const QByteArray bytFile = readFile(strPath);
        // For the sections and names it touched, the latest write's spelling replaces the file's,
        // while Echo1 and Unknown keep theirs. One blank line separates sections.
        QCOMPARE(bytFile, QByteArray("[General]\n"
                                     "SetVer=4.0\n"
                                     "\n"
                                     "[Programm/Hf/Channel]\n"
                                     "DOSconv=1\n"
                                     "\n"
                                     "[Programm/PR/Channels]\n"
                                     "Echo0=1\n"
                                     "Echo1=0\n"
                                     "Unknown=7\n"));
    }

    // ReadInt accepts an integer within 32 bits, outer blanks allowed. ReadBool accepts any such
    // integer, with zero as false, or the word true. The lowest value is written as -2147483647 -
    // 1 because the literal 2147483648 does not fit a 32-bit int. 2147483648 itself is one beyond
    // the highest value and reads as nothing for both.
    void typedReads_data() {
        QTest::addColumn<QString>("strStored");
        QTest::addColumn<std::optional<qint32>>("optInt");
        QTest::addColumn<std::optional<bool>>("optBool");
        QTest::newRow("integer") << "12" << std::optional<qint32>(12) << std::optional<bool>(true);
        QTest::newRow("blanks") << " -7 " << std::optional<qint32>(-7) << std::optional<bool>(true);
        QTest::newRow("zero") << "0" << std::optional<qint32>(0) << std::optional<bool>(false);
        QTest::newRow("any non-zero is true")
            << "2" << std::optional<qint32>(2) << std::optional<bool>(true);
        QTest::newRow("lowest") << "-2147483648" << std::optional<qint32>(-2147483647 - 1)
                                << std::optional<bool>(true);
        QTest::newRow("beyond 32 bits")
            << "2147483648" << std::optional<qint32>() << std::optional<bool>();
        QTest::newRow("text") << "abc" << std::optional<qint32>() << std::optional<bool>();
        QTest::newRow("list") << "1,2" << std::optional<qint32>() << std::optional<bool>();
        QTest::newRow("decimal") << "1.5" << std::optional<qint32>() << std::optional<bool>();
        QTest::newRow("empty") << "" << std::optional<qint32>() << std::optional<bool>();
        QTest::newRow("boolean word")
            << "true" << std::optional<qint32>() << std::optional<bool>(true);
    }
    // Reads come from the same instance without Sync. ReadText returns the stored text with its
    // blanks, and a missing name gives nullopt.
    void typedReads() {
        QFETCH(QString, strStored);
        QFETCH(std::optional<qint32>, optInt);
        QFETCH(std::optional<bool>, optBool);
        QTemporaryDir tmp;
        TSettingsStore store(tmp.path() + "/s.ini");
        store.WriteText("Programm\\Setup", "Value", strStored);
        QCOMPARE(store.ReadInt("Programm\\Setup", "Value"), optInt);
        QCOMPARE(store.ReadBool("Programm\\Setup", "Value"), optBool);
        QCOMPARE(store.ReadText("Programm\\Setup", "Value"), strStored);
        QCOMPARE(store.ReadInt("Programm\\Setup", "Missing"), std::nullopt);
    }

    void deleteKeyTakesSubkeys() {
        QTemporaryDir tmp;
        TSettingsStore store(tmp.path() + "/s.ini");
        store.WriteInt("Programm\\PR\\Channels", "Echo0", 1);
        store.WriteInt("Programm\\PR", "Top", 1);
        store.WriteInt("Programm\\PRX", "Other", 1);
        store.WriteInt("Color", "colHfRx", 1);
        // DeleteKey ignores letter case and removes the section with every section below it, but
        // not Programm\PRX, which only shares a prefix.
        store.DeleteKey("programm\\pr");
        QVERIFY(!store.Contains("Programm\\PR\\Channels", "Echo0"));
        QVERIFY(!store.Contains("Programm\\PR", "Top"));
        QVERIFY(store.Contains("Programm\\PRX", "Other"));
        // Deleting the only value of Color removes the section as well.
        store.DeleteValue("COLOR", "COLHFRX");
        QVERIFY(!store.KeyExists("Color"));
        // The empty path names the root, and KeyExists reports it gone afterwards.
        store.DeleteKey("");
        QVERIFY(!store.KeyExists(""));
    }

    // The file is replaced through a new file, never rewritten in place; a write that cannot
    // be done is reported and leaves what was there.
    void writesAreAtomic() {
        QTemporaryDir tmp;
        const QString strPath = tmp.path() + "/Veska/Veska4.0.ini";
        TSettingsStore store(strPath);
        store.WriteInt("Programm\\Setup", "Baudrate", 1);
        QVERIFY(store.Sync());
        const ino_t intFirst = inodeOf(strPath);
        store.WriteInt("Programm\\Setup", "Baudrate", 2);
        QVERIFY(store.Sync());
        QVERIFY(intFirst != 0);
        // A new inode shows the file was replaced, not rewritten. Listing hidden files as well
        // shows no temporary file was left beside it.
        QVERIFY(inodeOf(strPath) != intFirst);
        QCOMPARE(QDir(tmp.path() + "/Veska").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Veska4.0.ini"});

        // A folder where the file should be: reading and writing fail, the folder stays.
        const QString strBlocked = tmp.path() + "/blocked.ini";
        // With a folder in the file's place, Reload and Sync both fail, the folder and its content
        // stay, and no stray file is left in the temporary folder.
        QVERIFY(QDir().mkpath(strBlocked + "/inside"));
        TSettingsStore blocked(strBlocked);
        QVERIFY(!blocked.Reload());
        blocked.WriteInt("Programm\\Setup", "Baudrate", 3);
        QVERIFY(!blocked.Sync());
        QVERIFY(QFileInfo(strBlocked + "/inside").isDir());
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void escapingDetails() {
        // A hex escape is not continued by a following hex digit.
        QCOMPARE(TSettingsIniFormat::EscapeValue(QString("\x01") + "a"), QByteArray("\\x1\\x61"));
        QCOMPARE(TSettingsIniFormat::UnescapeValue("\\x1\\x61"), QString("\x01") + "a");
        // A leading @ is doubled. With false as the second argument, the text is written as it
        // stands, as a typed value is. Outer blanks and a semicolon put the whole value in quotes.
        QCOMPARE(TSettingsIniFormat::EscapeValue("@x"), QByteArray("@@x"));
        QCOMPARE(TSettingsIniFormat::EscapeValue("@Size(1 2)", false), QByteArray("@Size(1 2)"));
        QCOMPARE(TSettingsIniFormat::EscapeValue(" a;b "), QByteArray("\" a;b \""));
        // An unknown escape is dropped; a code point beyond Unicode becomes U+FFFD.
        QCOMPARE(TSettingsIniFormat::UnescapeValue("\\q\\x10FFFF\\x110000"),
                 QString::fromUcs4(U"\U0010FFFF") + QChar(0xFFFD));
        // Group names that QSettings treats specially.
        const QByteArray bytFile = TSettingsIniFormat::Serialize(
            {{"General/x", "1", true}, {"a b/%/y", "2", true}, {"z", "3", true}});
        QCOMPARE(bytFile, QByteArray("[%General]\nx=1\n\n[a%20b/%25]\ny=2\n\n[General]\nz=3\n"));
        // Parse undoes each of these and gives back the three original paths.
        const QList<TIniValueRec> lisBack = TSettingsIniFormat::Parse(bytFile);
        QCOMPARE(lisBack.size(), 3);
        QCOMPARE(lisBack[0].strPath, QString("General/x"));
        QCOMPARE(lisBack[1].strPath, QString("a b/%/y"));
        QCOMPARE(lisBack[2].strPath, QString("z"));
    }
};

QTEST_GUILESS_MAIN(TstSettingsStore)
#include "tst_TSettingsStore.moc"
