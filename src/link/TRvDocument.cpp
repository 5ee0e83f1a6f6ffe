#include "link/TRvDocument.h"

#include "link/TRvStyleSheet.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
}

int TRvDocument::LineCount() const {
    return m_docText.blockCount();
}

void TRvDocument::Clear() {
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
    const bool bolShowedEnd = m_pView == nullptr || m_pView->ShowsEnd();
    const bool bolSelected = m_pView != nullptr && m_pView->HasSelection();

    if (intTrim == 1 || intTrim == 3) {
        RemoveEmptyLastLine();
    }
    QTextCursor cursor(&m_docText);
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

bool TRvDocument::SaveToFile(const QString& strPath) const {
    QSaveFile fileOut(strPath);
    if (!fileOut.open(QIODevice::WriteOnly)) {
        return false;
    }
    fileOut.write(m_docText.toHtml().toUtf8());
    return fileOut.commit();
}

bool TRvDocument::LoadFromFile(const QString& strPath) {
    m_docText.clear();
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
