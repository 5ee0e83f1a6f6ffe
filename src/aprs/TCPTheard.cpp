/*
 * Keeps one non-blocking TCP socket to an APRS-IS server connected while switched on, and turns
 * its bytes into lines. Create arms a one-second single-shot retry tick that re-arms itself while
 * running: each tick either starts a fresh connect attempt or, when connected, reports the link as
 * up and reads. Once connected, a 250 ms single-shot poll re-arms itself for as long as the socket
 * stays connected, so reading happens both on the poll and on the retry tick. All bytes pass
 * through the one TServerLineReader, and the complete lines gathered in m_strlTcpRead go out in
 * one LinesReceived signal per read.
 */
#include "aprs/TCPTheard.h"

#include "aprs/AprsLog.h"
#include "support/TAfuClock.h"

#include <QTcpSocket>

#include <utility>

Q_LOGGING_CATEGORY(lcAprs, "veska.aprs")

TCPTheard::TCPTheard(const TAfuClock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_pSocket(new QTcpSocket(this)), m_reader(kMaxLineBytes) {
    // Caps what the socket holds unread, so a server that sends faster than the poll reads is held
    // back by TCP instead of growing memory.
    m_pSocket->setReadBufferSize(kSocketBufferBytes);
    m_timRetry.setSingleShot(true);
    m_timPoll.setSingleShot(true);
    connect(&m_timRetry, &QTimer::timeout, this, &TCPTheard::OnRetryTick);
    connect(&m_timPoll, &QTimer::timeout, this, [this] {
        ReadLines();
        if (GetTcpConnected()) {
            m_clock.StartTimer(m_timPoll, kPollMs);
        }
    });
    connect(m_pSocket, &QTcpSocket::connected, this, [this] {
        // A new connection must not continue a partial line left over from the previous one.
        m_reader.Clear();
        qCInfo(lcAprs) << "APRS-IS connected to" << m_strFHost << m_intFPort;
        Q_EMIT Connected();
        m_clock.StartTimer(m_timPoll, kPollMs);
    });
    connect(m_pSocket, &QTcpSocket::disconnected, this, [this] {
        m_timPoll.stop();
        // What the server sent before it closed is still handed over.
        ReadLines();
        Q_EMIT Disconnected();
    });
    connect(m_pSocket, &QTcpSocket::stateChanged, this, &TCPTheard::OnStateChanged);
}

TCPTheard::~TCPTheard() {
    // No signals to a half-destroyed owner while the socket goes down.
    m_pSocket->disconnect(this);
    // Drops any pending connect attempt or open connection at once, without waiting for unsent
    // data.
    m_pSocket->abort();
}

void TCPTheard::Create(const QString& strHost, int intPort) {
    m_strFHost = strHost;
    m_intFPort = intPort;
    m_bolRunning = true;
    // Only arms the tick; the socket is not touched until the tick fires.
    m_clock.StartTimer(m_timRetry, kRetryMs);
}

void TCPTheard::Close() {
    m_bolRunning = false;
    m_timRetry.stop();
    m_timPoll.stop();
    m_pSocket->abort();
    m_reader.Clear();
    m_strlTcpRead.clear();
}

bool TCPTheard::GetTcpConnected() const {
    return m_pSocket->state() == QAbstractSocket::ConnectedState;
}

bool TCPTheard::SendLine(const QString& strLine) {
    if (!GetTcpConnected()) {
        return false;
    }
    QByteArray bytLine = strLine.toUtf8();
    bytLine += "\r\n";
    // A short write counts as failure; the caller cannot tell how much of the line went out.
    return m_pSocket->write(bytLine) == bytLine.size();
}

void TCPTheard::OnRetryTick() {
    if (!m_bolRunning) {
        return;
    }
    if (!GetTcpConnected()) {
        Q_EMIT StatusText(QStringLiteral("TCPIP connection lost, try to reconnect now..."));
        Q_EMIT LinkUp(false);
        // An attempt still pending after a second has used its connect time-out.
        m_pSocket->abort();
        if (m_intFPort >= 0 && !m_strFHost.isEmpty()) {
            m_pSocket->connectToHost(m_strFHost, static_cast<quint16>(m_intFPort),
                                     QIODevice::ReadWrite, QAbstractSocket::IPv4Protocol);
        }
    } else {
        Q_EMIT LinkUp(true);
        ReadLines();
    }
    // Checked again because a slot of the signals emitted above may have called Close.
    if (m_bolRunning) {
        m_clock.StartTimer(m_timRetry, kRetryMs);
    }
}

void TCPTheard::ReadLines() {
    while (m_pSocket->bytesAvailable() > 0) {
        const QByteArray bytChunk = m_pSocket->read(kSocketBufferBytes);
        if (bytChunk.isEmpty()) {
            break;
        }
        m_reader.Append(bytChunk, m_strlTcpRead);
    }
    if (!m_strlTcpRead.isEmpty()) {
        // The member is emptied before the signal, so a slot that triggers another read starts
        // from an empty list and no line is handed over twice.
        const QStringList strlLines = std::exchange(m_strlTcpRead, QStringList());
        Q_EMIT LinesReceived(strlLines);
    }
}

void TCPTheard::OnStateChanged() {
    QString strText;
    switch (m_pSocket->state()) {
    case QAbstractSocket::HostLookupState:
        strText = QStringLiteral("Looking up %1...").arg(m_strFHost);
        break;
    case QAbstractSocket::ConnectingState:
        strText = QStringLiteral("Connecting to %1:%2...").arg(m_strFHost).arg(m_intFPort);
        break;
    case QAbstractSocket::ConnectedState:
        strText = QStringLiteral("Connected to %1:%2").arg(m_strFHost).arg(m_intFPort);
        break;
    case QAbstractSocket::UnconnectedState:
        strText = QStringLiteral("Disconnected");
        break;
    // Other socket states leave the status text as it is.
    default:
        return;
    }
    Q_EMIT StatusText(strText);
}
