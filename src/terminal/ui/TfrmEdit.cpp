/*
 * Runs a plain-text editor window for the operator's files. Text comes in through StrToEdit or
 * LoadFromFile, and Text() returns it with LF line ends. Saving and loading convert between LF and
 * CR LF, and between Unicode and Windows-1252, through CodePage. m_strFileName holds either a full
 * path or the NewFileName() marker: SaveText falls back to SaveTextAs for the marker, and
 * UpdateCaption shows it as it is. m_bolChanged is set by every textChanged and cleared after a
 * load, a save or a new text; AskSaveChanges checks it before opening a file and on close.
 * Messages come from the TPrgMsg catalogue once one is set, otherwise from the built-in defaults.
 */
#include "terminal/ui/TfrmEdit.h"

#include "support/CodePage.h"
#include "support/SafeFormat.h"
#include "support/TPrgMsg.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString kCaption = QStringLiteral("Texteditor");
const QString kSuffix = QStringLiteral("txt");

// Puts strArg in place of the first "%s" of a catalogue text (file names may hold "%1").
QString FormatMsg(QString strText, const QString& strArg) {
    // Only the first "%s" is replaced, and by position rather than with QString::arg. A path
    // holding "%1" is therefore inserted literally. A text without "%s" comes back unchanged.
    const qsizetype intAt = strText.indexOf(QLatin1String("%s"));
    if (intAt >= 0) {
        strText.replace(intAt, 2, strArg);
    }
    return strText;
}

// A catalogue filter "description|pattern|description|pattern" as a file-dialog filter.
QString DialogFilter(const QString& strCatalogueFilter) {
    // Parts are read in description/pattern pairs, and an odd last part is dropped.
    // "Textdatei|*.txt" becomes "Textdatei (*.txt)". "Bilder|*.png;*.jpg|Alle|*.*" becomes "Bilder
    // (*.png *.jpg);;Alle (*.*)".
    const QStringList strlParts = strCatalogueFilter.split(QLatin1Char('|'));
    QStringList strlFilters;
    for (qsizetype i = 0; i + 1 < strlParts.size(); i += 2) {
        QString strPattern = strlParts.at(i + 1);
        // Qt file dialogs separate patterns with spaces, not semicolons.
        strPattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString strDescription = strlParts.at(i).trimmed();
        // A description that already ends in ")" is taken to carry its own patterns and is used as
        // it is.
        strlFilters << (strDescription.endsWith(QLatin1Char(')'))
                            ? strDescription
                            : QStringLiteral("%1 (%2)").arg(strDescription, strPattern));
    }
    return strlFilters.join(QLatin1String(";;"));
}

bool HasTxtSuffix(const QString& strPath) {
    // The comparison ignores case, so "A.TXT" passes, while "a.txt.bak" fails because its suffix
    // is "bak".
    return QFileInfo(strPath).suffix().compare(kSuffix, Qt::CaseInsensitive) == 0;
}

} // namespace

const QString& TfrmEdit::NewFileName() {
    static const QString strNew = QStringLiteral("New");
    return strNew;
}

TfrmEdit::TfrmEdit(const QString& strSaveFolder, QWidget* parent)
    : QMainWindow(parent), m_strSaveFolder(strSaveFolder), m_strFileName(NewFileName()) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(kCaption);
    // The base caption is built from the title just set; UpdateCaption then adds " (file name)" to
    // it.
    m_strBaseCaption = QStringLiteral("Veska - ") + windowTitle();

    m_memEdit = new QTextEdit(this);
    m_memEdit->setObjectName(QStringLiteral("memEdit"));
    m_memEdit->setAcceptRichText(false);
    m_memEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_memEdit->setLineWrapMode(QTextEdit::FixedColumnWidth);
    setCentralWidget(m_memEdit);
    // This applies the default of 78 columns through the same clamp. It must come after the edit
    // widget exists.
    SetWordWrap(m_intWordWrap);
    // Every change sets the flag, including programmatic ones such as clear() and setPlainText.
    // This is why the callers clear it afterwards.
    connect(m_memEdit, &QTextEdit::textChanged, this, [this] { m_bolChanged = true; });

    CreateMenus();
    UpdateCaption();
    resize(640, 480);
}

void TfrmEdit::CreateMenus() {
    // fnSlot is a generic parameter, so each menu lambda can be passed as it is to connect.
    auto addAction = [this](QMenu* mnuParent, const char* szName, const QString& strCaption,
                            const QKeySequence& keys, auto fnSlot) {
        QAction* act = mnuParent->addAction(strCaption);
        act->setObjectName(QString::fromLatin1(szName));
        act->setShortcut(keys);
        connect(act, &QAction::triggered, this, fnSlot);
        return act;
    };

    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    addAction(mnuFile, "mnuNew", QStringLiteral("&Neu"), QKeySequence::New, [this] { NewText(); });
    addAction(mnuFile, "mnuOpen", QStringLiteral("Ö&ffnen..."), QKeySequence::Open,
              [this] { OpenText(); });
    addAction(mnuFile, "mnuSave", QStringLiteral("&Speichern"), QKeySequence::Save,
              [this] { SaveText(); });
    addAction(mnuFile, "mnuSaveAs", QStringLiteral("Speichern &unter..."), QKeySequence(),
              [this] { SaveTextAs(); });
    mnuFile->addSeparator();
    addAction(mnuFile, "mnuExit", QStringLiteral("&Beenden"), QKeySequence(), [this] { close(); });

    QMenu* mnuEdit = menuBar()->addMenu(QStringLiteral("&Bearbeiten"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    addAction(mnuEdit, "mnuCut", QStringLiteral("&Ausschneiden"), QKeySequence::Cut,
              [this] { m_memEdit->cut(); });
    addAction(mnuEdit, "mnuCopy", QStringLiteral("&Kopieren"), QKeySequence::Copy,
              [this] { m_memEdit->copy(); });
    addAction(mnuEdit, "mnuPaste", QStringLiteral("&Einfügen"), QKeySequence::Paste,
              [this] { m_memEdit->paste(); });
    mnuEdit->addSeparator();
    addAction(mnuEdit, "mnuComment", QStringLiteral("Auskommentieren"), QKeySequence(),
              [this] { CommentText(); });
    // The editor handles these keys itself; the menu's shortcuts must not steal them.
    for (QAction* act : mnuEdit->actions()) {
        act->setShortcutContext(Qt::WidgetShortcut);
    }
}

void TfrmEdit::SetWordWrap(int intColumns) {
    // The value is clamped: 5 becomes 10 and 120 becomes 80. With FixedColumnWidth the value
    // counts columns, not pixels.
    m_intWordWrap = qBound(10, intColumns, 80);
    m_memEdit->setLineWrapColumnOrWidth(m_intWordWrap);
}

QString TfrmEdit::Text() const {
    // The raw text keeps non-breaking spaces (the plain-text form would turn them into blanks).
    QString strText = m_memEdit->document()->toRawText();
    // The raw text separates blocks with U+2029 and soft breaks with U+2028; both are mapped to LF
    // here.
    strText.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    strText.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return strText;
}

void TfrmEdit::StrToEdit(const QString& strWert) {
    QString strText = strWert;
    // CR LF is replaced first and lone CR second, so "a\r\nb" gets one break, not two.
    strText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    strText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor(m_memEdit->document());
    cursor.movePosition(QTextCursor::End);
    const QString strOld = Text();
    // When the existing text does not end with a break, one is added so the new text starts its
    // own line. An empty document gets no leading break.
    if (!strOld.isEmpty() && !strOld.endsWith(QLatin1Char('\n'))) {
        cursor.insertText(QStringLiteral("\n"));
    }
    cursor.insertText(strText);
    // The cursor ends after the inserted text, and that spot is scrolled into view.
    m_memEdit->setTextCursor(cursor);
    m_memEdit->ensureCursorVisible();
    show();
    raise();
    activateWindow();
}

bool TfrmEdit::NewText() {
    // An empty text is cleared without asking. Any non-empty text asks, whether or not it has
    // changed.
    if (!Text().isEmpty() && !AskYesNo(GetMsg(QStringLiteral("lblQueTextClr"),
                                              QStringLiteral("Den Text wirklich löschen ?")))) {
        return false;
    }
    // The cleared text no longer belongs to the old file: a later save asks for a name
    // instead of overwriting that file.
    m_memEdit->clear();
    m_bolChanged = false;
    SetFileName(NewFileName());
    return true;
}

bool TfrmEdit::OpenText() {
    // A wanted save that failed or was cancelled stops the open, so the unsaved text stays.
    if (!AskSaveChanges()) {
        return false;
    }
    const QString strPath = AskOpenFileName(m_strSaveFolder);
    if (strPath.isEmpty()) {
        return false;
    }
    // A chosen file without the ".txt" suffix is refused with an error, and nothing is loaded.
    if (!HasTxtSuffix(strPath)) {
        ShowError(GetMsg(QStringLiteral("lblErrWrongFileFormat"),
                         QStringLiteral("Ungültiges Dateiformat !")));
        return false;
    }
    return LoadFromFile(strPath);
}

bool TfrmEdit::SaveText() {
    if (m_strFileName == NewFileName()) {
        return SaveTextAs();
    }
    return SaveToFile(m_strFileName);
}

bool TfrmEdit::SaveTextAs() {
    // The dialog suggests the current path; a new text gets no suggestion.
    const QString strSuggested = m_strFileName == NewFileName() ? QString() : m_strFileName;
    QString strPath = AskSaveFileName(m_strSaveFolder, strSuggested);
    if (strPath.isEmpty()) {
        return false;
    }
    if (!HasTxtSuffix(strPath)) {
        // A returned name without the suffix gets ".txt" added, so "notes.md" becomes
        // "notes.md.txt".
        strPath += QLatin1Char('.') + kSuffix;
    }
    return SaveToFile(strPath);
}

void TfrmEdit::CommentText() {
    const QString strText = Text();
    if (strText.isEmpty()) {
        return;
    }
    // Example: "a\nb\n" splits into ["a","b",""], intCount is 2, and the result is "> a\n> b\n".
    // "a\n\nb" becomes "> a\n> \n> b".
    QStringList strlLines = strText.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another one.
    const bool bolEndsWithBreak = strText.endsWith(QLatin1Char('\n'));
    const qsizetype intCount = strlLines.size() - (bolEndsWithBreak ? 1 : 0);
    for (qsizetype i = 0; i < intCount; ++i) {
        strlLines[i].prepend(QLatin1String("> "));
    }
    // One edit step, so that undo takes it back as a whole.
    QTextCursor cursor(m_memEdit->document());
    // The whole document is replaced by the commented text.
    cursor.select(QTextCursor::Document);
    cursor.insertText(strlLines.join(QLatin1Char('\n')));
}

bool TfrmEdit::LoadFromFile(const QString& strPath) {
    QFile fileText(strPath);
    // The error names the path with native separators plus the QFile error text. The default's
    // "%cr%" becomes a line break through GetMsg.
    if (!fileText.open(QIODevice::ReadOnly)) {
        ShowError(SafeFormat::Format(
            GetMsg(QStringLiteral("lblErrFileRead"),
                   QStringLiteral("Die Datei \"%s\" kann nicht gelesen werden:%cr%%s")),
            {QDir::toNativeSeparators(strPath), fileText.errorString()}));
        return false;
    }
    // The whole file is read at once and decoded as Windows-1252.
    QString strText = CodePage::Cp1252ToUnicode(fileText.readAll());
    strText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    strText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_memEdit->setPlainText(strText);
    // setPlainText above fired textChanged, so the flag is cleared only after it.
    m_bolChanged = false;
    SetFileName(strPath);
    return true;
}

bool TfrmEdit::SaveToFile(const QString& strPath) {
    QString strText = Text();
    // LF becomes CR LF before encoding, so "a\nb" is written as "a\r\nb".
    strText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // QSaveFile writes to a temporary file, and only commit() replaces the target. A failed save
    // therefore leaves the old file in place.
    QSaveFile fileText(strPath);
    if (!fileText.open(QIODevice::WriteOnly) ||
        fileText.write(CodePage::UnicodeToCp1252(strText)) < 0 || !fileText.commit()) {
        ShowError(SafeFormat::Format(
            GetMsg(QStringLiteral("lblErrFileWrite"),
                   QStringLiteral("Die Datei \"%s\" kann nicht gespeichert werden:%cr%%s")),
            {QDir::toNativeSeparators(strPath), fileText.errorString()}));
        return false;
    }
    m_bolChanged = false;
    SetFileName(strPath);
    return true;
}

bool TfrmEdit::AskSaveChanges() {
    if (!m_bolChanged) {
        return true;
    }
    // A new text is named by the marker; a path is shown with native separators.
    const QString strQuestion = FormatMsg(
        GetMsg(QStringLiteral("lblQueSaveChanges"), QStringLiteral("Änderung in %s speichern ?")),
        m_strFileName == NewFileName() ? m_strFileName : QDir::toNativeSeparators(m_strFileName));
    // "No" means discard, so the caller may go on.
    if (!AskYesNo(strQuestion)) {
        return true;
    }
    // Saving was wanted: without a saved file the text must stay.
    return SaveText();
}

void TfrmEdit::SetFileName(const QString& strPath) {
    m_strFileName = strPath;
    UpdateCaption();
}

void TfrmEdit::UpdateCaption() {
    // The caption shows only the file name, not its folder.
    const QString strShown =
        m_strFileName == NewFileName() ? m_strFileName : QFileInfo(m_strFileName).fileName();
    setWindowTitle(m_strBaseCaption + QStringLiteral(" (") + strShown + QLatin1Char(')'));
}

bool TfrmEdit::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Each activation reports window number 3 (kActiveWindowEdit) to whoever is connected.
        Q_EMIT TerminalWindowActivated(kActiveWindowEdit);
    }
    return QMainWindow::event(event);
}

void TfrmEdit::closeEvent(QCloseEvent* event) {
    // If a wanted save did not happen, the close is refused and the window stays.
    if (!AskSaveChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TfrmEdit::AskYesNo(const QString& strText) {
    // The box starts with no standard buttons, so the Yes and No captions come from the catalogue.
    // Any way of leaving other than clicking Yes returns false.
    QMessageBox box(QMessageBox::Warning,
                    GetMsg(QStringLiteral("lblCapConfirm"), QStringLiteral("Bestätigung")), strText,
                    QMessageBox::NoButton, this);
    QPushButton* btnYes = box.addButton(GetMsg(QStringLiteral("lblWordYes"), QStringLiteral("Ja")),
                                        QMessageBox::YesRole);
    box.addButton(GetMsg(QStringLiteral("lblWordNo"), QStringLiteral("Nein")), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == btnYes;
}

void TfrmEdit::ShowError(const QString& strText) {
    QMessageBox::critical(this, GetMsg(QStringLiteral("lblCapError"), QStringLiteral("Fehler")),
                          strText);
}

QString TfrmEdit::AskOpenFileName(const QString& strFolder) {
    return QFileDialog::getOpenFileName(
        this, GetMsg(QStringLiteral("lblDiaTitleTxtOpen"), QStringLiteral("Textdatei laden...")),
        strFolder,
        DialogFilter(GetMsg(QStringLiteral("lblDiaFilterTXT"), QStringLiteral("Textdatei|*.txt"))));
}

QString TfrmEdit::AskSaveFileName(const QString& strFolder, const QString& strSuggested) {
    QFileDialog dlgSave(
        this,
        GetMsg(QStringLiteral("lblDiaTitleTxtSave"), QStringLiteral("Textdatei speichern...")),
        strFolder,
        DialogFilter(GetMsg(QStringLiteral("lblDiaFilterTXT"), QStringLiteral("Textdatei|*.txt"))));
    dlgSave.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without extension gets ".txt" before the dialog asks about overwriting.
    dlgSave.setDefaultSuffix(kSuffix);
    if (!strSuggested.isEmpty()) {
        dlgSave.selectFile(strSuggested);
    }
    // A cancelled dialog or an empty selection gives an empty path, which the callers treat as
    // cancelled.
    if (dlgSave.exec() != QDialog::Accepted || dlgSave.selectedFiles().isEmpty()) {
        return QString();
    }
    return dlgSave.selectedFiles().constFirst();
}

void TfrmEdit::SetFormCaption(const QString& strCaption) {
    m_strBaseCaption = QStringLiteral("Veska - ") + strCaption;
    UpdateCaption();
}

QString TfrmEdit::GetMsg(const QString& strEntry, const QString& strDefault) const {
    // With a catalogue, its text is used as it comes. Without one, the default is used and "%cr%"
    // is turned into a line break here.
    if (m_pPrgMsg != nullptr) {
        return m_pPrgMsg->GetMsg(strEntry, strDefault);
    }
    QString strText = strDefault;
    return strText.replace(QLatin1String("%cr%"), QLatin1String("\n"));
}
