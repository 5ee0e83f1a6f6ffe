/*
 * Turns received bytes into text dump lines kept in m_strlLines, only while m_bolRecording is set.
 * Append extends the last line while its hexadecimal part is not full, otherwise it starts a line
 * with the next counter value; the framing lines of AddStr with a comment count as full, so such a
 * block always starts a new line, while blocks added without a comment continue the previous line.
 * Trim runs after each addition.
 */
#include "link/THexDumpRecorder.h"

#include <QSaveFile>

namespace {
constexpr int kFrameWidth = 55;   // "=" lines, and the comment line with its final "="
constexpr int kCommentWidth = 54; // "= " + comment, padded
constexpr int kHexPartWidth = 57; // counter, ": ", codes; the characters follow
constexpr int kHexPartFull = 54;  // a line whose hexadecimal part reaches this is full

// The first 57 characters without trailing blanks: counter and codes; the characters column starts
// at 57.
QString HexPartOf(const QString& strLine) {
    QString strHex = strLine.left(kHexPartWidth);
    while (!strHex.isEmpty() && strHex.back() == QLatin1Char(' ')) {
        strHex.chop(1);
    }
    return strHex;
}

QChar Shown(unsigned char bytCode) {
    return (bytCode < 32 || bytCode >= 127) ? QLatin1Char('.') : QChar(QLatin1Char(char(bytCode)));
}

QString Hex2(unsigned char bytCode) {
    return QStringLiteral("%1").arg(bytCode, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

THexDumpRecorder::THexDumpRecorder(QObject* pParent) : QObject(pParent) {}

void THexDumpRecorder::SetRecording(bool bolRecording) {
    if (m_bolRecording != bolRecording) {
        m_bolRecording = bolRecording;
        Q_EMIT RecordingChanged(bolRecording);
    }
}

void THexDumpRecorder::AddChar(char chrByte) {
    if (!m_bolRecording) {
        return;
    }
    Append(chrByte);
    Trim();
    Q_EMIT LinesAdded();
}

void THexDumpRecorder::AddStr(const QByteArray& strBlock) {
    if (!m_bolRecording) {
        return;
    }
    for (const char chrByte : strBlock) {
        Append(chrByte);
    }
    Trim();
    Q_EMIT LinesAdded();
}

void THexDumpRecorder::AddStr(const QByteArray& strBlock, const QString& strComment) {
    if (!m_bolRecording) {
        return;
    }
    const QString strFrame(kFrameWidth, QLatin1Char('='));
    m_strlLines.append(strFrame);
    m_strlLines.append((QStringLiteral("= ") + strComment).leftJustified(kCommentWidth) +
                       QLatin1Char('='));
    m_strlLines.append(strFrame);
    for (const char chrByte : strBlock) {
        Append(chrByte);
    }
    Trim();
    Q_EMIT LinesAdded();
}

void THexDumpRecorder::Append(char chrByte) {
    const auto bytCode = static_cast<unsigned char>(chrByte);
    if (!m_strlLines.isEmpty()) {
        QString& strLast = m_strlLines.last();
        const QString strHex = HexPartOf(strLast);
        // A first byte makes "000000: 41", 10 characters, and each further byte adds 3, so 15
        // bytes give 52 and still take one more; the 16th reaches 55 and the 17th opens a new
        // line. Frame and comment lines are at least 55 long and never take bytes.
        if (strHex.size() < kHexPartFull) {
            const QString strChars = strLast.mid(kHexPartWidth);
            strLast = (strHex + QLatin1Char(' ') + Hex2(bytCode)).leftJustified(kHexPartWidth) +
                      strChars + Shown(bytCode);
            return;
        }
    }
    // Only the low 24 bits are shown, so the counter keeps six hex digits and wraps after FFFFFF.
    const QString strCounter =
        QStringLiteral("%1").arg(m_intLineCounter & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
    ++m_intLineCounter;
    m_strlLines.append(
        (strCounter + QStringLiteral(": ") + Hex2(bytCode)).leftJustified(kHexPartWidth) +
        Shown(bytCode));
}

void THexDumpRecorder::Trim() {
    if (m_strlLines.size() > kMaxLines) {
        m_strlLines.remove(0, m_strlLines.size() - kMaxLines);
    }
}

void THexDumpRecorder::Clear() {
    m_strlLines.clear();
    Q_EMIT LinesAdded();
}

// QSaveFile replaces strPath only in commit, so a failed write leaves an existing file as it was.
bool THexDumpRecorder::SaveToFile(const QString& strPath) const {
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& strLine : m_strlLines) {
        file.write(strLine.toLatin1());
        file.write("\r\n");
    }
    return file.commit();
}
