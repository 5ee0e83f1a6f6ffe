/*
 * Checks that TProtectedStore seals text and byte strings with a key kept in a file at the given
 * path, and reads them back only with that key. The first protecting call creates the key file,
 * and KeyState then moves from Missing to Ready. Sealed text is the 10-character prefix
 * "protected:" followed by URL-safe base64. Damaged sealed text or a damaged key file reads as
 * std::nullopt, and a damaged key file is left as it is. Each test works in its own QTemporaryDir,
 * so no key file exists until a test makes one.
 */
#include "config/TProtectedStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Gives an empty array when the file cannot be opened.
QByteArray readFile(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open is recorded through QVERIFY, which returns only from this helper.
void writeFile(const QString& strPath, const QByteArray& bytData) {
    QFile file(strPath);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytData);
}

} // namespace

class TstProtectedStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The key file is made on first use with mode 0600 whatever the umask, and the protected
    // text holds nothing of the plain text.
    void protectsWithANewPrivateKey() {
        QTemporaryDir tmp;
        const QString strKeyPath = tmp.path() + "/Veska/Veska4.0.key";
        TProtectedStore store(strKeyPath);
        QCOMPARE(store.KeyState(), TProtectedStore::TKeyState::Missing);
        QCOMPARE(store.UnprotectText("protected:AAAA"), std::nullopt);

        // Clearing the umask shows that the store sets mode 0600 itself. The old mask is restored
        // at once so that later files made by the process get normal permissions.
        const mode_t intOldMask = ::umask(0);
        const std::optional<QString> optSealed = store.ProtectText("12345");
        ::umask(intOldMask);
        QVERIFY(optSealed);
        QCOMPARE(store.KeyState(), TProtectedStore::TKeyState::Ready);
        struct stat recStat {};
        QCOMPARE(::stat(QFile::encodeName(strKeyPath).constData(), &recStat), 0);
        // Masking with 07777 drops the file-type bits and keeps the permission and special bits.
        QCOMPARE(recStat.st_mode & 07777, mode_t(0600));
        QCOMPARE(recStat.st_size, off_t(32));

        QVERIFY(TProtectedStore::IsProtectedText(*optSealed));
        QVERIFY(!optSealed->contains("12345"));
        // Skips the 10-character prefix and decodes the URL-safe base64, so the check also covers
        // the decoded bytes and not just their encoded form.
        QVERIFY(
            !QByteArray::fromBase64(optSealed->mid(10).toLatin1(), QByteArray::Base64UrlEncoding)
                 .contains("12345"));
        // A second protection of the same text differs (fresh nonce), both read back, also
        // through another instance on the same key file.
        const std::optional<QString> optAgain = store.ProtectText("12345");
        QVERIFY(optAgain && *optAgain != *optSealed);
        // A second instance on the same key file reads both texts, so the key file and the sealed
        // text are all it needs.
        TProtectedStore other(strKeyPath);
        QCOMPARE(other.UnprotectText(*optSealed), QString("12345"));
        QCOMPARE(other.UnprotectText(*optAgain), QString("12345"));

        // Byte strings of any content, the empty one included.
        const QByteArray bytList("CALL1 secret\r\nCALL2 \x00\xff", 22);
        QCOMPARE(other.Unprotect(*store.Protect(bytList)), bytList);
        QCOMPARE(other.Unprotect(*store.Protect(QByteArray())), QByteArray());
    }

    void damagedDataReadAsNothing_data() {
        QTest::addColumn<QString>("strChange");
        QTest::newRow("flipped character") << "flip";
        QTest::newRow("cut short") << "cut";
        QTest::newRow("not base64") << "garbage";
        QTest::newRow("no prefix") << "prefix";
        QTest::newRow("other key") << "otherkey";
    }
    // Each row breaks the sealed text in one way. The character three from the end swaps between A
    // and B so that it always changes; the other rows cut four characters, use a body that is not
    // base64, remove the prefix, or seal with a second key file in the same folder.
    void damagedDataReadAsNothing() {
        QFETCH(QString, strChange);
        QTemporaryDir tmp;
        TProtectedStore store(tmp.path() + "/Veska4.0.key");
        QString strSealed = *store.ProtectText("4711");
        if (strChange == "flip") {
            const qsizetype intAt = strSealed.size() - 3;
            strSealed[intAt] = strSealed[intAt] == QLatin1Char('A') ? 'B' : 'A';
        } else if (strChange == "cut") {
            strSealed.chop(4);
        } else if (strChange == "garbage") {
            strSealed = "protected:%%%%";
        } else if (strChange == "prefix") {
            strSealed = strSealed.mid(10);
        } else {
            TProtectedStore otherStore(tmp.path() + "/other.key");
            strSealed = *otherStore.ProtectText("4711");
        }
        QCOMPARE(store.UnprotectText(strSealed), std::nullopt);
        // Ten arbitrary bytes also read as nothing.
        QCOMPARE(store.Unprotect(QByteArray(10, 'x')), std::nullopt);
    }

    // A damaged key file is never replaced: nothing can be protected or read, and the file
    // stays as it was.
    void damagedKeyFileIsKept_data() {
        QTest::addColumn<QByteArray>("bytKeyFile");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray(31, 'k');
        QTest::newRow("long") << QByteArray(33, 'k');
    }
    // The same instance that made a valid key reports Damaged once the file holds 0, 31 or 33
    // bytes. So the state follows the file on disk, and none of these lengths counts as a key.
    void damagedKeyFileIsKept() {
        QFETCH(QByteArray, bytKeyFile);
        QTemporaryDir tmp;
        const QString strKeyPath = tmp.path() + "/Veska4.0.key";
        TProtectedStore store(strKeyPath);
        const QString strSealed = *store.ProtectText("4711");
        writeFile(strKeyPath, bytKeyFile);
        QCOMPARE(store.KeyState(), TProtectedStore::TKeyState::Damaged);
        QCOMPARE(store.UnprotectText(strSealed), std::nullopt);
        QCOMPARE(store.ProtectText("4711"), std::nullopt);
        QCOMPARE(readFile(strKeyPath), bytKeyFile);

        // A folder in the key file's place is damage as well.
        const QString strFolderKey = tmp.path() + "/folder.key";
        QVERIFY(QDir().mkpath(strFolderKey));
        TProtectedStore folderStore(strFolderKey);
        QCOMPARE(folderStore.KeyState(), TProtectedStore::TKeyState::Damaged);
        QCOMPARE(folderStore.Protect("x"), std::nullopt);
        QVERIFY(QFileInfo(strFolderKey).isDir());
    }
};

QTEST_GUILESS_MAIN(TstProtectedStore)
#include "tst_TProtectedStore.moc"
