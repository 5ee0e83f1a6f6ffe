#pragma once
// Where the program's files live: the data root for everything the operator's program writes,
// and the shipped data folder (<bin>/../share/veska) for read-only files that come with the
// program. A shipped file can be overridden by a file of the same name in the data root.

#include <QString>
#include <QStringList>

class TDataPaths {
public:
    // strDataRoot: the --data option; empty means VESKA_HOME, else $XDG_DATA_HOME/Veska.
    // strBinDir: the folder of the running program (for the shipped data folder).
    TDataPaths(const QString& strDataRoot, const QString& strBinDir);

    const QString& DataRoot() const { return m_strDataRoot; }
    const QString& ShippedDir() const { return m_strShippedDir; }

    // Creates the data root with any missing parents; false and a reason when that fails.
    bool EnsureDataRoot(QString* strError = nullptr) const;
    // Creates the data folders below the root ("Sound", "Setup", "Fix", "Firmware", "Backup",
    // "Save", "Temp", "CBook", "LBook", "CBook/Pictures", "Speak", "Channels"); false and the
    // folders that could not be made when any fails.
    bool EnsureDataFolders(QString* strError = nullptr) const;
    static const QStringList& DataFolderNames();
    // A data folder below the root ("Setup", "CBook/Pictures"), with a trailing "/".
    QString Folder(const QString& strName) const;
    // A read-only program file (a relative path such as "Speak/english.spk"), looked up first
    // in the data root and then in the shipped folder, each path part matched without regard
    // to letter case. Empty when the file exists in neither place.
    QString FindProgramFile(const QString& strRelative) const;

    // The path of strRelative below strBase, matching each part without regard to letter case;
    // empty when a part is missing.
    static QString FindCaseInsensitive(const QString& strBase, const QString& strRelative);

private:
    QString m_strDataRoot;
    QString m_strShippedDir;
};
