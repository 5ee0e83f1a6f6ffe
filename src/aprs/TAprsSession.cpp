/*
 * Joins the decoder, the station store and the APRS-IS client into one QObject that acts as the
 * decoder's host. Controller monitor lines and server lines both go to the decoder. The decoder's
 * results come back through the host methods, which either store stations and statuses or re-emit
 * them as signals for the window. A single-shot timer, restarted after each pass, removes stations
 * older than the configured lifetime. The server connection is set up by ToggleTcp and logged in
 * by OnConnected.
 */
#include "aprs/TAprsSession.h"

#include "aprs/AprsIsLine.h"
#include "aprs/AprsLog.h"
#include "support/TAfuClock.h"

TAprsSession::TAprsSession(const TAfuClock& clock, QObject* parent)
    : QObject(parent), m_store(this),
      m_decoder(this, [&clock] { return clock.NowUtc().toMSecsSinceEpoch(); }), m_tcp(clock, this),
      m_clock(clock) {
    m_timStnDel.setSingleShot(true);
    connect(&m_timStnDel, &QTimer::timeout, this, &TAprsSession::RemoveExpiredStations);
    connect(&m_tcp, &TCPTheard::Connected, this, &TAprsSession::OnConnected);
    connect(&m_tcp, &TCPTheard::Disconnected, this, [this] { m_bolIgPacketRx = false; });
    connect(&m_tcp, &TCPTheard::StatusText, this, &TAprsSession::TcpStatus);
    // Link changes are reported only while the client runs, so a late event after switching off
    // does not turn the button back on.
    connect(&m_tcp, &TCPTheard::LinkUp, this, [this](bool bolUp) {
        if (m_tcp.IsRunning()) {
            Q_EMIT TcpButton(true, bolUp);
        }
    });
    connect(&m_tcp, &TCPTheard::LinesReceived, this, [this](const QStringList& strlLines) {
        for (const QString& strLine : strlLines) {
            // Switched off while an earlier line of this batch was being handled.
            if (!m_tcp.IsRunning()) {
                break;
            }
            HandleServerLine(strLine);
        }
    });
}

void TAprsSession::SetSettings(const TAprsSessionSettings& recSettings) {
    m_recSettings = recSettings;
    m_decoder.SetSettings(recSettings.recDecode);
    if (m_recSettings.intStationLifetimeMin <= 0) {
        m_timStnDel.stop();
    } else if (!m_timStnDel.isActive()) {
        // The timer is started only if it is not already active. Repeated settings changes
        // therefore do not keep pushing the next pass back.
        m_clock.StartTimer(m_timStnDel, 1000);
    }
}

void TAprsSession::RemoveExpiredStations() {
    m_store.RemoveExpired(m_clock.NowUtc().toMSecsSinceEpoch(),
                          m_recSettings.intStationLifetimeMin);
    // The next pass is started only after this one is finished, so passes never overlap. A
    // lifetime set to 0 ends the cycle.
    if (m_recSettings.intStationLifetimeMin > 0) {
        m_clock.StartTimer(m_timStnDel, 1000);
    }
}

void TAprsSession::ToggleTcp() {
    if (m_tcp.IsRunning()) {
        m_tcp.Close();
        m_bolIgPacketRx = false;
        Q_EMIT TcpButton(false, false);
        return;
    }
    const QString strServer = m_recSettings.strServerLine.trimmed();
    if (strServer.isEmpty()) {
        Q_EMIT NoServerChosen();
        return;
    }
    const TAprsServerEntry recEntry = ParseServerEntry(strServer);
    // The button shows "on, not connected" before the connection is created. LinkUp turns it green
    // later.
    Q_EMIT TcpButton(true, false);
    m_tcp.Create(recEntry.strHost, recEntry.intPort);
}

void TAprsSession::OnConnected() {
    // The flag is cleared so that raw server lines, such as the login reply, are echoed again
    // until the decoder reports an APRS-IS frame.
    m_bolIgPacketRx = false;
    const QString strLogin = BuildAprsIsLogin(m_recSettings.recDecode.strMyCall,
                                              m_recSettings.strPasscode, m_recSettings.strFilter);
    m_tcp.SendLine(strLogin);
    qCInfo(lcAprs) << "APRS-IS login sent for" << m_recSettings.recDecode.strMyCall.trimmed();
}

void TAprsSession::ShowForAprsData(const QString& strLine) {
    m_decoder.ShowForAprsData(strLine);
}

void TAprsSession::HandleServerLine(const QString& strLine) {
    // The list filled here is what DecodeAprs reads as the header and the information field.
    IsLineToMonitorPair(strLine, m_strlTcpAprsDat);
    m_decoder.DecodeAprs(m_strlTcpAprsDat);
    // Once the decoder has seen an APRS-IS frame, it shows header and data lines itself, so the
    // raw echo stops.
    if (!m_bolIgPacketRx) {
        Q_EMIT MonitorLine(strLine, kAprsStyleIgData);
    }
}

void TAprsSession::StoreStation(const TAprsInfo& recInfo, TAprsReportKind kind) {
    Q_UNUSED(kind);
    // Only a newly stored or changed report is announced. Duplicates, kills and rejections stay
    // silent.
    if (m_store.StoreStation(recInfo) == TAprsStationStore::TStoreResult::Stored &&
        m_recSettings.bolSounds) {
        Q_EMIT AnnounceStation(recInfo.strCall.trimmed());
    }
}

void TAprsSession::StoreStatus(const QString& strCall, const QString& strData,
                               const TAprsInfo& recInfo) {
    Q_UNUSED(recInfo);
    m_store.StoreStatus(strCall, strData);
}

void TAprsSession::ShowMonitorLine(const QString& strLine, TAprsMonitorStyle style) {
    Q_EMIT MonitorLine(strLine, style);
}

void TAprsSession::LightRxLamp(int intPort) {
    Q_EMIT RxLamp(intPort);
}

void TAprsSession::ForwardToServer(const TAprsInfo& recInfo) {
    // Frames that came from APRS-IS are never sent back to it. Frames without a call, or sent
    // while not connected, are dropped.
    if (recInfo.intPort == -1 || recInfo.strCall.isEmpty() || !m_tcp.GetTcpConnected()) {
        return;
    }
    if (m_tcp.SendLine(BuildForwardLine(recInfo.strCall, recInfo.strAprsDesAdr, recInfo.strVia,
                                        recInfo.strData))) {
        Q_EMIT DigipeatLamp();
    }
}

void TAprsSession::ShowExtractInfo(const QString& strText) {
    Q_EMIT ExtractInfo(strText);
}
