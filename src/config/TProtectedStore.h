#pragma once
// Protection of per-user secrets (the APRS-IS passcode, the packet-radio password list):
// authenticated secret-key encryption with a random key of the user, kept in its own file
// (mode 0600) beside the settings file. The key file is made on the first protection when none
// exists; an existing one is never replaced, because every value protected with it would be
// lost. When it is damaged or unreadable, nothing can be protected or unprotected.

#include <QByteArray>
#include <QString>

#include <optional>

class TProtectedStore {
public:
    enum class TKeyState {
        Missing, // no key file yet; the next protection makes one
        Ready,   // a key file of the right size could be read
        Damaged, // a key file exists but cannot be read or has the wrong size
    };

    explicit TProtectedStore(const QString& strKeyFilePath);

    const QString& KeyFilePath() const { return m_strKeyFilePath; }
    TKeyState KeyState() const;

    // Nonce and cipher text of the data; empty when there is no usable key and none could be
    // made.
    std::optional<QByteArray> Protect(const QByteArray& bytPlain);
    // The data again; empty when the key is missing or damaged or the sealed data were altered.
    std::optional<QByteArray> Unprotect(const QByteArray& bytSealed) const;

    // The text form used in the settings file: kTextPrefix followed by the sealed data in
    // base64 (URL alphabet, no padding).
    std::optional<QString> ProtectText(const QString& strPlain);
    std::optional<QString> UnprotectText(const QString& strSealed) const;
    static bool IsProtectedText(const QString& strText);

    static constexpr const char* kTextPrefix = "protected:";

private:
    bool ReadKey(unsigned char* pKey) const;
    bool CreateKey(unsigned char* pKey);

    QString m_strKeyFilePath;
};
