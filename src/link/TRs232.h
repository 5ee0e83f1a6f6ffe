#pragma once
// The one serial port to the KTR controller: opened by device path with the controller's line
// settings (8N1, XON/XOFF, DTR and RTS off), a throttled writer that waits for the transmit
// queue to drain, and a reader that hands every batch of received bytes to the receive
// dispatcher as one block, in arrival order, on the main thread. It knows nothing of the
// controller's protocol: bytes in, bytes out.
//
// Qt does not emit readyRead again while a readyRead handler is on the stack, and dispatch
// handlers wait (DelayMs). So the port installs a poll hook on the clock: every wait reads and
// dispatches what arrives meanwhile.
// The hook is the clock's only one: one port per clock.

#include "link/IRs232Port.h"
#include "link/TRs232IndicatorRec.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>

#include <functional>

class TAfuClock;

class TRs232 : public QObject, public IRs232Port {
    Q_OBJECT
public:
    static constexpr int kBaudIndexMin = 1;
    static constexpr int kBaudIndexMax = 14;
    // The kernel input queue may fill to this before the kernel itself sends XOFF.
    static constexpr int kReadBufferSize = 5120;
    // One block never holds more than this; the rest follows in the next block.
    static constexpr int kMaxBlock = 65536;

    // The rate of a baud index 1..14 (2400 ... 115200); 0 outside.
    static int BaudRate(int intBaudIndex);
    // The index of a rate of the table; 0 when the rate is not in it.
    static int BaudIndex(int intBaudRate);

    explicit TRs232(TAfuClock& clock, QObject* pParent = nullptr);
    ~TRs232() override;
    TRs232(const TRs232&) = delete;
    TRs232& operator=(const TRs232&) = delete;

    // Opens and configures the port; "" on success, else the error text. A failed open leaves
    // no port open.
    QString OpenRs232(const QString& strDevice, int intBaudIndex);
    // Discards both queues and closes the port.
    void CloseRs232();
    bool Rs232IsOpen() const override { return m_bolOpen; }
    const QString& DevicePath() const { return m_strDevice; }

    // Bytes waiting to be read / to be sent (kernel queue and Qt's buffer); 0 when unknown.
    int Rs232InCount() const;
    int Rs232OutCount() const;

    // The throttled write of every sender.
    void WriteRs232(const QByteArray& bytData) override;
    // Waits in 100 ms steps until the transmit queue is empty; returns when the port closes.
    void WaitTxEmpty();
    // Writes at once, without the throttle; the count that went out at once.
    int WriteRs232Direct(const QByteArray& bytData);

    // Reads up to intCount bytes that are waiting now.
    QByteArray ReadRs232(int intCount);
    // Reads everything that is waiting and hands it to the block handler as one block.
    void ReadRs232Block();
    // While bytes are waiting, ReadRs232Block.
    void DrainRs232() override;
    // Reads the modem input lines (a device without them reads as all lines off).
    void ShowModemLines();

    // Where ReadRs232Block delivers its blocks (the receive dispatcher).
    void SetRxBlockHandler(std::function<void(const QByteArray&)> fnHandler) {
        m_fnRxBlock = std::move(fnHandler);
    }

    const TRs232IndicatorRec& Indicators() const { return m_recIndicators; }
    // Bytes received since the port was last opened.
    qint64 RxByteCount() const { return m_intRxBytes; }

    // Plain words for a device that could not be opened for lack of permission: the group that
    // owns it and whether this user belongs to it, or that another program holds it.
    static QString PermissionHint(const QString& strDevice);

Q_SIGNALS:
    void IndicatorsChanged(const TRs232IndicatorRec& recIndicators);
    void PortOpened();
    void PortClosed();
    // The device vanished while open (adapter unplugged, the other end closed); the port has
    // been closed and running waits are aborted. strMessage is for the operator.
    void PortLost(const QString& strMessage);

private:
    bool ApplyLineSettings(int intBaudIndex);
    void SetOutputLinesOff();
    int KernelInCount() const;
    int KernelOutCount() const;
    QByteArray ReadKernel(int intMax);
    int ReadAndDispatch();
    void OnPortError(QSerialPort::SerialPortError errError);
    void QueueAliveCheck();
    void CheckPortAlive();
    bool DeviceGone() const;
    void HandlePortLost();
    void OnIndicatorTick();
    void PublishIndicators();

    TAfuClock& m_clock;
    QSerialPort m_port;
    QTimer m_timIndicators;
    QString m_strDevice;
    bool m_bolOpen = false;
    bool m_bolAliveCheckQueued = false;
    bool m_bolRxSinceTick = false;
    qint64 m_intRxBytes = 0;
    bool m_bolTxFull = false;
    bool m_bolCts = false;
    bool m_bolDsr = false;
    bool m_bolRlsd = false;
    bool m_bolRing = false;
    TRs232IndicatorRec m_recIndicators;
    std::function<void(const QByteArray&)> m_fnRxBlock;
};
