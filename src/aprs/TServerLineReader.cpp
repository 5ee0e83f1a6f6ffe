/*
 * Cuts a byte stream into decoded lines while holding at most one unfinished line, bounded by the
 * limit. Append may be called with chunks split anywhere: m_bytPartial and m_bolSkipToLineEnd
 * carry the unfinished line from one call to the next. Clear drops them between connections but
 * keeps the count of dropped lines.
 */
#include "aprs/TServerLineReader.h"

#include "aprs/AprsLog.h"
#include "support/CodePage.h"

#include <QStringDecoder>

namespace {
QString DecodeServerLine(const QByteArray& bytLine) {
    QStringDecoder decUtf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString strLine = decUtf8(bytLine);
    // Any invalid sequence makes the whole line be read again as Windows-1252, so a line is never
    // decoded as a mix of both.
    if (decUtf8.hasError()) {
        strLine = CodePage::Cp1252ToUnicode(bytLine);
    }
    return strLine;
}
} // namespace

void TServerLineReader::Append(const QByteArray& bytChunk, QStringList& strlLines) {
    qsizetype intStart = 0;
    while (intStart < bytChunk.size()) {
        const qsizetype intEnd = bytChunk.indexOf('\n', intStart);
        const qsizetype intStop = intEnd < 0 ? bytChunk.size() : intEnd;
        if (!m_bolSkipToLineEnd) {
            m_bytPartial.append(bytChunk.constData() + intStart, intStop - intStart);
            // One byte more than the limit may be the CR before the line end.
            if (m_bytPartial.size() > m_intMaxLineBytes + 1) {
                ++m_intDroppedLines;
                qCWarning(lcAprs) << "APRS-IS line longer than" << m_intMaxLineBytes
                                  << "bytes dropped";
                m_bytPartial.clear();
                // The rest of this line, up to its LF, is thrown away unstored; the drop is
                // counted here, once.
                m_bolSkipToLineEnd = true;
            }
        }
        if (intEnd < 0) {
            return;
        }
        if (!m_bolSkipToLineEnd) {
            if (m_bytPartial.endsWith('\r')) {
                m_bytPartial.chop(1);
            }
            // With a limit of 512, a 513-byte line ending in CR is kept as 512 bytes, while a
            // 513-byte line without a CR is dropped here.
            if (m_bytPartial.size() > m_intMaxLineBytes) {
                ++m_intDroppedLines;
            } else if (!m_bytPartial.isEmpty()) {
                strlLines.append(DecodeServerLine(m_bytPartial));
            }
        }
        m_bytPartial.clear();
        m_bolSkipToLineEnd = false;
        intStart = intEnd + 1;
    }
}

void TServerLineReader::Clear() {
    m_bytPartial.clear();
    m_bolSkipToLineEnd = false;
}
