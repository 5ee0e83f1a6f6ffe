/*
 * Keeps the settings tree in memory as one sorted map from case-folded "group/name" paths to
 * values, plus a hash giving the spelling of each group path part. Reload fills both from the INI
 * text parsed by TSettingsIniFormat; the read functions look values up by folded path; the write
 * and delete functions change only memory. Sync rebuilds the spelled paths, serializes them and
 * replaces the file through QSaveFile. Both constructors call Reload, and changes are lost unless
 * Sync runs afterwards.
 */
#include "config/TSettingsStore.h"

#include "config/TSettingsIniFormat.h"

#include "config/ConfigLog.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

// The category under which unreadable, malformed or unwritable settings files are reported.
Q_LOGGING_CATEGORY(lcConfig, "veska.config")

namespace {

const QLatin1String kKeyFileName("Veska4.0.key");

} // namespace

TSettingsStore::TSettingsStore() : TSettingsStore(DefaultPath()) {}

TSettingsStore::TSettingsStore(const QString& strIniPath) : m_strPath(strIniPath) {
    // The result is ignored: a missing file gives an empty tree, an unreadable one an empty tree
    // with a warning, and a malformed one every value that could be parsed.
    Reload();
}

QString TSettingsStore::DefaultPath() {
    // GenericConfigLocation is the user's configuration folder, ~/.config on Linux unless
    // XDG_CONFIG_HOME is set.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/Veska/Veska4.0.ini");
}

QString TSettingsStore::KeyFilePath() const {
    // The key file lives in the folder of the settings file, whatever path the store was given.
    return QFileInfo(m_strPath).absolutePath() + QLatin1Char('/') + kKeyFileName;
}

QStringList TSettingsStore::SplitKey(const QString& strKey) {
    QString strPath = strKey;
    strPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Empty parts are dropped, so "Programm\\Setup", "/Programm//Setup/" and "Programm/Setup" all
    // give [Programm, Setup], and "" gives an empty list, which marks the root.
    return strPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString TSettingsStore::Fold(const QString& strText) {
    // Full Unicode case folding, which is wider than the ASCII-only fold the schema uses for its
    // own names.
    return strText.toCaseFolded();
}

bool TSettingsStore::Reload() {
    // Cleared before the file is checked, so a missing or unreadable file never leaves values from
    // an earlier read.
    m_mapValues.clear();
    m_hshGroupSpelling.clear();
    const QFileInfo fiFile(m_strPath);
    if (!fiFile.exists()) {
        return true;
    }
    QFile file(m_strPath);
    if (fiFile.isDir() || !file.open(QIODevice::ReadOnly)) {
        qCWarning(lcConfig) << "settings file cannot be read:" << m_strPath;
        return false;
    }
    bool bolWellFormed = true;
    // bolWellFormed is only cleared by Parse, so a file whose lines are all understood keeps it
    // true.
    const QList<TIniValueRec> lisValues = TSettingsIniFormat::Parse(file.readAll(), &bolWellFormed);
    for (const TIniValueRec& recFile : lisValues) {
        QStringList strlParts = SplitKey(recFile.strPath);
        // A record whose path is empty or only separators has no name and is dropped.
        if (strlParts.isEmpty()) {
            continue;
        }
        const QString strName = strlParts.takeLast();
        // The first spelling of a group in the file becomes its spelling.
        for (qsizetype n = 1; n <= strlParts.size(); ++n) {
            const QString strPrefix = Fold(strlParts.mid(0, n).join(QLatin1Char('/')));
            if (!m_hshGroupSpelling.contains(strPrefix)) {
                m_hshGroupSpelling.insert(strPrefix, strlParts.at(n - 1));
            }
        }
        TValueRec recValue;
        recValue.strGroup = Fold(strlParts.join(QLatin1Char('/')));
        recValue.strName = strName;
        recValue.strText = recFile.strText;
        recValue.bolText = recFile.bolText;
        // A later line wins over an earlier one of the same name, whatever its case.
        const QString strPath = recValue.strGroup.isEmpty()
                                    ? Fold(strName)
                                    : recValue.strGroup + QLatin1Char('/') + Fold(strName);
        // Assigning replaces the whole record, so the later line's name spelling and text both
        // win.
        m_mapValues[strPath] = recValue;
    }
    if (!bolWellFormed) {
        qCWarning(lcConfig) << "settings file has lines that were skipped:" << m_strPath;
    }
    return bolWellFormed;
}

// Rebuilds the spelled path part by part; a prefix that has no recorded spelling keeps its folded
// form.
QString TSettingsStore::SpelledGroup(const QString& strFoldedGroup) const {
    if (strFoldedGroup.isEmpty()) {
        return QString();
    }
    const QStringList strlParts = strFoldedGroup.split(QLatin1Char('/'));
    QStringList strlSpelled;
    for (qsizetype n = 1; n <= strlParts.size(); ++n) {
        const QString strPrefix = strlParts.mid(0, n).join(QLatin1Char('/'));
        strlSpelled.append(m_hshGroupSpelling.value(strPrefix, strlParts.at(n - 1)));
    }
    return strlSpelled.join(QLatin1Char('/'));
}

bool TSettingsStore::Sync() {
    // Groups in order of their folded path, values in order of their folded name.
    std::map<QString, QList<const TValueRec*>> mapGroups;
    // The pointers stay valid because m_mapValues is not changed while Sync runs. As the map is
    // ordered by folded path, each group's list comes out in folded-name order, and the root group
    // "" sorts first.
    for (const auto& [strPath, recValue] : m_mapValues) {
        mapGroups[recValue.strGroup].append(&recValue);
    }
    QList<TIniValueRec> lisValues;
    for (const auto& [strGroup, lisGroupValues] : mapGroups) {
        const QString strSpelled = SpelledGroup(strGroup);
        for (const TValueRec* pValue : lisGroupValues) {
            TIniValueRec recFile;
            recFile.strPath = strSpelled.isEmpty()
                                  ? pValue->strName
                                  : strSpelled + QLatin1Char('/') + pValue->strName;
            recFile.strText = pValue->strText;
            recFile.bolText = pValue->bolText;
            lisValues.append(recFile);
        }
    }
    const QByteArray bytData = TSettingsIniFormat::Serialize(lisValues);

    const QString strFolder = QFileInfo(m_strPath).absolutePath();
    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(strFolder)) {
        qCWarning(lcConfig) << "settings folder cannot be created:" << strFolder;
        return false;
    }
    // QSaveFile writes a temporary file in the same folder and renames it over the old file
    // only when everything was written.
    QSaveFile file(m_strPath);
    // Without this fallback, a folder where no temporary file can be created makes the write fail
    // instead of overwriting the settings file in place.
    file.setDirectWriteFallback(false);
    // A short write counts as a failure, so commit is never reached with partial data.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytData) != bytData.size() ||
        !file.commit()) {
        qCWarning(lcConfig) << "settings file cannot be written:" << m_strPath
                            << file.errorString();
        // Drops the temporary file, leaving the old settings file as it was.
        file.cancelWriting();
        return false;
    }
    return true;
}

const TSettingsStore::TValueRec* TSettingsStore::Find(const QString& strKey,
                                                      const QString& strName) const {
    // Key and name are joined before splitting, so a root key "" gives just the name, and a slash
    // inside strName reaches a deeper group.
    QStringList strlParts = SplitKey(strKey + QLatin1Char('/') + strName);
    if (strlParts.isEmpty()) {
        return nullptr;
    }
    const auto it = m_mapValues.find(Fold(strlParts.join(QLatin1Char('/'))));
    return it == m_mapValues.end() ? nullptr : &it->second;
}

bool TSettingsStore::Contains(const QString& strKey, const QString& strName) const {
    return Find(strKey, strName) != nullptr;
}

// Only values are stored, so a key exists only when it or one of its subkeys holds a value; the
// root exists when any value does.
bool TSettingsStore::KeyExists(const QString& strKey) const {
    const QString strGroup = Fold(SplitKey(strKey).join(QLatin1Char('/')));
    if (strGroup.isEmpty()) {
        return !m_mapValues.empty();
    }
    const QString strPrefix = strGroup + QLatin1Char('/');
    // The map is sorted, so the first path not less than "group/" is the only one that needs
    // testing. The trailing slash keeps "programm/pr" from matching "programm/prx/...".
    const auto it = m_mapValues.lower_bound(strPrefix);
    return it != m_mapValues.end() && it->first.startsWith(strPrefix);
}

std::optional<QString> TSettingsStore::ReadText(const QString& strKey,
                                                const QString& strName) const {
    const TValueRec* pValue = Find(strKey, strName);
    // A record that the parser marked as not text reads as absent for every typed read, since
    // ReadInt and ReadBool both go through this function.
    if (!pValue || !pValue->bolText) {
        return std::nullopt;
    }
    return pValue->strText;
}

std::optional<qint32> TSettingsStore::ReadInt(const QString& strKey, const QString& strName) const {
    const std::optional<QString> optText = ReadText(strKey, strName);
    if (!optText) {
        return std::nullopt;
    }
    bool bolOk = false;
    // Surrounding spaces are allowed, so " 42 " gives 42; "3000000000" does not fit an int, so
    // bolOk is false and the value reads as absent.
    const int intValue = optText->trimmed().toInt(&bolOk, 10);
    if (!bolOk) {
        return std::nullopt;
    }
    return qint32(intValue);
}

std::optional<bool> TSettingsStore::ReadBool(const QString& strKey, const QString& strName) const {
    // The integer form is tried first, so "2" reads as true and "0" as false.
    if (const std::optional<qint32> optInt = ReadInt(strKey, strName)) {
        return *optInt != 0;
    }
    // The form a boolean takes when written by other tools.
    const std::optional<QString> optText = ReadText(strKey, strName);
    if (optText) {
        const QString strText = optText->trimmed();
        // Matched ignoring case and spaces, so "TRUE" and " false " are also taken.
        if (strText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (strText.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return std::nullopt;
}

// Unlike Reload, which keeps the first spelling of a group it meets, a write overwrites every
// prefix spelling, so the latest write decides how its groups are spelled in the file.
void TSettingsStore::Write(const QString& strKey, const QString& strName, const QString& strText) {
    QStringList strlParts = SplitKey(strKey + QLatin1Char('/') + strName);
    if (strlParts.isEmpty()) {
        return;
    }
    TValueRec recValue;
    recValue.strName = strlParts.takeLast();
    for (qsizetype n = 1; n <= strlParts.size(); ++n) {
        m_hshGroupSpelling.insert(Fold(strlParts.mid(0, n).join(QLatin1Char('/'))),
                                  strlParts.at(n - 1));
    }
    recValue.strGroup = Fold(strlParts.join(QLatin1Char('/')));
    // bolText keeps its default true, so every written value is text and integers are stored as
    // their decimal digits.
    recValue.strText = strText;
    const QString strPath = recValue.strGroup.isEmpty()
                                ? Fold(recValue.strName)
                                : recValue.strGroup + QLatin1Char('/') + Fold(recValue.strName);
    m_mapValues[strPath] = recValue;
}

void TSettingsStore::WriteText(const QString& strKey, const QString& strName,
                               const QString& strValue) {
    Write(strKey, strName, strValue);
}

void TSettingsStore::WriteInt(const QString& strKey, const QString& strName, qint32 intValue) {
    Write(strKey, strName, QString::number(intValue));
}

void TSettingsStore::WriteBool(const QString& strKey, const QString& strName, bool bolValue) {
    // Written as "1" or "0", which ReadInt and ReadBool read back as the integer and the boolean.
    Write(strKey, strName, bolValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void TSettingsStore::DeleteValue(const QString& strKey, const QString& strName) {
    const QStringList strlParts = SplitKey(strKey + QLatin1Char('/') + strName);
    if (!strlParts.isEmpty()) {
        // Erasing a path that is not present does nothing, and group spellings are kept.
        m_mapValues.erase(Fold(strlParts.join(QLatin1Char('/'))));
    }
}

void TSettingsStore::DeleteKey(const QString& strKey) {
    const QString strGroup = Fold(SplitKey(strKey).join(QLatin1Char('/')));
    // Only emptying the root also forgets group spellings; deleting a subkey keeps its spellings
    // for later writes.
    if (strGroup.isEmpty()) {
        m_mapValues.clear();
        m_hshGroupSpelling.clear();
        return;
    }
    const QString strPrefix = strGroup + QLatin1Char('/');
    for (auto it = m_mapValues.begin(); it != m_mapValues.end();) {
        // The group is matched exactly or by "group/" with its trailing slash, so a sibling such
        // as "programm/prx" is kept. erase returns the next iterator, which keeps the loop valid.
        if (it->second.strGroup == strGroup || it->second.strGroup.startsWith(strPrefix)) {
            it = m_mapValues.erase(it);
        } else {
            ++it;
        }
    }
}
