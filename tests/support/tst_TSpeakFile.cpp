/*
 * Tests reading of scrambled language files through SpeakFile::ReadSpeakFile. SpkBytes builds a
 * file from one header line plus records, using filler from a seeded generator; Write stores the
 * bytes in a temporary folder; and Read hands the file to the reader together with a folder name
 * that is shown in messages. The checks cover the version rule, line ends, refused and truncated
 * files, and a file that cannot be read. TLanguageTable is checked for removing duplicates and
 * grouping records by window, and TPrgMsg for its catalogue of defaults, %cr% replacement, unknown
 * names and reset.
 */
#include "support/CodePage.h"
#include "support/FileScrambler.h"
#include "support/ScrambleKeys.h"
#include "support/TFillerGenerator.h"
#include "support/TLanguageTable.h"
#include "support/TPrgMsg.h"
#include "support/TSpeakFile.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Reading and checking language files, the language table and the message catalogue.
class TestTSpeakFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the full path, or an empty string if the file cannot be opened or is written short.
    QString Write(const QString& strName, const QByteArray& bytContent) {
        QFile file(m_dir.filePath(strName));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytContent) != bytContent.size()) {
            return QString();
        }
        return file.fileName();
    }
    // The last header field ends up appended to the version, so strSpkVer reads as the version
    // followed by 1. The seed only changes the filler bytes.
    QByteArray SpkBytes(const QString& strVersion, const QStringList& strlRecords,
                        const QByteArray& bytSeed = QByteArray("seed")) {
        TFillerGenerator filler(bytSeed);
        return SpeakFile::BuildSpeakFile(
            QStringList{SpeakFile::HeaderLine(QStringLiteral("15122026"), QStringLiteral("Anna"),
                                              QStringLiteral("N0CALL"), strVersion,
                                              QStringLiteral("1"))} +
                strlRecords,
            filler);
    }
    // The name is given both for the extension check and for messages; the folder /L/ appears only
    // in error text.
    TSpeakFileRec Read(const QString& strName, const QByteArray& bytContent) {
        return SpeakFile::ReadSpeakFile(strName, Write(strName, bytContent), QStringLiteral("/L/"));
    }

private Q_SLOTS:
    // Result 0 accepts the file and 1 refuses it. These rows accept versions that begin with the
    // text 4.0, even 4.01, and refuse 4.1.0, 4 and the empty version.
    void VersionCheck_data() {
        QTest::addColumn<QString>("strVersion");
        QTest::addColumn<int>("intResult");
        QTest::newRow("same") << "4.0.0" << 0;
        QTest::newRow("third part differs") << "4.0.7" << 0;
        QTest::newRow("second part differs") << "4.1.0" << 1;
        QTest::newRow("no dot") << "4" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("longer second part") << "4.01" << 0;
    }
    void VersionCheck() {
        QFETCH(QString, strVersion);
        QFETCH(int, intResult);
        const TSpeakFileRec rec = Read(QStringLiteral("v.spk"),
                                       SpkBytes(strVersion, {QStringLiteral("frmA;x;TLabel;t;")}));
        QCOMPARE(int(rec.intResult), intResult);
        // Even a refused version still has its header read; the author field joins two header
        // fields with a comma.
        QVERIFY(rec.bolHeaderOk);
        QCOMPARE(rec.strSpkAutor, QStringLiteral("Anna, N0CALL"));
        QCOMPARE(rec.strSpkVer, strVersion + QStringLiteral("1"));
        if (intResult == 1) {
            // Another version: the box names the file, the program version and the folder, and
            // no record is handed over.
            QCOMPARE(rec.strError, QStringLiteral("This SPEAK file \"v.spk\" is not for Veska "
                                                  "Version 4.0.0 !\n\rPlease delete this file "
                                                  "from \"/L/\" !"));
            QVERIFY(rec.strlRecords.isEmpty());
        } else {
            QVERIFY(rec.strError.isEmpty());
            QCOMPARE(rec.strlRecords, QStringList{QStringLiteral("frmA;x;TLabel;t;")});
        }
    }

    void FillerAndLineEnds() {
        // Other filler bytes, and CR LF, lone CR and lone LF as line ends, read the same.
        const QStringList strlRecords{QStringLiteral("frmA;a;TLabel;1;"), QString(),
                                      QStringLiteral("frmA;b;TLabel;2;")};
        const TSpeakFileRec recA =
            Read(QStringLiteral("a.spk"), SpkBytes("4.0.0", strlRecords, "x"));
        const TSpeakFileRec recB =
            Read(QStringLiteral("b.spk"), SpkBytes("4.0.0", strlRecords, "y"));
        QCOMPARE(recA.strlRecords, recB.strlRecords);
        // 64 filler bytes come before a hand-written header, and the records are separated by a
        // lone CR, a lone LF and a CR LF. The whole is scrambled with the language key.
        QByteArray bytPlain(64, '\xA5');
        bytPlain += "###VESKA-SPK-HEADER###;1;A;B;4.0.0;1\rfrmA;a;TLabel;1;\nfrmA;b;TLabel;2;\r\n";
        const TSpeakFileRec recC =
            Read(QStringLiteral("c.spk"),
                 FileScrambler::ScrambleBytes(bytPlain, ScrambleKeys::LanguageFileKey()));
        QCOMPARE(recC.intResult, quint16(0));
        QCOMPARE(recC.strlRecords, (QStringList{QStringLiteral("frmA;a;TLabel;1;"),
                                                QStringLiteral("frmA;b;TLabel;2;")}));
    }

    // Every row must end with result 255, no error text and no header. When bolWrite is false
    // nothing is written, so the path points to no file.
    void Refused_data() {
        QTest::addColumn<QString>("strName");
        QTest::addColumn<QByteArray>("bytContent");
        QTest::addColumn<bool>("bolWrite");
        const QByteArray bytGood = SpkBytes("4.0.0", {QStringLiteral("frmA;a;TLabel;1;")});
        QByteArray bytPlain(64, 'f');
        bytPlain += "###VESKA-SPK-HEADER###;1;A;B;4.0.0;1\r\n";
        QTest::newRow("missing") << "none.spk" << QByteArray() << false;
        QTest::newRow("other extension") << "x.txt" << bytGood << true;
        QTest::newRow("no extension") << "spk" << bytGood << true;
        QTest::newRow("empty file") << "e.spk" << QByteArray() << true;
        // 40 bytes end before the header, which in the rows here only starts after the filler.
        QTest::newRow("shorter than the filler") << "s.spk" << bytGood.left(40) << true;
        QTest::newRow("not scrambled") << "p.spk" << bytPlain << true;
        QTest::newRow("other key")
            << "k.spk" << FileScrambler::ScrambleBytes(bytPlain, QByteArray("another key")) << true;
        QTest::newRow("path in the name") << "../x.spk" << bytGood << false;
    }
    void Refused() {
        QFETCH(QString, strName);
        QFETCH(QByteArray, bytContent);
        QFETCH(bool, bolWrite);
        const QString strPath = bolWrite ? Write(strName, bytContent) : m_dir.filePath(strName);
        const TSpeakFileRec rec = SpeakFile::ReadSpeakFile(strName, strPath, QStringLiteral("/L/"));
        // 255 without error text is a silent refusal, unlike the unreadable file below, which gets
        // a message.
        QCOMPARE(rec.intResult, quint16(255));
        QVERIFY(rec.strError.isEmpty());
        QVERIFY(!rec.bolHeaderOk);
    }

    void UpperCaseExtensionAndTruncation() {
        const QByteArray bytFile = SpkBytes("4.0.0", {QStringLiteral("frmA;a;TLabel;first;"),
                                                      QStringLiteral("frmA;b;TLabel;second;")});
        // An upper-case extension is accepted.
        QCOMPARE(Read(QStringLiteral("X.SPK"), bytFile).intResult, quint16(0));
        // Cut inside the last record: the file still loads, the cut record is incomplete.
        const TSpeakFileRec rec = Read(QStringLiteral("t.spk"), bytFile.left(bytFile.size() - 6));
        QCOMPARE(rec.intResult, quint16(0));
        QCOMPARE(rec.strlRecords.size(), 2);
        QCOMPARE(rec.strlRecords.at(1), QStringLiteral("frmA;b;TLabel;sec"));
    }

    void UnreadableFile() {
        const QString strPath = Write(QStringLiteral("u.spk"), SpkBytes("4.0.0", {}));
        // Leaves only the owner's write permission, so opening for reading should fail; a run
        // whose rights still allow reading is skipped.
        QFile::setPermissions(strPath, QFileDevice::WriteOwner);
        QFile probe(strPath);
        if (probe.open(QIODevice::ReadOnly)) {
            QSKIP("running with rights that read any file");
        }
        const TSpeakFileRec rec =
            SpeakFile::ReadSpeakFile(QStringLiteral("u.spk"), strPath, QStringLiteral("/L/"));
        // A file that exists but cannot be read is reported as destroyed, with its name and the
        // folder.
        QCOMPARE(rec.intResult, quint16(255));
        QCOMPARE(rec.strError, QStringLiteral("The SPEAK file \"u.spk\" is destroyed!\n\rPlease "
                                              "delete this file from \"/L/\" !"));
    }

    void LanguageTable() {
        TLanguageTable table;
        table.Replace({QStringLiteral("frmMain;b;TLabel;x;"),
                       QStringLiteral("frmMain2;a;TLabel;y;"),
                       QStringLiteral("FRMMAIN;B;TLABEL;X;"), QStringLiteral("frmMain;a;TLabel;z;"),
                       QStringLiteral("  "), QStringLiteral("frmmain;c;TLabel;w;")});
        // The record equal up to case is dropped, the blank line left out; a window's records
        // lie together although "frmMain2;" sorts before "frmMain;" as whole text.
        QCOMPARE(table.Records().size(), 4);
        // A window's records are sorted, a before b. Lookup by window name keeps case, so frmmain
        // is separate from frmMain.
        QCOMPARE(table.RecordsOf(QStringLiteral("frmMain")),
                 (QStringList{QStringLiteral("frmMain;a;TLabel;z;"),
                              QStringLiteral("frmMain;b;TLabel;x;")}));
        QCOMPARE(table.RecordsOf(QStringLiteral("frmmain")),
                 QStringList{QStringLiteral("frmmain;c;TLabel;w;")});
        QCOMPARE(table.RecordsOf(QStringLiteral("frmMain2")).size(), 1);
        QVERIFY(table.RecordsOf(QStringLiteral("frmNone")).isEmpty());
    }

    void Catalogue() {
        TPrgMsg prgMsg;
        // 165 entries with 165 distinct names, so no name appears twice, and each entry has a
        // non-empty default.
        QCOMPARE(TPrgMsg::Entries().size(), 165);
        QSet<QString> setNames;
        for (const TPrgMsgEntryInfo& rec : TPrgMsg::Entries()) {
            setNames.insert(QString::fromLatin1(rec.strName));
            QVERIFY2(!QString::fromUtf8(rec.strDefault).isEmpty(), rec.strName);
        }
        QCOMPARE(setNames.size(), 165);
        QCOMPARE(prgMsg.GetMsg(QStringLiteral("lblQueNoControllerFound")),
                 QStringLiteral("Keine Antwort vom Controller.\r\nSuche wiederholen ?"));
        // %cr% in the set text becomes CR LF.
        QVERIFY(prgMsg.SetText(QStringLiteral("lblWordFrom"), QStringLiteral("from%cr%")));
        QCOMPARE(prgMsg.GetMsg(QStringLiteral("lblWordFrom")), QStringLiteral("from\r\n"));
        // Setting an unknown name fails, and GetMsg then falls back to the given default, still
        // replacing %cr%.
        QVERIFY(!prgMsg.SetText(QStringLiteral("lblNoSuchEntry"), QStringLiteral("x")));
        QCOMPARE(prgMsg.GetMsg(QStringLiteral("lblNoSuchEntry"), QStringLiteral("a%cr%b")),
                 QStringLiteral("a\r\nb"));
        // Reset drops the texts that were set, so the default comes back.
        prgMsg.Reset();
        QCOMPARE(prgMsg.GetMsg(QStringLiteral("lblWordFrom")), QStringLiteral("von"));
    }
};

QTEST_GUILESS_MAIN(TestTSpeakFile)
#include "tst_TSpeakFile.moc"
