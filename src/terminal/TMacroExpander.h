#pragma once
// Expands the %name% macros of prepared texts (fixed texts, setup texts, automatic CQ calls,
// file-transfer frames, program messages, profile entries) and converts the stored forms of
// line breaks. Three modes: sending (control macros act and give control characters), preview
// (control macros show as bracketed labels) and display in an input editor (like the preview,
// but line breaks are real).
//
// Expansion is linear in the length of the text, whatever it holds.

#include <QLocale>
#include <QString>

#include <cstdint>

struct TKtrState;
class IMacroSource;
class TAfuClock;

enum TMacroMode : std::uint8_t { kMacroSend = 0, kMacroPreview = 1, kMacroDisplay = 2 };

class TMacroExpander {
public:
    // Everything passed in must outlive the expander.
    TMacroExpander(const TKtrState& state, TAfuClock& clock, IMacroSource& source);

    // Expands every macro of a text. A "%" without a closing one makes the rest of the text a
    // macro name; "%chov%" and "%qrt%" end the text with CR LF. Modes other than 0 and 1 act as
    // mode 2 (no side effects).
    QString ExpandMacros(const QString& strText, std::uint8_t bytMode);
    // The value of one macro; the name is compared in lower case. An unknown name gives
    // "?" + name + "?".
    QString ExpandMacro(const QString& strName, std::uint8_t bytMode);

    // Removes "%chov%", "%qrt%" and "%tx%", also those that only form once others are removed.
    static QString StripTxMacros(const QString& strText);
    // "%cr%" <-> CR LF, "#" <-> CR LF. The backward forms replace every CR (with or without the
    // LF after it).
    static QString CrMacroToBreak(const QString& strText);
    static QString BreakToCrMacro(const QString& strText);
    static QString HashToBreak(const QString& strText);
    static QString BreakToHash(const QString& strText);

    // The command flag: set by sending "%cmdon%", cleared by "%cmdoff%"; the fixed-text sender
    // sends the lines that follow as command lines while it is set, and clears it after each
    // fixed text.
    bool CmdFlag() const { return m_bolCmdFlag; }
    void ClearCmdFlag() { m_bolCmdFlag = false; }

    // Day and month names follow this locale (the system's by default).
    void SetLocale(const QLocale& locale) { m_locale = locale; }

    // The text of %prgautor%.
    static QString ProgramAuthor();

private:
    QString ValueMacro(int intId) const;
    QString ControlMacro(int intId, std::uint8_t bytMode);
    QString DateTimeMacro(int intKind, bool bolUtc) const;
    QString MyCall() const;
    QString PartnerField(int intId) const;
    QString QsoTime() const;
    QString QsoNumber() const;
    QString TxOnText() const;

    const TKtrState& m_state;
    TAfuClock& m_clock;
    IMacroSource& m_source;
    QLocale m_locale = QLocale::system();
    bool m_bolCmdFlag = false;
};
