#include "link/TRvDocument.h"

#include "link/TRvStyleSheet.h"
#include "support/TAfuClock.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <utility>

namespace {
bool HasTextBeforeCr(const QString& strText) {
    for (const QChar ch : strText) {
        if (ch.unicode() == 0x0D) {
            return false;
        }
        if (ch.unicode() != 0x0A && ch.unicode() != 0x07) {
            return true;
        }
    }
    return false;
}
} // namespace

TRvDocument::TRvDocument(QTextDocument& docText, const TRvStyleSheet& styles)
    : m_docText(docText), m_styles(styles) {
    // Terminal text is never edited: an undo history would only grow.
    m_docText.setUndoRedoEnabled(false);
    m_timWrite.setSingleShot(true);
    m_timWrite.callOnTimeout([this] { WriteHeld(); });
}

void TRvDocument::SetWriteDelay(const TAfuClock& clock, int intProgramMs) {
    WriteHeld();
    m_pClock = &clock;
    m_intDelayMs = qMax(0, intProgramMs);
}

void TRvDocument::WriteHeld() {
    m_timWrite.stop();
    if (m_lisHeld.isEmpty()) {
        return;
    }
    const QList<THeldWrite> lisHeld = std::exchange(m_lisHeld, {});
    m_intHeldChars = 0;
    for (const THeldWrite& recWrite : lisHeld) {
        Write(recWrite.strText, recWrite.intStyle, recWrite.intTrim, recWrite.intParagraph);
    }
}

int TRvDocument::LineCount() {
    WriteHeld();
    return m_docText.blockCount();
}

void TRvDocument::Clear() {
    // Held text is older than the clearing: it would be removed with the rest.
    m_timWrite.stop();
    m_lisHeld.clear();
    m_intHeldChars = 0;
    m_docText.clear();
}

void TRvDocument::RemoveEmptyLastLine() {
    const QTextBlock blkLast = m_docText.lastBlock();
    if (blkLast.length() <= 1 && blkLast.blockNumber() > 0) {
        QTextCursor cursor(&m_docText);
        cursor.movePosition(QTextCursor::End);
        cursor.deletePreviousChar(); // the line break before the empty line
    }
}

void TRvDocument::TrimTo(int intLines) {
    const int intRemove = m_docText.blockCount() - intLines;
    if (intRemove <= 0) {
        return;
    }
    QTextCursor cursor(&m_docText);
    cursor.movePosition(QTextCursor::Start);
    cursor.setPosition(m_docText.findBlockByNumber(intRemove).position(), QTextCursor::KeepAnchor);
    // Cursors of the view (a selection) sit behind the removed text and move with it.
    cursor.removeSelectedText();
}

void TRvDocument::AddRvText(const QString& strText, int intStyle, int intTrim, int intParagraph) {
    if (m_pClock == nullptr || m_intDelayMs == 0) {
        Write(strText, intStyle, intTrim, intParagraph);
        return;
    }
    // Text that only continues the line in the same style joins the write before it: writing
    // both at once gives the same lines (a BS in the second part deletes the same character).
    if (!m_lisHeld.isEmpty() && intTrim == 0 && intParagraph < 0) {
        THeldWrite& recLast = m_lisHeld.last();
        if (recLast.intStyle == intStyle && recLast.intTrim == 0 && recLast.intParagraph < 0) {
            recLast.strText += strText;
        } else {
            m_lisHeld.append({strText, intStyle, intTrim, intParagraph});
        }
    } else {
        m_lisHeld.append({strText, intStyle, intTrim, intParagraph});
    }
    m_intHeldChars += strText.size();
    if (m_intHeldChars >= kMaxHeldChars) {
        WriteHeld();
    } else if (!m_timWrite.isActive()) {
        // Started by the first held write only, so no text waits longer than the delay.
        m_pClock->StartTimer(m_timWrite, m_intDelayMs);
    }
}

void TRvDocument::Write(const QString& strText, int intStyle, int intTrim, int intParagraph) {
    const bool bolShowedEnd = m_pView == nullptr || m_pView->ShowsEnd();
    const bool bolSelected = m_pView != nullptr && m_pView->HasSelection();

    QTextCursor cursor(&m_docText);
    // One edit: the document is laid out once for the whole text, not once per line.
    cursor.beginEditBlock();
    if (intTrim == 1 || intTrim == 3) {
        RemoveEmptyLastLine();
    }
    cursor.movePosition(QTextCursor::End);
    const QTextCharFormat& fmtStyle = m_styles.Format(intStyle);
    // A new line for the text before the first CR; when that text is empty the CR itself
    // starts the line, so "CR LF text" gives one line break, not two.
    if (intParagraph >= 0 && m_docText.lastBlock().length() > 1 && HasTextBeforeCr(strText)) {
        cursor.insertBlock();
    }

    QString strRun;
    strRun.reserve(strText.size());
    const auto flush = [&] {
        if (!strRun.isEmpty()) {
            cursor.insertText(strRun, fmtStyle);
            strRun.clear();
        }
    };
    for (const QChar ch : strText) {
        switch (ch.unicode()) {
        case 0x0A: // line feed
        case 0x07: // bell
            break;
        case 0x0D:
            flush();
            cursor.insertBlock();
            break;
        case 0x08:
            if (!strRun.isEmpty()) {
                strRun.chop(1);
            } else if (cursor.positionInBlock() > 0) {
                cursor.deletePreviousChar();
            }
            break;
        default:
            strRun.append(ch);
        }
    }
    flush();

    if (intTrim == 2 || intTrim == 3) {
        RemoveEmptyLastLine();
    }
    cursor.endEditBlock();
    if (bolShowedEnd && !bolSelected && m_pView != nullptr) {
        m_pView->ScrollToEnd();
    }
    const bool bolShowsEnd = m_pView == nullptr || m_pView->ShowsEnd();
    if (bolShowsEnd && m_docText.blockCount() > kKeepLines + kTrimSlack) {
        TrimTo(kKeepLines);
        if (m_pView != nullptr && !bolSelected) {
            m_pView->ScrollToEnd();
        }
    } else if (m_docText.blockCount() > kHardLimit + kTrimSlack) {
        TrimTo(kHardLimit);
    }
}

bool TRvDocument::SaveToFile(const QString& strPath) {
    WriteHeld();
    QSaveFile fileOut(strPath);
    if (!fileOut.open(QIODevice::WriteOnly)) {
        return false;
    }
    fileOut.write(m_docText.toHtml().toUtf8());
    return fileOut.commit();
}

bool TRvDocument::LoadFromFile(const QString& strPath) {
    Clear();
    QFile fileIn(strPath);
    if (fileIn.size() > kMaxFileSize || !fileIn.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytContent = fileIn.readAll();
    // What this program wrote is UTF-8 HTML; anything else is not taken.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString strHtml = decoder(bytContent);
    if (decoder.hasError() || !strHtml.contains(QLatin1String("<html"), Qt::CaseInsensitive)) {
        return false;
    }
    m_docText.setHtml(strHtml);
    TrimTo(kKeepLines);
    return true;
}
