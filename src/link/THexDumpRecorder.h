#pragma once
// The hex-dump recorder: while recording is on, every block the receive side hands over is
// added to a list of text lines, headed by a framed comment, 16 bytes to a dump line with a
// running line counter, the hexadecimal codes and the characters. The window that shows the
// list (TfrmHexDump) follows LinesAdded.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class THexDumpRecorder : public QObject {
    Q_OBJECT
public:
    // Oldest lines are dropped beyond this many, so a recording left on cannot use up memory.
    static constexpr int kMaxLines = 200000;

    explicit THexDumpRecorder(QObject* pParent = nullptr);

    bool IsRecording() const { return m_bolRecording; }
    void SetRecording(bool bolRecording);

    // Adds one byte, or a block, to the dump (nothing while recording is off). The form with
    // a comment starts with the three framing lines.
    void AddChar(char chrByte);
    void AddStr(const QByteArray& strBlock);
    void AddStr(const QByteArray& strBlock, const QString& strComment);

    // Empties the list; the line counter goes on.
    void Clear();
    const QStringList& Lines() const { return m_strlLines; }
    // The whole list, one line per text line.
    QString Text() const { return m_strlLines.join(QLatin1Char('\n')); }
    // Writes the list as a text file (CR LF line ends); false when it cannot be written.
    bool SaveToFile(const QString& strPath) const;

    // The value the next new dump line shows.
    int LineCounter() const { return m_intLineCounter; }

Q_SIGNALS:
    // Lines were added or the list changed otherwise.
    void LinesAdded();
    void RecordingChanged(bool bolRecording);

private:
    void Append(char chrByte);
    void Trim();

    bool m_bolRecording = false;
    int m_intLineCounter = 0;
    QStringList m_strlLines;
};
