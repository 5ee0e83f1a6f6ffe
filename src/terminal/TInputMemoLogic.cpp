/*
 * Decides for each key of the input editor whether it is released through m_text.Release(), kept
 * as held text, refused, or handed on as a control key, touching the text only through
 * IInputMemoText. CharHandler() is the entry for typed and injected characters; it hands
 * backspaces to Backspace() and full lines to WrapCheck(), and WrapCheck() re-enters CharHandler()
 * with CR. The pending, correction and word-hold flags carry the state from one key to the next.
 * TrimToInputFifo() runs before a new line is begun at the end of the text, and AddInputOnly()
 * raises m_bolInserting so its characters are shown without being released.
 */
#include "terminal/TInputMemoLogic.h"

#include "support/CodePage.h"

#include <algorithm>

namespace {

constexpr char16_t kBs = 8;
constexpr char16_t kCr = 13;
constexpr char16_t kEsc = 27;
constexpr char16_t kBlank = 32;

// LastWord() stops at any of these, so a line ending in a blank has an empty last word.
bool IsWordEnd(QChar chr) {
    return chr == QChar(kBlank) || chr == QChar(kCr) || chr == QChar(u'\n');
}

} // namespace

void TInputMemoLogic::SetNewTextMode(TNewTextMode enuMode) {
    if (enuMode == m_enuMode) {
        return;
    }
    m_enuMode = enuMode;
    m_bolPending = false;
    m_bolCorrection = false;
}

void TInputMemoLogic::SetAutoLineFeed(std::uint8_t bytColumns) {
    // The wrap tests compare line lengths with this value, so 0 is taken as 1.
    m_bytAutoLineFeed = std::max<std::uint8_t>(bytColumns, 1);
}

void TInputMemoLogic::SetInputFifo(std::int32_t intLines) {
    m_intInputFifo = std::max<std::int32_t>(intLines, 1);
}

bool TInputMemoLogic::IsControlKey(char16_t chrCode) {
    // BS and CR are edited by the handler itself; 17, 19 and 30 are refused by IsRefused() before
    // this test is reached.
    if (chrCode == 0 || chrCode >= 32) {
        return false;
    }
    return chrCode != kBs && chrCode != kCr && chrCode != 17 && chrCode != 19 && chrCode != 30;
}

bool TInputMemoLogic::IsRefused(QChar chrKey) {
    const char16_t chrCode = chrKey.unicode();
    return chrCode == 0 || chrCode == 17 || chrCode == 19 || chrCode == 30 || chrCode == 127 ||
           !CodePage::HasCp1252(chrKey);
}

bool TInputMemoLogic::AtEnd() const {
    const int intLast = m_text.LineCount() - 1;
    // True only with the caret behind the last character of the last line.
    return m_text.CaretLine() == intLast && m_text.CaretColumn() == m_text.LineLength(intLast);
}

int TInputMemoLogic::CountedLines() const {
    const int intLines = m_text.LineCount();
    // Lines "abc" and "" count as 1, because a text ending in a line break has an empty last line.
    return m_text.LineLength(intLines - 1) == 0 ? intLines - 1 : intLines;
}

QString TInputMemoLogic::LastWord() const {
    // The word is taken from the end of the text, not at the caret: "hello wor" gives "wor".
    const QString strLine = m_text.LineText(m_text.LineCount() - 1);
    qsizetype intStart = strLine.size();
    while (intStart > 0 && !IsWordEnd(strLine[intStart - 1])) {
        --intStart;
    }
    return strLine.mid(intStart);
}

void TInputMemoLogic::CaretToEnd() {
    const int intLast = m_text.LineCount() - 1;
    m_text.SetCaret(intLast, m_text.LineLength(intLast));
}

void TInputMemoLogic::CaretToEndOfNextLine() {
    // On the last line the caret stays on it and moves to its end.
    const int intLine = std::min(m_text.CaretLine() + 1, m_text.LineCount() - 1);
    m_text.SetCaret(intLine, m_text.LineLength(intLine));
}

void TInputMemoLogic::Release(QString strNew) {
    m_text.Release(strNew);
}

void TInputMemoLogic::ResendCaretLine() {
    const int intLine = m_text.CaretLine();
    const QString strLine = m_text.LineText(intLine);
    m_text.MarkReleased(intLine, 0, static_cast<int>(strLine.size()));
    // The whole line goes out again followed by LF CR, even when parts of it were released before.
    Release(strLine + QStringLiteral("\n\r"));
}

void TInputMemoLogic::SetCaretToNewLine() {
    if (m_text.LineLength(m_text.CaretLine()) > 0) {
        m_text.AppendLineBreak();
    }
    CaretToEnd();
}

bool TInputMemoLogic::DownKey() {
    const int intLast = m_text.LineCount() - 1;
    // On an earlier line the text control moves the caret down itself.
    if (m_text.CaretLine() != intLast) {
        return false;
    }
    // The caret below the last counted line (an empty last line) or inside the last line.
    if (m_text.CaretColumn() == 0 && m_text.LineLength(intLast) > 0) {
        return false;
    }
    m_text.AppendLineBreak();
    CaretToEnd();
    return true;
}

void TInputMemoLogic::AddInputOnly(const QString& strWert) {
    const bool bolWasInserting = m_bolInserting;
    m_bolInserting = true;
    CaretToEnd();
    for (const QChar chr : strWert) {
        const char16_t chrCode = chr.unicode();
        // LF, TAB and other characters below 32 or without a Windows-1252 byte are dropped, so
        // injected text cannot reach the control-key path.
        const bool bolKept =
            chrCode == kBs || chrCode == kCr ||
            (CodePage::HasCp1252(chr) && static_cast<quint8>(CodePage::CharToCp1252(chr)) >= 32);
        if (bolKept) {
            CharHandler(chr);
        }
    }
    // The earlier value is restored, so an outer insertion stays in force.
    m_bolInserting = bolWasInserting;
}

void TInputMemoLogic::CharHandler(QChar chrKey) {
    char16_t chrCode = chrKey.unicode();
    // Refusal applies only to typed keys; AddInputOnly() filters its text itself.
    if (!m_bolInserting && IsRefused(chrKey)) {
        m_text.Refuse();
        return;
    }
    // Any key other than CR, Escape or blank sets the flag outside ntmAllKeys; a blank clears it.
    m_bolWordHold =
        m_enuMode != ntmAllKeys && chrCode != kCr && chrCode != kEsc && chrCode != kBlank;

    if (IsControlKey(chrCode)) {
        // A held word leaves before the command (Escape never holds a word).
        if (m_bolWordHold) {
            // The blank releases the held word and is shown like a typed blank; that call clears
            // the flag, which is raised again for the command.
            CharHandler(QChar(kBlank));
            m_bolWordHold = true;
        }
        QChar chrCtrl = chrKey;
        m_text.CtrlKey(chrCtrl);
        return;
    }

    // Taken before any change, because trimming and inserting move the caret and change the line
    // count.
    const bool bolAtEnd = AtEnd();
    const int intLines = m_text.LineCount();
    const bool bolEndsWithLineBreak = intLines > 1 && m_text.LineLength(intLines - 1) == 0;

    if (chrCode == kCr && bolAtEnd) {
        // A CR at the end begins a new line, so the oldest lines go first.
        TrimToInputFifo();
    }

    if (m_bolInserting) {
        // Inserted text is only shown, so it ends both the held text and the correction.
        m_bolPending = false;
        m_bolCorrection = false;
        if (chrCode == kBs) {
            m_text.DeleteBeforeCaret();
        } else {
            m_text.InsertAtCaret(QChar(chrCode), true);
        }
        return;
    }

    const int intLine = m_text.CaretLine();
    const int intColumn = m_text.CaretColumn();
    const int intLineLength = m_text.LineLength(intLine);

    // A blank at the full line width ends the line.
    if (chrCode == kBlank && intLineLength == m_bytAutoLineFeed) {
        // With 78 columns, a blank typed on a line already holding 78 characters becomes a CR.
        chrCode = kCr;
    }

    if (chrCode == kBs) {
        Backspace(bolAtEnd, intColumn);
        return;
    }

    if (m_enuMode == ntmAllKeys) {
        // Every key goes out at once; a key on an earlier line sends that line again and is not
        // inserted.
        if (bolAtEnd) {
            if (chrCode != kCr) {
                WrapCheck();
            }
            Release(QString(QChar(chrCode)));
            m_text.InsertAtCaret(QChar(chrCode), true);
        } else {
            ResendCaretLine();
            CaretToEndOfNextLine();
        }
        m_bolPending = false;
        m_bolCorrection = false;
        return;
    }

    // While correcting, the word can no longer be held: the key goes out at once.
    bool bolKeyReleased = false;
    // During a correction, a key inside the text sends its line again and is not inserted.
    if (m_enuMode == ntmCrAndSpace && m_bolCorrection) {
        if (!bolAtEnd) {
            ResendCaretLine();
            CaretToEndOfNextLine();
            return;
        }
        if (chrCode != kCr) {
            WrapCheck();
        }
        Release(QString(QChar(chrCode)));
        bolKeyReleased = true;
    }

    if (chrCode == kCr) {
        if (bolAtEnd) {
            if (!bolKeyReleased) {
                const int intLast = m_text.LineCount() - 1;
                // In ntmCrAndSpace only the held last word goes out, earlier words having gone at
                // their blanks; in ntmCrOnly the whole held line goes out.
                if (m_enuMode == ntmCrAndSpace && m_bolPending) {
                    const QString strWord = LastWord();
                    const int intLength = m_text.LineLength(intLast);
                    m_text.MarkReleased(intLast, intLength - static_cast<int>(strWord.size()),
                                        intLength);
                    Release(strWord + QStringLiteral("\n\r"));
                } else if (m_enuMode == ntmCrOnly) {
                    ResendCaretLine();
                }
            }
            m_bolPending = true;
            m_bolCorrection = false;
            // The pending flag marks the new line as held; the CR is shown as released only when
            // it went out in the correction branch.
            m_text.InsertAtCaret(QChar(kCr), bolKeyReleased);
        } else {
            // CR on an earlier line sends that line again; the text keeps its lines.
            ResendCaretLine();
            // A new line is added only when the caret's line is the last and the text does not
            // already end with a line break; otherwise the caret just moves down.
            if (!bolEndsWithLineBreak && m_text.CaretLine() == m_text.LineCount() - 1) {
                m_text.AppendLineBreak();
                CaretToEnd();
            } else {
                CaretToEndOfNextLine();
            }
        }
        return;
    }

    if (chrCode == kBlank && m_enuMode == ntmCrAndSpace && bolAtEnd) {
        if (!bolKeyReleased) {
            QString strNew;
            // Without held text, Release() is given an empty string.
            if (m_bolPending) {
                const QString strWord = LastWord();
                const int intLast = m_text.LineCount() - 1;
                const int intLength = m_text.LineLength(intLast);
                m_text.MarkReleased(intLast, intLength - static_cast<int>(strWord.size()),
                                    intLength);
                strNew = strWord + QChar(kBlank);
                bolKeyReleased = true;
            }
            Release(strNew);
        }
        m_bolPending = false;
        m_bolCorrection = false;
    }

    if (bolAtEnd) {
        // At the end the key is held (unless correcting) after a wrap check; inside earlier text
        // it is inserted unreleased while the line has room and refused once it is full.
        if (!m_bolCorrection) {
            m_bolPending = true;
        }
        WrapCheck();
        m_text.InsertAtCaret(QChar(chrCode), bolKeyReleased);
    } else if (intLineLength >= m_bytAutoLineFeed) {
        m_text.Refuse();
    } else {
        m_text.InsertAtCaret(QChar(chrCode), false);
    }
}

void TInputMemoLogic::Backspace(bool bolAtEnd, int intColumn) {
    // A completed line cannot be joined again.
    if (intColumn == 0) {
        m_text.Refuse();
        return;
    }
    if (!bolAtEnd) {
        m_text.DeleteBeforeCaret();
        return;
    }
    const QString strLine = m_text.LineText(m_text.CaretLine());
    const bool bolBlank = strLine.at(intColumn - 1) == QChar(kBlank);
    // At the end, a backspace over a blank or over released text is refused unless
    // SetBackSpaceAktive() allowed it.
    if ((!m_bolPending || bolBlank) && !m_bolBackSpace) {
        m_text.Refuse();
        return;
    }
    if (m_bolPending && !bolBlank && m_enuMode == ntmCrAndSpace) {
        // Part of the word that is still held.
        m_text.DeleteBeforeCaret();
        return;
    }
    // Released text is removed: outside ntmCrOnly a BS character goes out too. Deleting the first
    // column's character makes the line held again; deleting elsewhere begins a correction.
    m_text.DeleteBeforeCaret();
    if (m_enuMode != ntmCrOnly) {
        Release(QString(QChar(kBs)));
    }
    if (intColumn == 1 || m_enuMode == ntmCrOnly) {
        m_bolPending = true;
        m_bolCorrection = false;
    } else {
        m_bolPending = false;
        m_bolCorrection = true;
    }
}

void TInputMemoLogic::TrimToInputFifo() {
    const int intCounted = CountedLines();
    // With a limit of 500 and 502 counted lines, the first two are removed.
    if (intCounted > m_intInputFifo) {
        m_text.RemoveFirstLines(intCounted - m_intInputFifo);
        CaretToEnd();
    }
}

void TInputMemoLogic::WrapCheck() {
    const int intLine = m_text.CaretLine();
    // Runs only when the caret's line has reached the line width.
    if (m_text.LineLength(intLine) < m_bytAutoLineFeed) {
        return;
    }
    if (m_enuMode == ntmCrAndSpace && m_bolCorrection) {
        // The word being corrected has gone out character by character: it stays where it
        // is, the line ends here at once and the correction goes on. (Moving it to the new
        // line would send it a second time.)
        TrimToInputFifo();
        Release(QStringLiteral("\r"));
        m_text.InsertAtCaret(QChar(kCr), true);
        return;
    }
    // The recursive CR below clears the word-hold flag, so it is saved here and restored at the
    // end.
    const bool bolWordHold = m_bolWordHold;
    const QString strWord = LastWord();
    // A word filling the whole width, or ntmAllKeys, has no blank to break at.
    if (strWord.size() >= m_bytAutoLineFeed || m_enuMode == ntmAllKeys) {
        // No blank to break at: the line breaks hard.
        CharHandler(QChar(kCr));
        CaretToEnd();
    } else {
        // The word moves to a new line.
        m_text.CutTail(static_cast<int>(strWord.size()));
        CharHandler(QChar(kCr));
        m_text.PasteTail();
        CaretToEnd();
        m_bolPending = true;
    }
    m_bolWordHold = bolWordHold;
}
