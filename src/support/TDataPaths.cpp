/*
 * The writable data root is resolved once at construction, and the shipped folder is derived from
 * the program folder. Program-file lookups try the data root first and then the shipped folder,
 * matching each path part without regard to case, so a file in the data root overrides a shipped
 * one.
 */
#include "support/TDataPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

namespace {
// The option comes first, then VESKA_HOME, then the generic data location plus "/Veska". A
// relative result is made absolute against the current folder and cleaned.
QString ResolveRoot(const QString& strOption) {
    QString strRoot = strOption;
    if (strRoot.isEmpty()) {
        strRoot = qEnvironmentVariable("VESKA_HOME");
    }
    if (strRoot.isEmpty()) {
        strRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                  QStringLiteral("/Veska");
    }
    return QDir::cleanPath(QDir(strRoot).absolutePath());
}
} // namespace

// With the bin folder "/opt/veska/bin" the shipped folder is "/opt/veska/share/veska". The path is
// cleaned but not made absolute.
TDataPaths::TDataPaths(const QString& strDataRoot, const QString& strBinDir)
    : m_strDataRoot(ResolveRoot(strDataRoot)),
      m_strShippedDir(QDir::cleanPath(strBinDir + QStringLiteral("/../share/veska"))) {}

bool TDataPaths::EnsureDataRoot(QString* strError) const {
    // mkpath also succeeds for an existing folder, so the writability check is what rejects a
    // read-only root.
    if (QDir().mkpath(m_strDataRoot) && QFileInfo(m_strDataRoot).isWritable()) {
        return true;
    }
    if (strError != nullptr) {
        *strError = QStringLiteral("Cannot create the data folder \"%1\"").arg(m_strDataRoot);
    }
    return false;
}

const QStringList& TDataPaths::DataFolderNames() {
    static const QStringList lisNames{
        QStringLiteral("Sound"),          QStringLiteral("Setup"),  QStringLiteral("Fix"),
        QStringLiteral("Firmware"),       QStringLiteral("Backup"), QStringLiteral("Save"),
        QStringLiteral("Temp"),           QStringLiteral("CBook"),  QStringLiteral("LBook"),
        QStringLiteral("CBook/Pictures"), QStringLiteral("Speak"),  QStringLiteral("Channels")};
    return lisNames;
}

bool TDataPaths::EnsureDataFolders(QString* strError) const {
    QStringList lisFailed;
    // Every folder is tried even after a failure, so the message names all the folders that
    // failed.
    for (const QString& strName : DataFolderNames()) {
        if (!QDir().mkpath(m_strDataRoot + QLatin1Char('/') + strName)) {
            lisFailed << strName;
        }
    }
    if (!lisFailed.isEmpty() && strError != nullptr) {
        *strError = QStringLiteral("Cannot create the data folders %1 in \"%2\"")
                        .arg(lisFailed.join(QStringLiteral(", ")), m_strDataRoot);
    }
    return lisFailed.isEmpty();
}

QString TDataPaths::Folder(const QString& strName) const {
    // Folder("Setup") gives "<root>/Setup/"; nothing is created or checked.
    return m_strDataRoot + QLatin1Char('/') + strName + QLatin1Char('/');
}

QString TDataPaths::FindProgramFile(const QString& strRelative) const {
    QString strFound = FindCaseInsensitive(m_strDataRoot, strRelative);
    if (strFound.isEmpty()) {
        strFound = FindCaseInsensitive(m_strShippedDir, strRelative);
    }
    return strFound;
}

QString TDataPaths::FindCaseInsensitive(const QString& strBase, const QString& strRelative) {
    QString strPath = strBase;
    // Empty parts are dropped, so "Speak//x" or a leading "/" still resolves below strBase.
    const QStringList lisParts = strRelative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& strPart : lisParts) {
        if (strPart == QLatin1String("..") || strPart == QLatin1String(".")) {
            return {}; // only plain names below the base
        }
        const QString strExact = strPath + QLatin1Char('/') + strPart;
        // The exact name is tried first. Only when it is absent is the folder listed, and the
        // first listed entry that matches wins.
        if (QFileInfo::exists(strExact)) {
            strPath = strExact;
            continue;
        }
        const QStringList lisEntries =
            QDir(strPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const auto it = std::find_if(lisEntries.cbegin(), lisEntries.cend(), [&](const QString& e) {
            return e.compare(strPart, Qt::CaseInsensitive) == 0;
        });
        if (it == lisEntries.cend()) {
            return {};
        }
        strPath += QLatin1Char('/') + *it;
    }
    // An empty relative path gives an empty result, not the base folder itself.
    return lisParts.isEmpty() || !QFileInfo::exists(strPath) ? QString() : strPath;
}
