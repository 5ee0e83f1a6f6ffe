/*
 * Loads language files and applies their records to the program's windows, matching each record by
 * window name (objectName), component name and class. A full load replaces the language table and
 * raises a generation number. It then applies every record, routing records of the catalogue
 * window to the message catalogue, and stamps each top-level window with the new generation. The
 * application-wide event filter later translates any named window that is polished with an older
 * stamp. Records that cannot be applied are collected, logged and announced in a box.
 */
#include "support/ui/TfrmSpeak.h"

#include "support/CsvCtrl.h"
#include "support/SafeFormat.h"
#include "support/TDataPaths.h"
#include "support/TPrgMsg.h"
#include "support/TSpeakFile.h"
#include "support/ui/SpeakApply.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSet>
#include <QWidget>

Q_DECLARE_LOGGING_CATEGORY(lcSpeak)

namespace {

// Dynamic property holding the m_intGeneration a window was last translated with; eventFilter
// compares it to decide whether the window still needs its records.
constexpr char kGenerationProperty[] = "intSpkGeneration";

// Searches only top-level widgets, and several windows may share one name; an empty name matches
// nothing, so unnamed windows never take records.
QList<QWidget*> WindowsNamed(const QString& strName) {
    QList<QWidget*> lisWindows;
    if (strName.isEmpty()) {
        return lisWindows;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == strName) {
            lisWindows << w;
        }
    }
    return lisWindows;
}

// The folder a language file name is looked up in first, for the texts of the error boxes.
QString FolderOf(const QString& strPath) {
    // Absolute folder with native separators and a trailing separator, e.g. "/a/b/x.spk" gives
    // "/a/b/" on Unix.
    return QDir::toNativeSeparators(QFileInfo(strPath).absolutePath()) + QDir::separator();
}

} // namespace

const QString& TfrmSpeak::FolderName() {
    // Function-local static, built on first call, so the returned reference stays valid for the
    // program's life.
    static const QString strName = QStringLiteral("Speak");
    return strName;
}

const QString& TfrmSpeak::PublisherName() {
    static const QString strName = QStringLiteral("Veska Team");
    return strName;
}

TfrmSpeak::TfrmSpeak(const TDataPaths& paths, TPrgMsg& prgMsg, QObject* parent)
    : QObject(parent), m_paths(paths), m_prgMsg(prgMsg) {
    setObjectName(QStringLiteral("frmSpeak"));
    // Installed on the application, so every object's events pass through eventFilter until the
    // destructor removes it.
    qApp->installEventFilter(this);
}

TfrmSpeak::~TfrmSpeak() {
    qApp->removeEventFilter(this);
}

quint16 TfrmSpeak::LoadSpeakFile(const QString& strSpkFileName, bool bolChkOnly) {
    // Only a name without any slash or backslash is looked up in the program's language folder; a
    // path leaves strPath empty and the configured folder is used for the error texts.
    const bool bolPlainName =
        !strSpkFileName.contains(QLatin1Char('/')) && !strSpkFileName.contains(QLatin1Char('\\'));
    const QString strPath =
        bolPlainName ? m_paths.FindProgramFile(FolderName() + QLatin1Char('/') + strSpkFileName)
                     : QString();
    const QString strFolder = strPath.isEmpty() ? m_paths.Folder(FolderName()) : FolderOf(strPath);
    const TSpeakFileRec recFile = SpeakFile::ReadSpeakFile(strSpkFileName, strPath, strFolder);
    // Author and version are taken whenever the header is valid, even if the result is nonzero.
    if (!bolChkOnly && recFile.bolHeaderOk) {
        m_strSpkAutor = recFile.strSpkAutor;
        m_strSpkVer = recFile.strSpkVer;
    }
    if (!recFile.strError.isEmpty()) {
        ShowErrorBox(recFile.strError);
    }
    qCInfo(lcSpeak) << "language file" << strSpkFileName << "result" << recFile.intResult
                    << (bolChkOnly ? "(check only)" : "");
    // A check or a failed load returns before the table is touched, so the current language stays
    // in force.
    if (bolChkOnly || recFile.intResult != 0) {
        return recFile.intResult;
    }
    m_table.Replace(recFile.strlRecords);
    // Raised before applying, so windows marked below carry the new number and eventFilter does
    // not translate them again.
    ++m_intGeneration;
    // Records of windows that do not exist yet return false silently; those windows are translated
    // when created or polished.
    for (const QString& strRecord : m_table.Records()) {
        ApplyLanguageRecord(strRecord);
    }
    // Every top-level window is stamped, including windows that had no records.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        MarkTranslated(w);
    }
    Q_EMIT MenusTranslated();
    SetAllFixedPrgMsg();
    return recFile.intResult;
}

QStringList TfrmSpeak::ListSpeakFiles() {
    QStringList strlNames;
    QSet<QString> setSeen;
    // The data root is searched before the shipped folder; names are compared case-insensitively,
    // so a file in the data root hides one of the same name in the shipped folder.
    for (const QString& strBase : {m_paths.DataRoot(), m_paths.ShippedDir()}) {
        const QString strFolder = TDataPaths::FindCaseInsensitive(strBase, FolderName());
        if (strFolder.isEmpty()) {
            continue;
        }
        const QStringList strlFiles = QDir(strFolder).entryList(
            {QStringLiteral("*.spk"), QStringLiteral("*.SPK")}, QDir::Files, QDir::Name);
        for (const QString& strFile : strlFiles) {
            if (setSeen.contains(strFile.toLower())) {
                continue;
            }
            setSeen.insert(strFile.toLower());
            // A check-only load per candidate, which can still show error boxes for unusable
            // files.
            if (LoadSpeakFile(strFile, true) == 0) {
                strlNames << strFile;
            }
        }
    }
    return strlNames;
}

void TfrmSpeak::TranslateFormular(const QString& strFormName) {
    const QStringList strlRecords = m_table.RecordsOf(strFormName);
    const QList<QWidget*> lisWindows = WindowsNamed(strFormName);
    for (QWidget* w : lisWindows) {
        for (const QString& strRecord : strlRecords) {
            const QStringList strlFields = CsvCtrl::GetFields(strRecord);
            if (!ApplyRecordTo(w, strlFields)) {
                NotTranslatedRecord(strlFields.value(0), strlFields.value(1));
            }
        }
        // Stamping prevents eventFilter from applying the same records again at the window's first
        // polish.
        MarkTranslated(w);
    }
    // Catalogue records have no window to apply to; ApplyLanguageRecord routes them to the
    // catalogue.
    if (strFormName == TPrgMsg::WindowName()) {
        for (const QString& strRecord : strlRecords) {
            ApplyLanguageRecord(strRecord);
        }
    }
    Q_EMIT MenusTranslated();
}

void TfrmSpeak::ApplyTo(QWidget* pWindow) {
    if (pWindow == nullptr) {
        return;
    }
    for (const QString& strRecord : m_table.RecordsOf(pWindow->objectName())) {
        const QStringList strlFields = CsvCtrl::GetFields(strRecord);
        if (!ApplyRecordTo(pWindow, strlFields)) {
            NotTranslatedRecord(strlFields.value(0), strlFields.value(1));
        }
    }
    MarkTranslated(pWindow);
}

bool TfrmSpeak::ApplyLanguageRecord(const QString& strRecord) {
    const QStringList strlFields = CsvCtrl::GetFields(strRecord);
    const QString strWindow = strlFields.value(0);
    // Catalogue records never go to windows, even if a widget carries that name.
    if (strWindow == TPrgMsg::WindowName()) {
        if (ApplyToCatalogue(strlFields)) {
            return true;
        }
        NotTranslatedRecord(strWindow, strlFields.value(1));
        return false;
    }
    const QList<QWidget*> lisWindows = WindowsNamed(strWindow);
    if (lisWindows.isEmpty()) {
        return false; // that window translates itself when it is created
    }
    bool bolApplied = true;
    for (QWidget* w : lisWindows) {
        // ApplyRecordTo is evaluated first so every window gets the record even after an earlier
        // failure; one failure makes the result false, and the record is reported once, not per
        // window.
        bolApplied = ApplyRecordTo(w, strlFields) && bolApplied;
    }
    if (!bolApplied) {
        NotTranslatedRecord(strWindow, strlFields.value(1));
    }
    return bolApplied;
}

bool TfrmSpeak::ApplyRecordTo(QWidget* pWindow, const QStringList& strlFields) {
    const TLanguageRecordRec recRecord = TLanguageRecordRec::FromFields(strlFields);
    // A caption record always counts as applied.
    if (recRecord.strClass == QLatin1String("TFORM")) {
        // A window that decorates its caption (program name, file name) takes it as its own.
        if (pWindow->metaObject()->indexOfMethod("SetFormCaption(QString)") >= 0) {
            QMetaObject::invokeMethod(pWindow, "SetFormCaption", Q_ARG(QString, recRecord.strText));
        } else {
            pWindow->setWindowTitle(recRecord.strText);
        }
        return true;
    }
    QObject* pComponent = SpeakApply::FindComponent(pWindow, recRecord.strComponent);
    return SpeakApply::ApplyToComponent(pComponent, recRecord);
}

bool TfrmSpeak::ApplyToCatalogue(const QStringList& strlFields) {
    const TLanguageRecordRec recRecord = TLanguageRecordRec::FromFields(strlFields);
    if (recRecord.strClass == QLatin1String("TFORM")) {
        return true; // the catalogue window is never shown
    }
    // Only TLABEL records naming an existing catalogue entry are accepted; anything else is
    // reported as not translated.
    if (recRecord.strClass != QLatin1String("TLABEL") ||
        !m_prgMsg.HasEntry(recRecord.strComponent)) {
        return false;
    }
    // The stored text keeps "%cr%": GetMsg converts it when the message is shown.
    if (!strlFields.value(3).isEmpty()) {
        // The raw field 3 is stored rather than strText, which already has "%cr%" turned into CR
        // LF. An empty text keeps the old entry yet still counts as applied.
        m_prgMsg.SetText(recRecord.strComponent, strlFields.value(3));
    }
    return true;
}

void TfrmSpeak::SetAllFixedPrgMsg() {
    const QString strVeska = QStringLiteral("Veska - ");
    // Applies the caption to every window of that name, using SetBaseCaption where the window
    // offers it.
    const auto fnCaption = [](const QString& strWindow, const QString& strCaption) {
        for (QWidget* w : WindowsNamed(strWindow)) {
            // A window that adds to its caption (a file name, a mark) takes it as its base.
            if (w->metaObject()->indexOfMethod("SetBaseCaption(QString)") >= 0) {
                QMetaObject::invokeMethod(w, "SetBaseCaption", Q_ARG(QString, strCaption));
            } else {
                w->setWindowTitle(strCaption);
            }
        }
    };
    // VESKA_VERSION is pasted into the literal at compile time; the catalogue word and the
    // publisher follow, each after a space.
    fnCaption(QStringLiteral("frmMain"), QStringLiteral("Veska " VESKA_VERSION " ") +
                                             m_prgMsg.GetMsg(QStringLiteral("lblWordFrom")) +
                                             QLatin1Char(' ') + PublisherName());
    QApplication::setApplicationDisplayName(m_prgMsg.GetMsg(QStringLiteral("lblMainTitle")));
    // Most captions are "Veska - " plus a catalogue text, e.g. "Veska - " followed by the text of
    // lblCapAudio.
    fnCaption(QStringLiteral("frmAudio"),
              strVeska + m_prgMsg.GetMsg(QStringLiteral("lblCapAudio")));
    fnCaption(QStringLiteral("frmAutoCq"),
              strVeska + m_prgMsg.GetMsg(QStringLiteral("lblCapAutoCq")));
    fnCaption(QStringLiteral("frmCaptureConfirm"),
              m_prgMsg.GetMsg(QStringLiteral("lblWordWarning")));
    fnCaption(QStringLiteral("frmInfo"), strVeska + m_prgMsg.GetMsg(QStringLiteral("lblCapInfo")));
    fnCaption(QStringLiteral("frmSetup"),
              strVeska + m_prgMsg.GetMsg(QStringLiteral("lblCapSetup")));
}

void TfrmSpeak::MarkTranslated(QWidget* pWindow) {
    pWindow->setProperty(kGenerationProperty, m_intGeneration);
}

void TfrmSpeak::NotTranslatedRecord(const QString& strWindow, const QString& strComponent) {
    // The list keeps duplicates and grows until ClearNotTranslated is called.
    m_strlNotTranslated << strWindow + QLatin1Char(':') + strComponent;
    qCWarning(lcSpeak) << "record not translated:" << strWindow << strComponent;
    // The two %s placeholders are filled in order with window and component; one box appears per
    // failed record.
    ShowNotTranslatedBox(
        SafeFormat::Format(QString::fromUtf8("Informationen von \"%s:%s\" NICHT übersetzt!"),
                           {strWindow, strComponent}));
}

bool TfrmSpeak::eventFilter(QObject* pWatched, QEvent* event) {
    // A window polished for the first time since the last load, and not translated by its
    // creator, takes its records now.
    if (event->type() == QEvent::Polish && pWatched->isWidgetType() && !m_table.IsEmpty()) {
        auto* w = static_cast<QWidget*>(pWatched);
        // Only named top-level windows whose stamp differs from the current generation are
        // translated; ApplyTo stamps them, so later polishes skip them.
        if (w->isWindow() && !w->objectName().isEmpty() &&
            w->property(kGenerationProperty).toInt() != m_intGeneration) {
            ApplyTo(w);
        }
    }
    // The event is always passed on; the filter only observes and never consumes it.
    return QObject::eventFilter(pWatched, event);
}

void TfrmSpeak::ShowErrorBox(const QString& strText) {
    // Without a parent the box has no owner window; subclasses override this to collect the text
    // instead.
    QMessageBox::critical(
        nullptr, m_prgMsg.GetMsg(QStringLiteral("lblCapError"), QStringLiteral("Fehler")), strText);
}

void TfrmSpeak::ShowNotTranslatedBox(const QString& strText) {
    QMessageBox::information(nullptr, QStringLiteral("Veska"), strText);
}
