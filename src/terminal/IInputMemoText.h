#pragma once
// What the input editor's key handling needs from the text control that shows the text: the
// lines and the caret, the few edits it makes, and the events it raises. The widget implements
// it on its document; tests implement it on a list of lines.

#include <QChar>
#include <QString>

class IInputMemoText {
public:
    virtual ~IInputMemoText() = default;

    // The lines of the text; there is always at least one. An empty last line after others
    // means the text ends with a line break.
    virtual int LineCount() const = 0;
    virtual int LineLength(int intLine) const = 0;
    virtual QString LineText(int intLine) const = 0;

    virtual int CaretLine() const = 0;
    virtual int CaretColumn() const = 0;
    virtual void SetCaret(int intLine, int intColumn) = 0;

    // Inserts the character at the caret (CR as a line break); the caret stands behind it.
    // bolReleased: the character has been released and is shown as such.
    virtual void InsertAtCaret(QChar chrKey, bool bolReleased) = 0;
    // Deletes the character before the caret (at the start of a line: the line break).
    virtual void DeleteBeforeCaret() = 0;
    // Appends a line break to the whole text.
    virtual void AppendLineBreak() = 0;
    // Deletes the first lines with their line breaks.
    virtual void RemoveFirstLines(int intCount) = 0;
    // Cuts the last characters of the text and keeps them, as shown; PasteTail appends them
    // again at the end.
    virtual void CutTail(int intCount) = 0;
    virtual void PasteTail() = 0;
    // Shows the characters [intFrom, intTo) of a line as released.
    virtual void MarkReleased(int intLine, int intFrom, int intTo) = 0;

    // A refused key: the text stays as it is and the operator gets a cue.
    virtual void Refuse() = 0;
    // Released text, to be sent by the owner.
    virtual void Release(QString& strNew) = 0;
    // A control key, to be handled by the owner.
    virtual void CtrlKey(QChar& chrKey) = 0;
};
