#pragma once
// A small APRS-IS server on the loopback interface for tests: takes connections on a free
// port, records every line a client sends, and sends, stalls or drops on request.

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class TLoopbackAprsServer : public QObject {
public:
    TLoopbackAprsServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* pClient = m_server.nextPendingConnection()) {
                ++m_intConnections;
                m_pClient = pClient;
                connect(pClient, &QTcpSocket::readyRead, this,
                        [this, pClient] { m_bytReceived += pClient->readAll(); });
            }
        });
    }
    int Port() const { return m_server.serverPort(); }
    QString ServerLine() const { return QStringLiteral("127.0.0.1:%1;loopback").arg(Port()); }
    int Connections() const { return m_intConnections; }
    bool HasClient() const {
        return m_pClient && m_pClient->state() == QAbstractSocket::ConnectedState;
    }
    // Lines received from clients so far, without line ends.
    QStringList Lines() const {
        QStringList strlLines = QString::fromUtf8(m_bytReceived).split(QStringLiteral("\r\n"));
        strlLines.removeAll(QString());
        return strlLines;
    }
    void Send(const QByteArray& bytData) {
        if (m_pClient) {
            m_pClient->write(bytData);
            m_pClient->flush();
        }
    }
    void DropClient() {
        if (m_pClient) {
            m_pClient->disconnectFromHost();
        }
    }
    void Close() { m_server.close(); }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_pClient;
    QByteArray m_bytReceived;
    int m_intConnections = 0;
};
