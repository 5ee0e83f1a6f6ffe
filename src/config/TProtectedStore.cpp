/*
 * Seals and opens byte strings with libsodium's authenticated secret-key box, reading the key from
 * the key file on every call. Protect reads the key and creates the file only when KeyState
 * reports it missing; it then writes a fresh nonce followed by the box. Unprotect splits that
 * layout again and fails on any change to it. The text variants wrap both with the prefix and
 * unpadded URL base64 used in the settings file. Key bytes live only in wiped TKeyBuffer locals,
 * and CreateKey never overwrites an existing key file.
 */
#include "config/TProtectedStore.h"

#include "config/ConfigLog.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ReadKey accepts a key file only if its size is exactly this many bytes.
constexpr std::size_t kKeyBytes = crypto_secretbox_KEYBYTES;
// Sealed data are nonce plus MAC plus cipher text, so a 12-byte plaintext seals to kOverhead + 12
// bytes; Unprotect rejects anything shorter than kOverhead.
constexpr qsizetype kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
constexpr auto kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// The function-local static runs sodium_init once, and its result is reused afterwards; a failure
// makes every Protect and Unprotect return nullopt.
bool sodiumReady() {
    static const bool bolReady = sodium_init() >= 0;
    return bolReady;
}

// A key buffer that is wiped when it goes out of scope.
struct TKeyBuffer {
    // The buffer is zeroed on construction so a failed read leaves no stale bytes; copying is
    // deleted so the key cannot end up in a copy that is never wiped.
    unsigned char bytKey[kKeyBytes];
    TKeyBuffer() { sodium_memzero(bytKey, sizeof bytKey); }
    ~TKeyBuffer() { sodium_memzero(bytKey, sizeof bytKey); }
    TKeyBuffer(const TKeyBuffer&) = delete;
    TKeyBuffer& operator=(const TKeyBuffer&) = delete;
};

// Loops over short writes and retries after EINTR; any other write error returns false.
bool writeAll(int intFd, const unsigned char* pData, std::size_t intSize) {
    while (intSize > 0) {
        const ssize_t intDone = ::write(intFd, pData, intSize);
        if (intDone < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        pData += intDone;
        intSize -= std::size_t(intDone);
    }
    return true;
}

// Fills the open file with the key; the mode is set here, whatever the process's umask.
bool fillKeyFile(int intFd, const unsigned char* pKey) {
    // Short-circuit order: the write is skipped if fchmod fails, and fsync only runs after a full
    // write. The descriptor is closed in every case, and a close error also counts as failure.
    const bool bolOk = ::fchmod(intFd, S_IRUSR | S_IWUSR) == 0 &&
                       writeAll(intFd, pKey, kKeyBytes) && ::fsync(intFd) == 0;
    return ::close(intFd) == 0 && bolOk;
}

} // namespace

TProtectedStore::TProtectedStore(const QString& strKeyFilePath)
    : m_strKeyFilePath(strKeyFilePath) {}

// lstat examines the path itself, so a dangling symlink counts as present and ends as Damaged
// rather than Missing; that keeps Protect from creating a key over it.
TProtectedStore::TKeyState TProtectedStore::KeyState() const {
    struct stat recStat {};
    if (::lstat(QFile::encodeName(m_strKeyFilePath).constData(), &recStat) != 0 &&
        errno == ENOENT) {
        return TKeyState::Missing;
    }
    TKeyBuffer bufKey;
    return ReadKey(bufKey.bytKey) ? TKeyState::Ready : TKeyState::Damaged;
}

// Requires a regular file of exactly kKeyBytes. It loops over partial reads, retries on EINTR, and
// treats EOF before the full key as failure.
bool TProtectedStore::ReadKey(unsigned char* pKey) const {
    const int intFd = ::open(QFile::encodeName(m_strKeyFilePath).constData(), O_RDONLY | O_CLOEXEC);
    if (intFd < 0) {
        return false;
    }
    struct stat recStat {};
    // For example, a file one byte too long fails here without any read.
    bool bolOk = ::fstat(intFd, &recStat) == 0 && S_ISREG(recStat.st_mode) &&
                 recStat.st_size == off_t(kKeyBytes);
    std::size_t intRead = 0;
    while (bolOk && intRead < kKeyBytes) {
        const ssize_t intDone = ::read(intFd, pKey + intRead, kKeyBytes - intRead);
        if (intDone < 0 && errno == EINTR) {
            continue;
        }
        if (intDone <= 0) {
            bolOk = false;
            break;
        }
        intRead += std::size_t(intDone);
    }
    ::close(intFd);
    // On failure the caller's buffer is zeroed, so a partial key is never left in it.
    if (!bolOk) {
        sodium_memzero(pKey, kKeyBytes);
    }
    return bolOk;
}

// Precondition: pKey has room for kKeyBytes. On success it holds the key that is actually on disk,
// which may be another instance's key.
bool TProtectedStore::CreateKey(unsigned char* pKey) {
    const QString strFolder = QFileInfo(m_strKeyFilePath).absolutePath();
    if (!QDir().mkpath(strFolder)) {
        return false;
    }
    randombytes_buf(pKey, kKeyBytes);
    const QByteArray bytPath = QFile::encodeName(m_strKeyFilePath);

    // The key is written to a temporary file and linked to its name: the name appears only
    // with the whole key in it, and link() never replaces an existing file.
    QByteArray bytTemp = bytPath + ".XXXXXX";
    // mkostemp fills in the XXXXXX of bytTemp and creates the file beside the key name, so the
    // later link stays on the same filesystem.
    const int intTempFd = ::mkostemp(bytTemp.data(), O_CLOEXEC);
    if (intTempFd >= 0) {
        const bool bolFilled = fillKeyFile(intTempFd, pKey);
        const int intLinked = bolFilled ? ::link(bytTemp.constData(), bytPath.constData()) : -1;
        // errno is saved before unlink can overwrite it. The temporary name is removed in every
        // case, so on success only the key name remains.
        const int intError = errno;
        ::unlink(bytTemp.constData());
        if (intLinked == 0) {
            return true;
        }
        if (bolFilled && intError == EEXIST) {
            // Made by another instance in the meantime: that key is the one to use.
            return ReadKey(pKey);
        }
        // If filling the file failed, give up. A failed mkostemp, or a link error other than
        // EEXIST, falls through to the direct exclusive create below.
        if (!bolFilled) {
            sodium_memzero(pKey, kKeyBytes);
            return false;
        }
    }
    // Folders without hard links: create the file itself, again never replacing one.
    const int intFd =
        ::open(bytPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (intFd < 0) {
        if (errno == EEXIST) {
            return ReadKey(pKey);
        }
        sodium_memzero(pKey, kKeyBytes);
        return false;
    }
    // Removing the partial file turns a later KeyState into Missing instead of Damaged, so the
    // next Protect can try again.
    if (!fillKeyFile(intFd, pKey)) {
        ::unlink(bytPath.constData());
        sodium_memzero(pKey, kKeyBytes);
        return false;
    }
    return true;
}

std::optional<QByteArray> TProtectedStore::Protect(const QByteArray& bytPlain) {
    if (!sodiumReady()) {
        return std::nullopt;
    }
    TKeyBuffer bufKey;
    if (!ReadKey(bufKey.bytKey)) {
        // A key file that exists but cannot be read is never replaced, because values sealed with
        // it would become unreadable.
        if (KeyState() != TKeyState::Missing) {
            qCWarning(lcConfig) << "key file is damaged, nothing can be protected:"
                                << m_strKeyFilePath;
            return std::nullopt;
        }
        if (!CreateKey(bufKey.bytKey)) {
            qCWarning(lcConfig) << "key file cannot be created:" << m_strKeyFilePath;
            return std::nullopt;
        }
    }
    QByteArray bytSealed(kOverhead + bytPlain.size(), Qt::Uninitialized);
    auto* pOut = reinterpret_cast<unsigned char*>(bytSealed.data());
    // A fresh random nonce is drawn for each call and stored in front of the box, where Unprotect
    // reads it back.
    randombytes_buf(pOut, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(pOut + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(bytPlain.constData()),
                          std::size_t(bytPlain.size()), pOut, bufKey.bytKey);
    return bytSealed;
}

std::optional<QByteArray> TProtectedStore::Unprotect(const QByteArray& bytSealed) const {
    if (!sodiumReady() || bytSealed.size() < kOverhead) {
        return std::nullopt;
    }
    TKeyBuffer bufKey;
    if (!ReadKey(bufKey.bytKey)) {
        return std::nullopt;
    }
    const auto* pIn = reinterpret_cast<const unsigned char*>(bytSealed.constData());
    // The plaintext length is the sealed size minus kOverhead. open_easy returns nonzero for a
    // wrong key or altered bytes, and then nothing is returned.
    QByteArray bytPlain(bytSealed.size() - kOverhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(bytPlain.data()), pIn + crypto_secretbox_NONCEBYTES,
            std::size_t(bytSealed.size()) - crypto_secretbox_NONCEBYTES, pIn, bufKey.bytKey) != 0) {
        return std::nullopt;
    }
    return bytPlain;
}

// Only checks the prefix; the rest is neither decoded nor validated.
bool TProtectedStore::IsProtectedText(const QString& strText) {
    return strText.startsWith(QLatin1String(kTextPrefix));
}

std::optional<QString> TProtectedStore::ProtectText(const QString& strPlain) {
    QByteArray bytPlain = strPlain.toUtf8();
    const std::optional<QByteArray> optSealed = Protect(bytPlain);
    // The UTF-8 copy of the secret is wiped whether or not sealing succeeded.
    sodium_memzero(bytPlain.data(), std::size_t(bytPlain.size()));
    if (!optSealed) {
        return std::nullopt;
    }
    return QLatin1String(kTextPrefix) + QString::fromLatin1(optSealed->toBase64(kBase64));
}

std::optional<QString> TProtectedStore::UnprotectText(const QString& strSealed) const {
    if (!IsProtectedText(strSealed)) {
        return std::nullopt;
    }
    // Decoding starts after the prefix and aborts on any character outside the alphabet, so a
    // damaged value is rejected instead of decoded partly.
    const QByteArray::FromBase64Result recDecoded =
        QByteArray::fromBase64Encoding(strSealed.mid(qsizetype(qstrlen(kTextPrefix))).toLatin1(),
                                       kBase64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!recDecoded) {
        return std::nullopt;
    }
    std::optional<QByteArray> optPlain = Unprotect(recDecoded.decoded);
    if (!optPlain) {
        return std::nullopt;
    }
    const QString strPlain = QString::fromUtf8(*optPlain);
    // The decrypted bytes are wiped once they have been converted into the returned string.
    sodium_memzero(optPlain->data(), std::size_t(optPlain->size()));
    return strPlain;
}
