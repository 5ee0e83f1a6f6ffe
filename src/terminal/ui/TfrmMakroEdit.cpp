/*
 * Builds a dialog for editing a macro text and its short description. Each macro group gets a menu
 * that inserts %name% tokens at the cursor, and a preview mode replaces the memo's contents with
 * their expansion. The memo always holds LF line breaks: text passes through ToLf on the way in
 * and through ToCrLf on the way out and to the expander. While the expansion shows, SetPreview
 * keeps the editable text aside in m_strEditText. done commits to, or falls back on,
 * m_strTakenText and m_strTakenDescription.
 */
#include "terminal/ui/TfrmMakroEdit.h"

#include "support/TPrgMsg.h"
#include "terminal/TMacroExpander.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns each LF into CR LF, so "a\nb" becomes "a\r\nb".
QString ToCrLf(QString strText) {
    return strText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

// CR LF pairs are collapsed first, so the second pass sees only lone CRs: "a\r\nb\rc" becomes
// "a\nb\nc". In the other order, one CR LF would give two line breaks.
QString ToLf(QString strText) {
    strText.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return strText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Wraps each name in percent signs, so "tx" becomes "%tx%". An empty name gives "%%", which
// AddMakroMenu turns into a separator.
QStringList Makros(std::initializer_list<const char*> lisNames) {
    QStringList strlMakros;
    for (const char* szName : lisNames) {
        strlMakros << QLatin1Char('%') + QString::fromLatin1(szName) + QLatin1Char('%');
    }
    return strlMakros;
}

} // namespace

TfrmMakroEdit::TfrmMakroEdit(TMacroExpander& expander, QWidget* parent)
    : QDialog(parent), m_expander(expander) {
    setObjectName(QStringLiteral("frmMakroEdit"));
    SetFormCaption(QStringLiteral("Makrotext Editor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* mnuBar = new QMenuBar(this);
    mnuBar->setObjectName(QStringLiteral("mnuMakroEdit"));
    CreateMenus(mnuBar);

    m_lblHead = new QLabel(this);
    m_lblHead->setObjectName(QStringLiteral("lblHead"));
    QFont fntHead = m_lblHead->font();
    fntHead.setBold(true);
    m_lblHead->setFont(fntHead);

    auto* lblDescription = new QLabel(QStringLiteral("Kurzbeschreibung"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_edtDescription = new QLineEdit(this);
    m_edtDescription->setObjectName(QStringLiteral("edtDescription"));
    lblDescription->setBuddy(m_edtDescription);

    m_memMakro = new QPlainTextEdit(this);
    m_memMakro->setObjectName(QStringLiteral("memMakro"));
    m_memMakro->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_memMakro->setMinimumSize(480, 200);

    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Plain Enter belongs to the memo and the description: only Shift+Enter means "OK".
    m_btnOk->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);
    m_btnOk->setToolTip(QStringLiteral("Umschalt+Enter"));
    m_btnCancel->setToolTip(QStringLiteral("Escape"));
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layButtons = new QHBoxLayout;
    layButtons->addStretch(1);
    layButtons->addWidget(m_btnOk);
    layButtons->addWidget(m_btnCancel);
    auto* layMain = new QVBoxLayout(this);
    layMain->setMenuBar(mnuBar);
    layMain->addWidget(m_lblHead);
    layMain->addWidget(lblDescription);
    layMain->addWidget(m_edtDescription);
    layMain->addWidget(m_memMakro, 1);
    layMain->addLayout(layButtons);

    m_edtDescription->installEventFilter(this);
    m_memMakro->installEventFilter(this);
    // Runs last because it uses m_lblHead, m_memMakro and the two mode actions, which must all
    // exist by now. It sets the head text and the first enabled states.
    SetPreview(false);
}

void TfrmMakroEdit::CreateMenus(QMenuBar* mnuBar) {
    AddMakroMenu(mnuBar, "mnuControl", QStringLiteral("Steuerung"),
                 Makros({"tx", "chov", "bk", "qrt"}));
    AddMakroMenu(mnuBar, "mnuMyStation", QStringLiteral("Eigene Station"),
                 Makros({"mycall", "mycallonly", "myscall", "mymail", "myalias", "myname", "myqth",
                         "myloc"}));
    AddMakroMenu(mnuBar, "mnuHisStation", QStringLiteral("Gegenstation"),
                 Makros({"hiscall", "hisselcall", "hisname", "hisqth", "hisloc", "hisrpt"}));
    // Local time and date, the same in UTC, then the rest; an empty name parts the groups.
    AddMakroMenu(
        mnuBar, "mnuSystem", QStringLiteral("System"),
        Makros({"time",    "timeap", "dayn",    "dayws",    "daywl",      "monthn",  "monthws",
                "monthwl", "years",  "yearl",   "",         "utime",      "utimeap", "udayn",
                "udayws",  "udaywl", "umonthn", "umonthws", "umonthwl",   "uyears",  "uyearl",
                "",        "qsonum", "incqso",  "decqso",   "prgautor",   "prgname", "prgver",
                "loggo",   "logend", "cmdon",   "cmdoff",   "clrqsoinfo", "winhf",   "winpr",
                "winaprs", "mode",   "ktrtyp",  "ktrfirmv", "ktrbiosv"}));

    // The mode switches are plain actions on the menu bar, and SetPreview keeps exactly one of
    // them enabled.
    m_mnuPreview = mnuBar->addAction(QStringLiteral("Vorschau"));
    m_mnuPreview->setObjectName(QStringLiteral("mnuPreview"));
    connect(m_mnuPreview, &QAction::triggered, this, [this] { SetPreview(true); });
    m_mnuEditMode = mnuBar->addAction(QStringLiteral("Bearbeiten"));
    m_mnuEditMode->setObjectName(QStringLiteral("mnuEditMode"));
    connect(m_mnuEditMode, &QAction::triggered, this, [this] { SetPreview(false); });
}

void TfrmMakroEdit::AddMakroMenu(QMenuBar* mnuBar, const char* szName, const QString& strCaption,
                                 const QStringList& strlMakros) {
    QMenu* mnuMakro = mnuBar->addMenu(strCaption);
    mnuMakro->setObjectName(QString::fromLatin1(szName));
    for (const QString& strMakro : strlMakros) {
        if (strMakro == QLatin1String("%%")) {
            mnuMakro->addSeparator();
            continue;
        }
        QAction* act = mnuMakro->addAction(strMakro);
        // The object name comes from the text between the percent signs, with its first letter
        // upper-cased: "%mycall%" gives "mnuMakroMycall".
        const QString strName = strMakro.mid(1, strMakro.size() - 2);
        act->setObjectName(QStringLiteral("mnuMakro") + strName.left(1).toUpper() + strName.mid(1));
        connect(act, &QAction::triggered, this, [this, strMakro] { InsertMakro(strMakro); });
    }
    m_lisMakroMenus << mnuMakro;
}

void TfrmMakroEdit::InsertMakro(const QString& strMakro) {
    // In preview the memo holds the expansion, so a token inserted there would be lost when
    // SetPreview(false) restores m_strEditText.
    if (m_bolPreview) {
        return;
    }
    m_memMakro->insertPlainText(strMakro);
    m_memMakro->setFocus();
}

void TfrmMakroEdit::SetDescription(const QString& strDescription) {
    m_edtDescription->setText(strDescription);
    m_strTakenDescription = strDescription;
}

QString TfrmMakroEdit::Description() const {
    return m_edtDescription->text();
}

void TfrmMakroEdit::SetMakroText(const QString& strText) {
    // Leaving preview first puts the stashed text back and makes the memo editable. Without this,
    // a later switch out of preview would overwrite the new text with the old stash.
    SetPreview(false);
    m_strTakenText = ToLf(strText);
    m_memMakro->setPlainText(m_strTakenText);
}

QString TfrmMakroEdit::MakroText() const {
    // EditText has LF breaks and the caller gets CR LF, so "a\nb" comes back as "a\r\nb".
    return ToCrLf(EditText());
}

QString TfrmMakroEdit::EditText() const {
    // While the preview shows, the memo holds the expansion, so the real text comes from the
    // stash.
    return m_bolPreview ? m_strEditText : m_memMakro->toPlainText();
}

void TfrmMakroEdit::SetPreview(bool bolPreview) {
    // Text moves only on a real change of mode. Entering stores the memo text and shows its
    // preview expansion, converted to CR LF for the expander and back to LF for the memo; leaving
    // restores the stored text. A call with the current mode only refreshes enabled states and the
    // head text, which SetPrgMsg relies on.
    if (bolPreview && !m_bolPreview) {
        m_strEditText = m_memMakro->toPlainText();
        m_memMakro->setPlainText(
            ToLf(m_expander.ExpandMacros(ToCrLf(m_strEditText), kMacroPreview)));
    } else if (!bolPreview && m_bolPreview) {
        m_memMakro->setPlainText(m_strEditText);
    }
    m_bolPreview = bolPreview;
    m_memMakro->setReadOnly(bolPreview);
    for (QMenu* mnuMakro : std::as_const(m_lisMakroMenus)) {
        mnuMakro->menuAction()->setEnabled(!bolPreview);
    }
    m_mnuPreview->setEnabled(!bolPreview);
    m_mnuEditMode->setEnabled(bolPreview);
    m_lblHead->setText(
        bolPreview
            ? GetMsg(QStringLiteral("lblInfMakroPreview"), QStringLiteral("Makrotext Vorschau"))
            : GetMsg(QStringLiteral("lblInfMakroEdit"), QStringLiteral("Makrotext bearbeiten")));
}

void TfrmMakroEdit::done(int intResult) {
    if (intResult == QDialog::Accepted) {
        // This reads EditText and not the memo, so accepting during preview takes the macro text
        // and not its expansion.
        m_strTakenText = EditText();
        m_strTakenDescription = Description();
    }
    // Edit mode comes back before the memo is reset, because in the other order the restore inside
    // SetPreview would overwrite the taken text with the stash. After a reject, this drops
    // unaccepted edits, so the next showing starts from the last accepted state.
    SetPreview(false);
    m_memMakro->setPlainText(m_strTakenText);
    m_edtDescription->setText(m_strTakenDescription);
    QDialog::done(intResult);
}

bool TfrmMakroEdit::eventFilter(QObject* pWatched, QEvent* event) {
    if ((pWatched == m_memMakro || pWatched == m_edtDescription) &&
        event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const bool bolEnter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
        if (bolEnter && (keyEvent->modifiers() & Qt::ShiftModifier)) {
            accept();
            // Returning true keeps the key from the widget, so Shift+Enter adds no line break to
            // the memo.
            return true;
        }
        if (keyEvent->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(pWatched, event);
}

void TfrmMakroEdit::SetFormCaption(const QString& strCaption) {
    setWindowTitle(QStringLiteral("Veska - ") + strCaption);
}

QString TfrmMakroEdit::GetMsg(const QString& strEntry, const QString& strDefault) const {
    // Without a catalogue, the default still goes through TPrgMsg::CrMacroToBreak before it is
    // shown.
    return m_pPrgMsg != nullptr ? m_pPrgMsg->GetMsg(strEntry, strDefault)
                                : TPrgMsg::CrMacroToBreak(strDefault);
}
