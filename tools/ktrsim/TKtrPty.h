#pragma once
// The simulator's end of a pseudo-terminal. The program opens the slave side as its serial
// port; this object reads and writes the master side without blocking and keeps a descriptor
// of its own on the slave open, so the program may close and reopen the port without the pair
// hanging up. Output is queued in whole units (a line, a prompt segment, a status pair), so a
// flow-control byte is only ever placed between units and never splits one.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSocketNotifier;

class TKtrPty : public QObject {
    Q_OBJECT
public:
    explicit TKtrPty(QObject* parent = nullptr);
    ~TKtrPty() override;

    // Creates the pair in raw mode (no echo, no flow control). False with ErrorString() set.
    bool Open();
    // Closes the master and the own slave descriptor: to the program the device vanishes.
    void Close();
    bool IsOpen() const { return m_intMaster >= 0; }
    QString SlavePath() const { return m_strSlavePath; }
    QString ErrorString() const { return m_strError; }

    // Queues one unit. Units beyond the queue limit are dropped with a warning.
    void Write(const QByteArray& strUnit);
    // Queues a single byte (XON/XOFF) ahead of every unit not yet begun.
    void WritePriority(char chrByte);
    // The program's own XOFF/XON: while paused only priority bytes are written.
    void SetOutputPaused(bool bolPaused);
    bool OutputPaused() const { return m_bolPaused; }
    qsizetype PendingBytes() const { return m_intPendingBytes + m_strPriority.size(); }

    static constexpr qsizetype kMaxPendingBytes = 1024 * 1024;

Q_SIGNALS:
    void DataReceived(const QByteArray& strData);

private:
    void OnReadable();
    void Flush();
    // Writes what it can of strData; returns the count written, or -1 when the master failed.
    qsizetype WriteSome(const QByteArray& strData, qsizetype intOffset);

    int m_intMaster = -1;
    int m_intSlave = -1;
    QString m_strSlavePath;
    QString m_strError;
    QSocketNotifier* m_pReadNotifier = nullptr;
    QSocketNotifier* m_pWriteNotifier = nullptr;
    QList<QByteArray> m_lisOut;
    qsizetype m_intOutOffset = 0;
    qsizetype m_intPendingBytes = 0;
    QByteArray m_strPriority;
    bool m_bolPaused = false;
    bool m_bolDropWarned = false;
};
