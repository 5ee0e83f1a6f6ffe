#pragma once
// Reading and writing the settings file in the INI dialect of QSettings: "[Group/Sub]" sections
// ("[General]" for the top level), keys escaped with %XX/%UXXXX, values with C-style escapes,
// double quotes where a value holds ";", ",", "=" or outer blanks, and a leading "@" doubled.
// What QSettings writes is read the same way, and what is written here QSettings reads back.
// Typed values ("@Variant(...)", "@Size(...)") are never decoded: they are kept as they are.

#include <QByteArray>
#include <QList>
#include <QString>

// One value of the settings file.
struct TIniValueRec {
    QString strPath;     // "Programm/Setup/COM-Port"; a top-level value has no "/"
    QString strText;     // the value as text; for a typed value its stored form
    bool bolText = true; // false for a typed value, written back unchanged
};

class TSettingsIniFormat {
public:
    // Every value of the data, in file order. Lines that are not understood are skipped and
    // make bolWellFormed false; what can be read is still returned.
    static QList<TIniValueRec> Parse(const QByteArray& bytData, bool* bolWellFormed = nullptr);
    // The file text for the values: one section per group, in the order given.
    static QByteArray Serialize(const QList<TIniValueRec>& lisValues);

    // The text of one value as it stands after "=" (exposed for tests of the escaping).
    static QByteArray EscapeValue(const QString& strText, bool bolText = true);
    static QString UnescapeValue(const QByteArray& bytValue, bool* bolText = nullptr);
};
