#pragma once
// The operator's input editor. It decides key by key which part of the typed text is final and
// hands it over (releases it) through OnNewTextInput: line by line (ntmCrOnly), word by word
// (ntmCrAndSpace) or every key at once (ntmAllKeys). Text not yet released can still be
// corrected. Lines wrap at AutoLineFeed characters, at most InputFifo lines are kept, CR on an
// earlier line sends that line again, and control keys go to OnCtrlKeyPress instead of the text.
//
// Released text is shown on a tinted background; text still held (or only edited locally) is
// shown plain, so the operator sees what has already gone to the controller.
//
// Pasted text is typed at the end of the text in slices on the event loop, so a large paste
// keeps the window responsive; keys typed meanwhile follow the pasted text.

#include "terminal/TNewTextMode.h"

#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include <cstdint>
#include <memory>

class TInputMemoLogic;
class QTimer;

class TMyInputMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMyInputMemo(QWidget* parent = nullptr);
    ~TMyInputMemo() override;

    // When text is released. Setting another mode clears the pending and the correction flag;
    // setting the same mode does nothing.
    TNewTextMode NewTextMode() const;
    void SetNewTextMode(TNewTextMode enuMode);
    // Line width at which the editor wraps (default 78).
    std::uint8_t AutoLineFeed() const;
    void SetAutoLineFeed(std::uint8_t bytColumns);
    // Most lines kept; older lines are dropped from the top when CR is typed (default 500).
    std::int32_t InputFifo() const;
    void SetInputFifo(std::int32_t intLines);
    // Something typed since the last release is still pending.
    bool BufferAktive() const;
    // The last key was one that holds a word back (not CR, Escape or blank; never in ntmAllKeys).
    bool WordHoldActive() const;
    // Backspace may remove released text; a backspace character is then released too.
    bool BackSpaceAktive() const;
    void SetBackSpaceAktive(bool bolOn);

    // A new line when the caret's line is not empty; the caret goes to the end.
    void SetCaretToNewLine();
    // The caret goes to the end of the text.
    void ScrollDown();
    // Removes every line.
    void ClearAllLines();
    // Shows text without releasing it: the characters 8, 13 and 32..255 pass the key handling
    // in order, everything else is dropped.
    void AddInputOnly(const QString& strWert);
    // Feeds one character through the key handling, as if typed (the main window types the
    // changeover, break-in and disconnect characters this way).
    void KeyPress(QChar chrKey);

    // The text with CR LF line ends (for the window-content file), and loading such a text,
    // which is shown as released.
    QString Text() const;
    void SetText(const QString& strText);

    // True when the character at the document position was released (shown tinted).
    bool IsReleasedAt(int intPosition) const;
    // Pasted characters still waiting to be typed.
    bool InputPending() const;

Q_SIGNALS:
    // Released text; the owner sends it. A released line ends with LF CR, a correction is "\b".
    void OnNewTextInput(TMyInputMemo* pSender, QString& strNew);
    // A control key (codes 1-7, 9-12, 14-16, 18, 20-29, 31, Escape included); it never reaches
    // the text.
    void OnCtrlKeyPress(TMyInputMemo* pSender, QChar& chrKey);
    // A key was refused (the text stays as it is); the editor also beeps.
    void KeyRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    class TText;
    friend class TText;
    struct TQueued {
        QString strText;
        bool bolInsertOnly = false;
    };

    // The characters a key event types; empty when the key is left to the text control.
    static QString KeyEventText(const QKeyEvent* event);
    // Pasted text as typed keys: line breaks become CR, tabs blanks, other control
    // characters are dropped.
    static QString PastedKeys(const QString& strText);
    void Feed(QChar chrKey);
    void Enqueue(const QString& strText, bool bolInsertOnly);
    void ProcessQueue();
    // Brackets every change made by the key handling: the handling works on one cursor that
    // becomes the widget's caret when the outermost change ends.
    void BeginChange();
    void EndChange();

    std::unique_ptr<TText> m_pText;
    std::unique_ptr<TInputMemoLogic> m_pLogic;
    QTextCursor m_curWork;
    int m_intChangeDepth = 0;
    bool m_bolProcessing = false;
    // The edit block that a slice of pasted text keeps open.
    QTextCursor m_curBlock;
    bool m_bolEditBlock = false;
    QList<TQueued> m_lisQueue;
    qsizetype m_intQueuePos = 0;
    QTimer* m_timQueue = nullptr;
};
