#pragma once
// The connection to an APRS-IS server: keeps it up while switched on (one connect attempt a
// second while it is down), reads the server's lines and hands them over in the order
// received, and writes lines to it.
//
// Everything runs on the main thread's event loop: the socket does not block, so the retry
// tick and the 250 ms read poll are timers, and the one reader of the socket is this class.
// Memory stays bounded whatever the server does: the socket's own buffer is limited (a fast
// server is held back by TCP itself), a line longer than kMaxLineBytes is dropped, and data
// without line ends never grows past that limit.

#include "aprs/TServerLineReader.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QTcpSocket;
class TAfuClock;

class TCPTheard : public QObject {
    Q_OBJECT
public:
    static constexpr int kRetryMs = 1000;
    static constexpr int kPollMs = 250;
    static constexpr int kMaxLineBytes = 512;
    static constexpr qint64 kSocketBufferBytes = 256 * 1024;

    explicit TCPTheard(const TAfuClock& clock, QObject* parent = nullptr);
    ~TCPTheard() override;

    // Switches the connection on: the first attempt follows one second later.
    void Create(const QString& strHost, int intPort);
    // Switches it off: the socket is disconnected and what it holds is discarded.
    void Close();
    bool IsRunning() const { return m_bolRunning; }
    bool GetTcpConnected() const;

    // Writes one line (CR LF appended); false when not connected.
    bool SendLine(const QString& strLine);

    // Lines dropped because they were too long (for diagnostics and tests).
    int DroppedLines() const { return m_reader.DroppedLines(); }
    const QString& Host() const { return m_strFHost; }
    int Port() const { return m_intFPort; }

Q_SIGNALS:
    void Connected();
    void Disconnected();
    // A text for the status label.
    void StatusText(const QString& strText);
    // True while connected (the "on" colour light green), false while trying (light red).
    void LinkUp(bool bolUp);
    // Received lines, in order, without their line ends; empty lines are not handed over.
    void LinesReceived(const QStringList& strlLines);

private:
    void OnRetryTick();
    void ReadLines();
    void OnStateChanged();

    const TAfuClock& m_clock;
    QTcpSocket* m_pSocket;
    QTimer m_timRetry;
    QTimer m_timPoll;
    QString m_strFHost;
    int m_intFPort = -1;
    bool m_bolRunning = false;
    TServerLineReader m_reader;
    QStringList m_strlTcpRead;
};
