#pragma once
// A terminal view's text: a QTextDocument written only through AddRvText, with the shared
// styles, control-character handling and the 300-line trim. The widget that shows the
// document (if any) reports its scroll and selection state through IRvView.
//
// A view fed by many small blocks (received text) can hold its writes back for a short delay
// and write them together: the view then lays out and repaints once per batch instead of once
// per block. Held writes keep their order and styles; everything that reads or changes the
// document through this class writes them first (clearing drops them with the rest).

#include "link/IRvView.h"

#include <QList>
#include <QString>
#include <QTimer>

class QTextDocument;
class TAfuClock;
class TRvStyleSheet;

class TRvDocument {
public:
    // Lines kept while the view shows its end; a few more are allowed before a trim, so that
    // trimming happens in batches.
    static constexpr int kKeepLines = 300;
    static constexpr int kTrimSlack = 30;
    // Lines kept whatever the view shows, so a view left scrolled up for days stays bounded.
    static constexpr int kHardLimit = 5000;

    // Held writes are written at once when this much text waits.
    static constexpr qsizetype kMaxHeldChars = 4096;

    TRvDocument(QTextDocument& docText, const TRvStyleSheet& styles);

    // The document with every held write in it.
    QTextDocument& Document() {
        WriteHeld();
        return m_docText;
    }
    void SetView(IRvView* pView) { m_pView = pView; }
    // Holds writes back for intProgramMs on the clock (0: writes at once, the default).
    void SetWriteDelay(const TAfuClock& clock, int intProgramMs);
    // Writes what is held back now.
    void WriteHeld();
    bool HasHeldText() const { return !m_lisHeld.isEmpty(); }

    // Writes text in a style: LF and BEL are dropped, BS deletes the last character of the
    // current line, CR ends the line. intParagraph -1 continues the current line, 0 or more
    // starts a new one. intTrim 1 or 3 removes an empty last line before writing, 2 or 3
    // after.
    void AddRvText(const QString& strText, int intStyle, int intTrim = 0, int intParagraph = -1);
    // Empties the view; text still held back goes with it.
    void Clear();
    int LineCount();

    // Window contents kept across runs: the text as rich text (HTML) in a file written whole.
    bool SaveToFile(const QString& strPath);
    // A missing, oversized or damaged file leaves the view empty (false); a loaded text keeps
    // only its last lines, as a view at its end would.
    bool LoadFromFile(const QString& strPath);
    static constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;

private:
    struct THeldWrite {
        QString strText;
        int intStyle;
        int intTrim;
        int intParagraph;
    };
    void Write(const QString& strText, int intStyle, int intTrim, int intParagraph);
    void RemoveEmptyLastLine();
    void TrimTo(int intLines);

    QTextDocument& m_docText;
    const TRvStyleSheet& m_styles;
    IRvView* m_pView = nullptr;
    const TAfuClock* m_pClock = nullptr;
    int m_intDelayMs = 0;
    QTimer m_timWrite;
    QList<THeldWrite> m_lisHeld;
    qsizetype m_intHeldChars = 0;
};

// The one routine that writes into terminal views.
inline void AddRvText(TRvDocument& view, const QString& strText, int intStyle, int intTrim = 0,
                      int intParagraph = -1) {
    view.AddRvText(strText, intStyle, intTrim, intParagraph);
}
