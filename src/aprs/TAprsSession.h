#pragma once
// What the APRS window runs: the decoder, the station store and the APRS-IS connection, joined
// as the decoder's host. The window shows what the signals report and forwards the operator's
// "TCP" button; nothing here needs a widget.

#include "aprs/IAprsDecoderHost.h"
#include "aprs/TAprsDecoder.h"
#include "aprs/TAprsStationStore.h"
#include "aprs/TCPTheard.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class TAfuClock;

struct TAprsSessionSettings {
    TAprsDecodeSettings recDecode; // own call, map chosen, NoTcpAnalysis, NoTcpMonitor, ...
    QString strServerLine;         // the chosen "Server.dat" line; empty when none is chosen
    QString strPasscode;           // never shown or logged
    QString strFilter;             // TcpFilter
    bool bolSounds = false;        // "akustische Signale"
    int intStationLifetimeMin = 0; // TimStnDel: stations older than this are removed; 0 never
};

class TAprsSession : public QObject, public IAprsDecoderHost {
    Q_OBJECT
public:
    explicit TAprsSession(const TAfuClock& clock, QObject* parent = nullptr);

    void SetSettings(const TAprsSessionSettings& recSettings);
    const TAprsSessionSettings& Settings() const { return m_recSettings; }

    TAprsStationStore& Store() { return m_store; }
    TAprsDecoder& Decoder() { return m_decoder; }
    TCPTheard& Tcp() { return m_tcp; }

    // The "TCP" button: switches the APRS-IS connection on or off.
    void ToggleTcp();
    bool IsTcpOn() const { return m_tcp.IsRunning(); }
    // One line of the controller's monitor (header and information lines in turn).
    void ShowForAprsData(const QString& strLine);
    // One APRS-IS server line.
    void HandleServerLine(const QString& strLine);

    // IAprsDecoderHost
    void StoreStation(const TAprsInfo& recInfo, TAprsReportKind kind) override;
    void StoreStatus(const QString& strCall, const QString& strData,
                     const TAprsInfo& recInfo) override;
    void ShowMonitorLine(const QString& strLine, TAprsMonitorStyle style) override;
    void LightRxLamp(int intPort) override;
    void SetIgPacketRx() override { m_bolIgPacketRx = true; }
    void ForwardToServer(const TAprsInfo& recInfo) override;
    void ShowExtractInfo(const QString& strText) override;

Q_SIGNALS:
    void MonitorLine(const QString& strLine, int intStyle);
    void RxLamp(int intPort); // lights for 500 ms
    void DigipeatLamp();      // "HF nach TCP Digipeating", 500 ms
    void TcpStatus(const QString& strText);
    // The "TCP" button: "on" or "off", and while on whether the server is connected (the
    // button's "on" colour is light green when it is, light red while trying).
    void TcpButton(bool bolOn, bool bolConnected);
    // "TCP" was pressed without a chosen server; the window shows its message.
    void NoServerChosen();
    void ExtractInfo(const QString& strText);
    // A report was stored and "akustische Signale" is on: the new-reception sound and the call.
    void AnnounceStation(const QString& strCall);

private:
    void OnConnected();
    void RemoveExpiredStations();

    TAprsSessionSettings m_recSettings;
    TAprsStationStore m_store;
    TAprsDecoder m_decoder;
    TCPTheard m_tcp;
    const TAfuClock& m_clock;
    QTimer m_timStnDel; // one-second tick of the station lifetime
    bool m_bolIgPacketRx = false;
    QStringList m_strlTcpAprsDat;
};
