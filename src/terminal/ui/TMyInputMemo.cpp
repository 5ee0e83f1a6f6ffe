/*
 * Implements the input editor on a QPlainTextEdit by pairing it with TInputMemoLogic, which
 * decides what each key does, and TText, the adapter through which that logic reads and edits the
 * document. Keys, committed input-method text, pastes and programmatic input all go either
 * straight to the logic or into m_lisQueue. Each direct call is wrapped in BeginChange/EndChange,
 * so the logic moves m_curWork and the widget's caret follows once. ProcessQueue types queued text
 * in time-bounded slices, driven by a zero-interval single-shot timer. Released characters carry a
 * char-format property that both marks and tints them.
 */
#include "terminal/ui/TMyInputMemo.h"

#include "support/CodePage.h"
#include "terminal/IInputMemoText.h"
#include "terminal/TInputMemoLogic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

#include <algorithm>

namespace {

// Char-format property that marks released text.
constexpr int kReleasedProperty = QTextFormat::UserProperty + 1;
// How long one slice of pasted text may hold the event loop.
constexpr qint64 kSliceMs = 10;
// Characters typed between two looks at the clock.
constexpr int kSliceCheck = 32;

} // namespace

// The key handling's view of the document: lines are the document's blocks, the caret is the
// editor's working cursor.
class TMyInputMemo::TText final : public IInputMemoText {
public:
    // Alpha 56 tints the released text without hiding it. The held format clears the background
    // and the mark explicitly, so text typed next to released text does not inherit them.
    explicit TText(TMyInputMemo& memo) : m_memo(memo) {
        QColor colReleased = memo.palette().color(QPalette::Highlight);
        colReleased.setAlpha(56);
        m_fmtReleased.setBackground(colReleased);
        m_fmtReleased.setProperty(kReleasedProperty, true);
        m_fmtHeld.setBackground(Qt::NoBrush);
        m_fmtHeld.setProperty(kReleasedProperty, false);
    }

    const QTextCharFormat& ReleasedFormat() const { return m_fmtReleased; }

    int LineCount() const override { return Doc()->blockCount(); }
    // A block's length counts its trailing separator, so one is taken off; the result is never
    // below zero.
    int LineLength(int intLine) const override {
        return std::max(Doc()->findBlockByNumber(intLine).length() - 1, 0);
    }
    QString LineText(int intLine) const override {
        return Doc()->findBlockByNumber(intLine).text();
    }
    int CaretLine() const override { return m_memo.m_curWork.blockNumber(); }
    int CaretColumn() const override { return m_memo.m_curWork.positionInBlock(); }
    // A line that does not exist sends the caret to the end. Columns are clamped to 0..length-1:
    // column 99 on a ten-character line becomes column 10, just before the separator.
    void SetCaret(int intLine, int intColumn) override {
        const QTextBlock blk = Doc()->findBlockByNumber(intLine);
        if (!blk.isValid()) {
            m_memo.m_curWork.movePosition(QTextCursor::End);
            return;
        }
        m_memo.m_curWork.setPosition(blk.position() + std::clamp(intColumn, 0, blk.length() - 1));
    }
    void InsertAtCaret(QChar chrKey, bool bolReleased) override {
        QTextCursor& cur = m_memo.m_curWork;
        // CR splits the line, and the new line starts with the held format.
        if (chrKey == QChar(u'\r')) {
            cur.insertBlock(cur.blockFormat(), m_fmtHeld);
        } else {
            cur.insertText(QString(chrKey), bolReleased ? m_fmtReleased : m_fmtHeld);
        }
    }
    void DeleteBeforeCaret() override { m_memo.m_curWork.deletePreviousChar(); }
    // A separate cursor is used here so that the working caret is not moved there on purpose.
    void AppendLineBreak() override {
        QTextCursor cur(Doc());
        cur.movePosition(QTextCursor::End);
        cur.insertBlock(cur.blockFormat(), m_fmtHeld);
    }
    void RemoveFirstLines(int intCount) override {
        const QTextBlock blk = Doc()->findBlockByNumber(intCount);
        QTextCursor cur(Doc());
        if (blk.isValid()) {
            cur.setPosition(blk.position(), QTextCursor::KeepAnchor);
        } else {
            cur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        }
        cur.removeSelectedText();
    }
    // The cut characters are kept as a fragment with their formats, so PasteTail restores them
    // tinted or plain as they were.
    void CutTail(int intCount) override {
        QTextCursor cur(Doc());
        cur.movePosition(QTextCursor::End);
        cur.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, intCount);
        m_fragTail = cur.selection();
        cur.removeSelectedText();
    }
    void PasteTail() override {
        QTextCursor cur(Doc());
        cur.movePosition(QTextCursor::End);
        cur.insertFragment(m_fragTail);
        // Emptied so that a second PasteTail inserts nothing.
        m_fragTail = QTextDocumentFragment();
    }
    // intFrom and intTo are columns in the line. An empty or reversed range changes nothing.
    // Merging adds the tint and the mark without touching the rest of the format.
    void MarkReleased(int intLine, int intFrom, int intTo) override {
        const QTextBlock blk = Doc()->findBlockByNumber(intLine);
        if (!blk.isValid() || intTo <= intFrom) {
            return;
        }
        QTextCursor cur(Doc());
        cur.setPosition(blk.position() + intFrom);
        cur.setPosition(blk.position() + intTo, QTextCursor::KeepAnchor);
        cur.mergeCharFormat(m_fmtReleased);
    }
    // The owner's handlers run outside the slice's edit block: they see a laid-out document,
    // and an event loop they wait in paints it as usual.
    void Refuse() override {
        QApplication::beep();
        const TOpenBlock blkOpen(m_memo);
        Q_EMIT m_memo.KeyRefused();
    }
    void Release(QString& strNew) override {
        const TOpenBlock blkOpen(m_memo);
        Q_EMIT m_memo.OnNewTextInput(&m_memo, strNew);
    }
    void CtrlKey(QChar& chrKey) override {
        const TOpenBlock blkOpen(m_memo);
        Q_EMIT m_memo.OnCtrlKeyPress(&m_memo, chrKey);
    }

private:
    // Ends the edit block of a slice of pasted text for the lifetime of the object.
    class TOpenBlock {
    public:
        // Records whether a slice's edit block was open. Only in that case does it close the block
        // now and open a new one when the object goes away. Outside a slice the flag is false and
        // nothing happens. The cleared flag also keeps a nested TOpenBlock from ending the block
        // twice.
        explicit TOpenBlock(TMyInputMemo& memo) : m_memo(memo), m_bolWasOpen(memo.m_bolEditBlock) {
            if (m_bolWasOpen) {
                m_memo.m_bolEditBlock = false;
                m_memo.m_curBlock.endEditBlock();
            }
        }
        ~TOpenBlock() {
            if (m_bolWasOpen) {
                m_memo.m_curBlock.beginEditBlock();
                m_memo.m_bolEditBlock = true;
            }
        }
        TOpenBlock(const TOpenBlock&) = delete;
        TOpenBlock& operator=(const TOpenBlock&) = delete;

    private:
        TMyInputMemo& m_memo;
        bool m_bolWasOpen;
    };

    QTextDocument* Doc() const { return m_memo.document(); }

    TMyInputMemo& m_memo;
    QTextCharFormat m_fmtReleased;
    QTextCharFormat m_fmtHeld;
    QTextDocumentFragment m_fragTail;
};

// m_pText is declared before m_pLogic, so it exists when the logic takes a reference to it.
TMyInputMemo::TMyInputMemo(QWidget* parent)
    : QPlainTextEdit(parent), m_pText(std::make_unique<TText>(*this)),
      m_pLogic(std::make_unique<TInputMemoLogic>(*m_pText)), m_curWork(document()),
      m_timQueue(new QTimer(this)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Undo would bring back or take away text the controller already has.
    setUndoRedoEnabled(false);
    // Tab is Ctrl+I, a control key; the Tab key itself moves the focus.
    setTabChangesFocus(true);
    // Dragging text within the editor would type it again at the end.
    setAcceptDrops(false);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // With interval zero the queue is worked on the next pass of the event loop. ProcessQueue
    // restarts the timer while text remains.
    m_timQueue->setSingleShot(true);
    m_timQueue->setInterval(0);
    connect(m_timQueue, &QTimer::timeout, this, &TMyInputMemo::ProcessQueue);
}

TMyInputMemo::~TMyInputMemo() = default;

TNewTextMode TMyInputMemo::NewTextMode() const {
    return m_pLogic->NewTextMode();
}

void TMyInputMemo::SetNewTextMode(TNewTextMode enuMode) {
    m_pLogic->SetNewTextMode(enuMode);
}

std::uint8_t TMyInputMemo::AutoLineFeed() const {
    return m_pLogic->AutoLineFeed();
}

void TMyInputMemo::SetAutoLineFeed(std::uint8_t bytColumns) {
    m_pLogic->SetAutoLineFeed(bytColumns);
}

std::int32_t TMyInputMemo::InputFifo() const {
    return m_pLogic->InputFifo();
}

void TMyInputMemo::SetInputFifo(std::int32_t intLines) {
    m_pLogic->SetInputFifo(intLines);
}

bool TMyInputMemo::BufferAktive() const {
    return m_pLogic->BufferAktive();
}

bool TMyInputMemo::WordHoldActive() const {
    return m_pLogic->WordHoldActive();
}

bool TMyInputMemo::BackSpaceAktive() const {
    return m_pLogic->BackSpaceAktive();
}

void TMyInputMemo::SetBackSpaceAktive(bool bolOn) {
    m_pLogic->SetBackSpaceAktive(bolOn);
}

// Only the outermost BeginChange copies the widget's caret into m_curWork; only the outermost
// EndChange copies it back. For example, a ScrollDown from a release handler inside ProcessQueue
// runs at depth 2 and does not overwrite the caret. The selection is dropped so that a key never
// replaces selected text. Every BeginChange needs its EndChange.
void TMyInputMemo::BeginChange() {
    if (m_intChangeDepth++ == 0) {
        m_curWork = textCursor();
        m_curWork.clearSelection();
    }
}

void TMyInputMemo::EndChange() {
    if (--m_intChangeDepth == 0) {
        setTextCursor(m_curWork);
    }
}

void TMyInputMemo::SetCaretToNewLine() {
    BeginChange();
    m_pLogic->SetCaretToNewLine();
    EndChange();
}

void TMyInputMemo::ScrollDown() {
    BeginChange();
    m_pLogic->CaretToEnd();
    EndChange();
}

// The queue is emptied first, so pasted text still waiting is not typed into the cleared document.
void TMyInputMemo::ClearAllLines() {
    m_lisQueue.clear();
    m_intQueuePos = 0;
    m_timQueue->stop();
    BeginChange();
    document()->clear();
    m_curWork.movePosition(QTextCursor::Start);
    EndChange();
}

// While pasted text waits, this text queues behind it as an insert-only segment, so the order is
// kept.
void TMyInputMemo::AddInputOnly(const QString& strWert) {
    if (!m_lisQueue.isEmpty()) {
        Enqueue(strWert, true);
        return;
    }
    BeginChange();
    m_pLogic->AddInputOnly(strWert);
    EndChange();
}

void TMyInputMemo::KeyPress(QChar chrKey) {
    Feed(chrKey);
}

// Same rule for keys: while anything is queued, a key joins the queue instead of jumping ahead of
// the paste.
void TMyInputMemo::Feed(QChar chrKey) {
    if (!m_lisQueue.isEmpty()) {
        Enqueue(QString(chrKey), false);
        return;
    }
    BeginChange();
    m_pLogic->CharHandler(chrKey);
    EndChange();
}

// Lines are joined without a final line end: lines "a" and "b" give "a\r\nb", and an empty
// document gives an empty string.
QString TMyInputMemo::Text() const {
    QString strText;
    for (QTextBlock blk = document()->begin(); blk.isValid(); blk = blk.next()) {
        if (blk != document()->begin()) {
            strText += QStringLiteral("\r\n");
        }
        strText += blk.text();
    }
    return strText;
}

void TMyInputMemo::SetText(const QString& strText) {
    m_lisQueue.clear();
    m_intQueuePos = 0;
    m_timQueue->stop();
    QString strPlain = strText;
    // CR LF is replaced before a lone CR, so "a\r\nb\rc" becomes three lines, not four.
    strPlain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    strPlain.replace(QChar(u'\r'), QChar(u'\n'));
    BeginChange();
    document()->clear();
    QTextCursor cur(document());
    cur.insertText(strPlain, m_pText->ReleasedFormat());
    m_curWork.movePosition(QTextCursor::End);
    EndChange();
}

// The document counts one closing separator, so positions run from 0 to characterCount()-2. A
// cursor reports the format of the character before it, hence the position plus one.
bool TMyInputMemo::IsReleasedAt(int intPosition) const {
    if (intPosition < 0 || intPosition >= document()->characterCount() - 1) {
        return false;
    }
    QTextCursor cur(document());
    cur.setPosition(intPosition + 1);
    return cur.charFormat().boolProperty(kReleasedProperty);
}

bool TMyInputMemo::InputPending() const {
    return !m_lisQueue.isEmpty();
}

// Shift and the keypad flag are masked off, so Shift+letters and keypad digits are judged like
// plain keys.
QString TMyInputMemo::KeyEventText(const QKeyEvent* event) {
    const Qt::KeyboardModifiers enuMods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const int intKey = event->key();
    const bool bolCtrl = enuMods.testFlag(Qt::ControlModifier);
    switch (intKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Backspace:
        // Ctrl+Backspace is DEL, which the editor refuses.
        return QString(QChar(bolCtrl ? 127 : 8));
    case Qt::Key_Escape:
        return QString(QChar(27));
    default:
        break;
    }
    if (bolCtrl && !enuMods.testFlag(Qt::AltModifier) && !enuMods.testFlag(Qt::MetaModifier)) {
        // Ctrl with a letter or one of @ [ \ ] ^ _ types the control character of that key.
        if (intKey >= Qt::Key_A && intKey <= Qt::Key_Z) {
            // Ctrl+A gives 1 and Ctrl+Z gives 26; Ctrl+M therefore types CR (13).
            return QString(QChar(intKey - Qt::Key_A + 1));
        }
        switch (intKey) {
        case Qt::Key_At:
            return QString(QChar(0));
        case Qt::Key_BracketLeft:
            return QString(QChar(27));
        case Qt::Key_Backslash:
            return QString(QChar(28));
        case Qt::Key_BracketRight:
            return QString(QChar(29));
        case Qt::Key_AsciiCircum:
            return QString(QChar(30));
        case Qt::Key_Underscore:
            return QString(QChar(31));
        default:
            return QString();
        }
    }
    // Alt or Meta without Ctrl are left to shortcuts and menus (Ctrl+Alt is AltGr on some
    // systems and types its character).
    if (!bolCtrl && (enuMods.testFlag(Qt::AltModifier) || enuMods.testFlag(Qt::MetaModifier))) {
        return QString();
    }
    // Any remaining control character in the event's text leaves the whole key to the text
    // control.
    const QString strText = event->text();
    for (const QChar chr : strText) {
        if (chr.unicode() < 32) {
            return QString();
        }
    }
    return strText;
}

// Plain Down goes to the logic only while no pasted text waits. If the logic does not take it, the
// key goes on to the normal handling below.
void TMyInputMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && !event->modifiers().testFlag(Qt::ControlModifier) &&
        m_lisQueue.isEmpty()) {
        BeginChange();
        const bool bolDone = m_pLogic->DownKey();
        EndChange();
        if (bolDone) {
            event->accept();
            return;
        }
    }
    // Tab moves the focus (with no other control to go to it does nothing); it is never text.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        !event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    const QString strKeys = KeyEventText(event);
    if (strKeys.isEmpty()) {
        // Cursor keys, Delete and the like go to the text control; a character that the key
        // handling did not take never reaches the text on its own.
        const QString strText = event->text();
        if (std::any_of(strText.cbegin(), strText.cend(),
                        [](QChar chr) { return chr.unicode() >= 32 && chr.unicode() != 127; })) {
            event->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // Each character goes through Feed separately, so each one queues behind pending paste text.
    for (const QChar chr : strKeys) {
        Feed(chr);
    }
    event->accept();
}

// An update without committed text only changes the composition, so the base class handles it.
void TMyInputMemo::inputMethodEvent(QInputMethodEvent* event) {
    const QString strCommit = event->commitString();
    if (strCommit.isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The composition still shows; the committed characters are typed keys.
    QInputMethodEvent evtPreedit(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&evtPreedit);
    for (const QChar chr : strCommit) {
        // Committed control characters are dropped.
        if (chr.unicode() >= 32) {
            Feed(chr);
        }
    }
    event->accept();
}

// For example, "a\r\nb\tc" becomes "a\rb c". A character outside code page 1252 becomes "?", and a
// surrogate pair yields a single "?".
QString TMyInputMemo::PastedKeys(const QString& strText) {
    QString strKeys;
    strKeys.reserve(strText.size());
    for (qsizetype n = 0; n < strText.size(); ++n) {
        const QChar chr = strText[n];
        const char16_t chrCode = chr.unicode();
        if (chrCode == u'\r') {
            strKeys += QChar(u'\r');
            if (n + 1 < strText.size() && strText[n + 1] == QChar(u'\n')) {
                ++n;
            }
        } else if (chrCode == u'\n' || chrCode == QChar::ParagraphSeparator ||
                   chrCode == QChar::LineSeparator) {
            strKeys += QChar(u'\r');
        } else if (chrCode == u'\t') {
            strKeys += QChar(u' ');
        } else if (chrCode < 32 || chrCode == 127) {
            continue;
        } else if (!CodePage::HasCp1252(chr)) {
            strKeys += QChar(u'?');
            if (chr.isHighSurrogate() && n + 1 < strText.size() &&
                strText[n + 1].isLowSurrogate()) {
                ++n;
            }
        } else {
            strKeys += chr;
        }
    }
    return strKeys;
}

// A paste always goes through the queue, even when it is empty, so it is typed in slices at the
// end of the text.
void TMyInputMemo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) {
        return;
    }
    const QString strKeys = PastedKeys(source->text());
    if (!strKeys.isEmpty()) {
        Enqueue(strKeys, false);
    }
}

// A segment of the same kind as the last one is appended to it, so keys typed during a paste
// extend the paste's segment.
void TMyInputMemo::Enqueue(const QString& strText, bool bolInsertOnly) {
    if (!m_lisQueue.isEmpty() && m_lisQueue.last().bolInsertOnly == bolInsertOnly) {
        m_lisQueue.last().strText += strText;
    } else {
        m_lisQueue.append(TQueued{strText, bolInsertOnly});
    }
    if (!m_timQueue->isActive()) {
        m_timQueue->start();
    }
}

void TMyInputMemo::ProcessQueue() {
    // A release handler that waits in an event loop must not start a second slice.
    if (m_bolProcessing) {
        // Nothing is lost here: the running slice restarts the timer at its end while text
        // remains.
        return;
    }
    m_bolProcessing = true;
    QElapsedTimer timSlice;
    timSlice.start();
    BeginChange();
    // One edit block per slice: the document is laid out once at its end (and before each
    // release), not after every character.
    m_curBlock = QTextCursor(document());
    m_curBlock.beginEditBlock();
    m_bolEditBlock = true;
    // Queued text is typed at the end, wherever the operator has put the caret meanwhile.
    m_pLogic->CaretToEnd();
    // The clock is read only every 32 characters. A slice ends at the first such check that finds
    // 10 ms or more elapsed.
    int intCount = 0;
    while (!m_lisQueue.isEmpty()) {
        const TQueued& recHead = m_lisQueue.first();
        // Insert-only segments go to AddInputOnly whole; they are not split across slices.
        if (recHead.bolInsertOnly) {
            const QString strText = recHead.strText;
            m_lisQueue.removeFirst();
            m_intQueuePos = 0;
            m_pLogic->AddInputOnly(strText);
            continue;
        }
        // m_intQueuePos always indexes into the head segment, so it resets to zero whenever the
        // head changes.
        if (m_intQueuePos >= recHead.strText.size()) {
            m_lisQueue.removeFirst();
            m_intQueuePos = 0;
            continue;
        }
        const QChar chrKey = recHead.strText[m_intQueuePos++];
        m_pLogic->CharHandler(chrKey);
        if (++intCount % kSliceCheck == 0 && timSlice.elapsed() >= kSliceMs) {
            break;
        }
    }
    // Drop a finished segment so that InputPending() turns false with the last character.
    if (!m_lisQueue.isEmpty() && !m_lisQueue.first().bolInsertOnly &&
        m_intQueuePos >= m_lisQueue.first().strText.size()) {
        m_lisQueue.removeFirst();
        m_intQueuePos = 0;
    }
    // The flag is cleared before the block ends, so a TOpenBlock created afterwards does not touch
    // this block.
    m_bolEditBlock = false;
    m_curBlock.endEditBlock();
    EndChange();
    m_bolProcessing = false;
    // Leftover text gets another slice on a later pass of the event loop.
    if (!m_lisQueue.isEmpty()) {
        m_timQueue->start();
    }
}
