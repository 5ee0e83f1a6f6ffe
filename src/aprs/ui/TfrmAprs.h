#pragma once
// The APRS window: the monitor pane with the nine monitor styles, the receive lamps, the
// APRS-IS "TCP" button with its server choice and status label, and the station count. The
// session does the work; the window shows what it reports and forwards the buttons.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class TAfuClock;
class TAprsSession;
class TMyLamp;
class TPrgMsg;
class TRvDocument;
class TRvStyleSheet;
class TRvView;

class TfrmAprs : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLampMs = 500;
    static inline const QColor kColTrying = QColor(255, 98, 98);
    static inline const QColor kColConnected = QColor(160, 255, 147);

    TfrmAprs(TAprsSession& session, const TAfuClock& clock, QWidget* parent = nullptr);
    ~TfrmAprs() override;

    TRvDocument& MonitorDocument() { return *m_pMonDoc; }
    TRvStyleSheet& MonitorStyles() { return *m_pStyles; }

    // The lines of "Server.dat" (empty when there is no such file) and the chosen index (-1:
    // none).
    void SetServerList(const QStringList& strlServers, int intChosen);
    // The chosen server line; empty when none is chosen.
    QString ChosenServer() const;
    // The program-message catalogue (message-box heads).
    void SetPrgMsg(const TPrgMsg* pPrgMsg) { m_pPrgMsg = pPrgMsg; }

Q_SIGNALS:
    // The operator chose another server (its index in the list).
    void ServerChosen(int intIndex);
    // The "TCP" button was pressed; the owner brings the settings up to date first.
    void TcpButtonPressed();
    // The window became the active terminal window.
    void Activated();

protected:
    bool event(QEvent* pEvent) override;

private:
    void ShowTcpState(bool bolOn, bool bolConnected);
    void LightLamp(TMyLamp* pLamp, QTimer& timLamp);
    void UpdateStationCount();
    QString GetMsg(const QString& strEntry, const QString& strDefault) const;

    TAprsSession& m_session;
    const TAfuClock& m_clock;
    TRvStyleSheet* m_pStyles;
    TRvView* m_rveMonitor;
    TRvDocument* m_pMonDoc;
    QPushButton* m_sbtnTcp;
    QLabel* m_lblTcpOnOff;
    QComboBox* m_cbxTcpServer;
    QLabel* m_lblTcpStatus;
    QLabel* m_lblStnCount;
    QLabel* m_lblStnCountText;
    QLabel* m_lblHfToTcp;
    QLabel* m_lblMsgNoServer;
    QPushButton* m_btnDelete;
    TMyLamp* m_lmpRxP1;
    TMyLamp* m_lmpRxP2;
    TMyLamp* m_lmpHfToTcp;
    QTimer m_timLampP1;
    QTimer m_timLampP2;
    QTimer m_timLampHfToTcp;
    bool m_bolHasServerFile = false;
    const TPrgMsg* m_pPrgMsg = nullptr;
};
