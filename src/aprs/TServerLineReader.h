#pragma once
// Splits what an APRS-IS server sends into lines, with bounded memory: a line longer than the
// limit is dropped whole (its start and the rest up to its line end), so data without line
// ends never holds more than the limit. Lines end with LF; a CR before it is removed; empty
// lines are left out. Bytes that are not UTF-8 are read as Windows-1252.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TServerLineReader {
public:
    explicit TServerLineReader(int intMaxLineBytes) : m_intMaxLineBytes(intMaxLineBytes) {}

    // Appends the complete lines of bytChunk to strlLines.
    void Append(const QByteArray& bytChunk, QStringList& strlLines);
    void Clear();

    int DroppedLines() const { return m_intDroppedLines; }
    // Bytes held of a line whose end has not arrived yet.
    qsizetype PendingBytes() const { return m_bytPartial.size(); }

private:
    int m_intMaxLineBytes;
    QByteArray m_bytPartial;
    bool m_bolSkipToLineEnd = false;
    int m_intDroppedLines = 0;
};
