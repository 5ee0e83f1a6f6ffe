#pragma once
// The input editor's key handling: which typed text is final and is released, which is still
// held for correction, how lines wrap and how many are kept. It works on the text through
// IInputMemoText and knows nothing of widgets.
//
// Release modes: ntmCrOnly releases a line at CR, ntmCrAndSpace a word at blank or CR,
// ntmAllKeys every key at once. Pending flag: typed text since the last release is held.
// Correction flag: a backspace removed released text, so the word being typed can no longer be
// held and its characters go out one by one until the next blank or CR.

#include "terminal/IInputMemoText.h"
#include "terminal/TNewTextMode.h"

#include <QChar>
#include <QString>

#include <cstdint>

class TInputMemoLogic {
public:
    static constexpr std::uint8_t kDefaultAutoLineFeed = 78;
    static constexpr std::int32_t kDefaultInputFifo = 500;

    explicit TInputMemoLogic(IInputMemoText& text) : m_text(text) {}

    TNewTextMode NewTextMode() const { return m_enuMode; }
    // Another mode clears the pending and the correction flag; the same mode changes nothing.
    void SetNewTextMode(TNewTextMode enuMode);
    std::uint8_t AutoLineFeed() const { return m_bytAutoLineFeed; }
    // At least 1.
    void SetAutoLineFeed(std::uint8_t bytColumns);
    std::int32_t InputFifo() const { return m_intInputFifo; }
    // At least 1.
    void SetInputFifo(std::int32_t intLines);
    bool BufferAktive() const { return m_bolPending; }
    bool CorrectionActive() const { return m_bolCorrection; }
    bool WordHoldActive() const { return m_bolWordHold; }
    bool BackSpaceAktive() const { return m_bolBackSpace; }
    void SetBackSpaceAktive(bool bolOn) { m_bolBackSpace = bolOn; }
    // True while AddInputOnly feeds its text.
    bool Inserting() const { return m_bolInserting; }

    // The character handler: every typed or injected character.
    void CharHandler(QChar chrKey);
    // The Down key: opens a new empty line below the last one (true) or leaves the key to the
    // text control (false).
    bool DownKey();
    // Shows text without releasing it (characters 8, 13, 32..255 only).
    void AddInputOnly(const QString& strWert);
    // A line break when the caret's line is not empty; the caret goes to the end.
    void SetCaretToNewLine();
    void CaretToEnd();

    // Control keys go to the owner instead of the text: 1-7, 9-12, 14-16, 18, 20-29, 31.
    static bool IsControlKey(char16_t chrCode);
    // Characters the handler refuses when typed: NUL, the flow-control characters XON (17) and
    // XOFF (19), 30, DEL and anything without a Windows-1252 byte.
    static bool IsRefused(QChar chrKey);

private:
    bool AtEnd() const;
    // Lines as counted for the line limit: a final empty line does not count.
    int CountedLines() const;
    // The characters from the end of the text back to the nearest blank or line break.
    QString LastWord() const;
    void Backspace(bool bolAtEnd, int intColumn);
    void WrapCheck();
    // The line limit: before a new line is begun, the first lines go until InputFifo remain.
    void TrimToInputFifo();
    // Releases the caret's line followed by LF CR and shows it as released.
    void ResendCaretLine();
    // The caret to the end of the line after the caret's line (or of the text).
    void CaretToEndOfNextLine();
    void Release(QString strNew);

    IInputMemoText& m_text;
    TNewTextMode m_enuMode = ntmCrAndSpace;
    std::uint8_t m_bytAutoLineFeed = kDefaultAutoLineFeed;
    std::int32_t m_intInputFifo = kDefaultInputFifo;
    bool m_bolPending = false;
    bool m_bolCorrection = false;
    bool m_bolWordHold = false;
    bool m_bolBackSpace = false;
    bool m_bolInserting = false;
};
