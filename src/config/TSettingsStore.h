#pragma once
// The per-user settings store: a tree of keys with named, typed values, kept in an INI file
// ($XDG_CONFIG_HOME/Veska/Veska4.0.ini). Key paths are those below the root
// "Software\Veska4.0" ("Programm\Setup" is the file's group "Programm/Setup"; the root's own
// values stand at the top level). Key and value names are found whatever their letter case;
// a write stores the spelling it is given and drops every other spelling of the same name, so
// the file never holds two. Values are text or 32-bit integers; a boolean is the integer 0 or
// 1, and any other non-zero integer reads as true. A value that cannot be read as the asked
// type (text for an integer, a number beyond 32 bits) reads as absent.
//
// The tree is held in memory: Reload() reads the file, the write functions change the memory,
// Sync() writes the whole file through a temporary file renamed over the old one.

#include <QHash>
#include <QString>

#include <map>
#include <optional>

class TSettingsStore {
public:
    // The store at DefaultPath().
    TSettingsStore();
    // The store in the given file (tests, other locations). Reads the file.
    explicit TSettingsStore(const QString& strIniPath);

    // $XDG_CONFIG_HOME/Veska/Veska4.0.ini (the generic configuration location).
    static QString DefaultPath();

    const QString& Path() const { return m_strPath; }
    // "Veska4.0.key" beside the settings file.
    QString KeyFilePath() const;

    // Reads the file again, dropping what is held in memory. A missing file is an empty tree.
    // False when the file exists but cannot be read or holds lines that are not understood
    // (the readable values are taken all the same).
    bool Reload();
    // Writes the tree to the file; false when it could not be written (the old file is then
    // left as it was).
    bool Sync();

    // strKey: "Programm\Setup" or "Programm/Setup"; "" is the root.
    bool Contains(const QString& strKey, const QString& strName) const;
    bool KeyExists(const QString& strKey) const;
    std::optional<QString> ReadText(const QString& strKey, const QString& strName) const;
    std::optional<qint32> ReadInt(const QString& strKey, const QString& strName) const;
    std::optional<bool> ReadBool(const QString& strKey, const QString& strName) const;

    void WriteText(const QString& strKey, const QString& strName, const QString& strValue);
    void WriteInt(const QString& strKey, const QString& strName, qint32 intValue);
    void WriteBool(const QString& strKey, const QString& strName, bool bolValue);
    void DeleteValue(const QString& strKey, const QString& strName);
    // Deletes the key with all its values and subkeys; "" empties the whole tree.
    void DeleteKey(const QString& strKey);

private:
    struct TValueRec {
        QString strGroup; // case-folded group path, "" for the root
        QString strName;  // the name as spelled
        QString strText;
        bool bolText = true;
    };

    static QStringList SplitKey(const QString& strKey);
    static QString Fold(const QString& strText);
    const TValueRec* Find(const QString& strKey, const QString& strName) const;
    void Write(const QString& strKey, const QString& strName, const QString& strText);
    QString SpelledGroup(const QString& strFoldedGroup) const;

    QString m_strPath;
    // By case-folded path "group/name".
    std::map<QString, TValueRec> m_mapValues;
    // Spelling of the last part of each case-folded group path ("programm/pr" -> "PR").
    QHash<QString, QString> m_hshGroupSpelling;
};
