/*
 * Builds the APRS window and binds it to a TAprsSession, which the window only displays and
 * commands. Session signals feed the monitor view (a TRvDocument coloured through a style sheet),
 * the receive and digipeat lamps, the status label and the on/off indicator. The station store's
 * add, remove and reset signals refresh the station count. The server list comes from outside
 * through SetServerList, and a choice is passed on as ServerChosen only while a real list is
 * shown. Each lamp goes dark through a single-shot timer started via the clock.
 */
#include "aprs/ui/TfrmAprs.h"

#include "aprs/TAprsSession.h"
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "link/ui/TRvView.h"
#include "support/TAfuClock.h"
#include "support/TPrgMsg.h"
#include "widgets/TMyLamp.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Colours of the monitor styles "Normal text", "RS232", "KISS", "IG_HEAD", "IG_DATA",
// "P1_HEAD", "P1_DATA", "P2_HEAD", "P2_DATA".
const QColor kMonitorColors[] = {
    QColor(0, 0, 0),     QColor(128, 128, 128), QColor(128, 0, 128),
    QColor(0, 90, 140),  QColor(0, 140, 0),     QColor(0, 0, 128),
    QColor(0, 128, 255), QColor(128, 64, 0),    QColor(200, 110, 0),
};
} // namespace

TfrmAprs::TfrmAprs(TAprsSession& session, const TAfuClock& clock, QWidget* parent)
    : QWidget(parent), m_session(session), m_clock(clock) {
    setObjectName(QStringLiteral("frmAprs"));
    setWindowTitle(QStringLiteral("APRS"));
    resize(760, 520);

    m_pStyles = new TRvStyleSheet(this);
    // Style number n gets colour n, so the order of kMonitorColors must match the style numbers
    // that MonitorLine passes on.
    for (int n = 0; n < int(std::size(kMonitorColors)); ++n) {
        m_pStyles->SetColor(n, kMonitorColors[n]);
    }

    m_sbtnTcp = new QPushButton(QStringLiteral("TCP"), this);
    m_sbtnTcp->setObjectName(QStringLiteral("sbtnTcp"));
    m_sbtnTcp->setToolTip(QStringLiteral("APRS-IS Verbindung ein/aus"));
    m_lblTcpOnOff = new QLabel(this);
    m_lblTcpOnOff->setObjectName(QStringLiteral("lblTcpOnOff"));
    m_lblTcpOnOff->setMinimumWidth(40);
    m_lblTcpOnOff->setAlignment(Qt::AlignCenter);
    m_lblTcpOnOff->setAutoFillBackground(true);
    m_cbxTcpServer = new QComboBox(this);
    m_cbxTcpServer->setObjectName(QStringLiteral("cbxTcpServer"));
    m_cbxTcpServer->setMinimumContentsLength(28);
    m_cbxTcpServer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cbxTcpServer->setPlaceholderText(QStringLiteral("APRS-IS Server auswählen"));
    m_lmpRxP1 = new TMyLamp(QStringLiteral("Port 1"), this);
    m_lmpRxP1->setObjectName(QStringLiteral("lmpRxP1"));
    m_lmpRxP2 = new TMyLamp(QStringLiteral("Port 2"), this);
    m_lmpRxP2->setObjectName(QStringLiteral("lmpRxP2"));
    // The lamp's caption is a label of its own, so that the language file reaches it.
    m_lmpHfToTcp = new TMyLamp(QString(), this);
    m_lmpHfToTcp->setObjectName(QStringLiteral("lmpHfToTcp"));
    m_lblHfToTcp = new QLabel(QStringLiteral("HF nach TCP Digipeating"), this);
    m_lblHfToTcp->setObjectName(QStringLiteral("lblHfToTcp"));
    // The station count: the number, then the word.
    m_lblStnCount = new QLabel(this);
    m_lblStnCount->setObjectName(QStringLiteral("lblStnCount"));
    m_lblStnCountText = new QLabel(QStringLiteral("Stationen"), this);
    m_lblStnCountText->setObjectName(QStringLiteral("lblStnCountText"));
    // The text of the message shown when "TCP" is pressed without a chosen server; never shown
    // as a control.
    m_lblMsgNoServer =
        new QLabel(QStringLiteral("Bitte erst einen Server im Setup auswählen!"), this);
    m_lblMsgNoServer->setObjectName(QStringLiteral("lblMsgNoServer"));
    m_lblMsgNoServer->hide();
    m_btnDelete = new QPushButton(QStringLiteral("Löschen"), this);
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    m_btnDelete->setToolTip(QStringLiteral("Stationstabelle leeren"));

    m_rveMonitor = new TRvView(this);
    m_rveMonitor->setObjectName(QStringLiteral("rveAprsMonitor"));
    m_pMonDoc = new TRvDocument(*m_rveMonitor->document(), *m_pStyles);
    m_pMonDoc->SetView(m_rveMonitor);
    // Any change of a style colour repaints the monitor's visible area.
    connect(m_pStyles, &TRvStyleSheet::Changed, m_rveMonitor->viewport(),
            qOverload<>(&QWidget::update));

    m_lblTcpStatus = new QLabel(this);
    m_lblTcpStatus->setObjectName(QStringLiteral("lblTcpStatus"));
    m_lblTcpStatus->setTextFormat(Qt::PlainText);

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(m_sbtnTcp);
    pTop->addWidget(m_lblTcpOnOff);
    pTop->addWidget(m_cbxTcpServer);
    pTop->addSpacing(12);
    pTop->addWidget(m_lmpRxP1);
    pTop->addWidget(m_lmpRxP2);
    pTop->addWidget(m_lmpHfToTcp);
    pTop->addWidget(m_lblHfToTcp);
    pTop->addStretch(1);
    pTop->addWidget(m_lblStnCount);
    pTop->addWidget(m_lblStnCountText);
    pTop->addWidget(m_btnDelete);
    auto* pMain = new QVBoxLayout(this);
    pMain->setContentsMargins(4, 4, 4, 4);
    pMain->addLayout(pTop);
    pMain->addWidget(m_rveMonitor, 1);
    pMain->addWidget(m_lblTcpStatus);

    // Single-shot: each lamp goes out kLampMs after the last time its timer was started.
    for (QTimer* pTimer : {&m_timLampP1, &m_timLampP2, &m_timLampHfToTcp}) {
        pTimer->setSingleShot(true);
    }
    connect(&m_timLampP1, &QTimer::timeout, m_lmpRxP1, [this] { m_lmpRxP1->SetLit(false); });
    connect(&m_timLampP2, &QTimer::timeout, m_lmpRxP2, [this] { m_lmpRxP2->SetLit(false); });
    connect(&m_timLampHfToTcp, &QTimer::timeout, m_lmpHfToTcp,
            [this] { m_lmpHfToTcp->SetLit(false); });

    connect(m_sbtnTcp, &QPushButton::clicked, this, &TfrmAprs::TcpButtonPressed);
    connect(m_cbxTcpServer, &QComboBox::activated, this, [this](int intIndex) {
        // Without a server file the box holds only the placeholder item, whose index 0 must not be
        // taken as a server choice.
        if (m_bolHasServerFile) {
            Q_EMIT ServerChosen(intIndex);
        }
    });
    // Clearing the store emits StationsReset, which updates the count through the connection
    // below.
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { m_session.Store().Clear(); });

    connect(&m_session, &TAprsSession::MonitorLine, this,
            [this](const QString& strLine, int intStyle) {
                m_pMonDoc->AddRvText(strLine, intStyle, 0, 0);
            });
    connect(&m_session, &TAprsSession::RxLamp, this, [this](int intPort) {
        if (intPort == 1) {
            LightLamp(m_lmpRxP1, m_timLampP1);
        } else if (intPort == 2) {
            LightLamp(m_lmpRxP2, m_timLampP2);
        }
    });
    connect(&m_session, &TAprsSession::DigipeatLamp, this,
            [this] { LightLamp(m_lmpHfToTcp, m_timLampHfToTcp); });
    connect(&m_session, &TAprsSession::TcpStatus, m_lblTcpStatus, &QLabel::setText);
    connect(&m_session, &TAprsSession::TcpButton, this, &TfrmAprs::ShowTcpState);
    connect(&m_session, &TAprsSession::NoServerChosen, this, [this] {
        QMessageBox::critical(this, GetMsg(QStringLiteral("lblCapError"), QStringLiteral("Fehler")),
                              m_lblMsgNoServer->text());
    });

    TAprsStationStore& store = m_session.Store();
    // StationChanged is left out because a changed station does not change the count.
    connect(&store, &TAprsStationStore::StationAdded, this, &TfrmAprs::UpdateStationCount);
    connect(&store, &TAprsStationStore::StationRemoved, this, &TfrmAprs::UpdateStationCount);
    connect(&store, &TAprsStationStore::StationsReset, this, &TfrmAprs::UpdateStationCount);

    // The window starts as not connected, and with no server list until SetServerList is called
    // with one.
    ShowTcpState(m_session.IsTcpOn(), false);
    UpdateStationCount();
    SetServerList({}, -1);
}

TfrmAprs::~TfrmAprs() {
    // The monitor document is deleted here by hand; the widgets and the style sheet have this
    // window as parent.
    delete m_pMonDoc;
}

void TfrmAprs::SetServerList(const QStringList& strlServers, int intChosen) {
    m_cbxTcpServer->clear();
    m_bolHasServerFile = !strlServers.isEmpty();
    if (!m_bolHasServerFile) {
        m_cbxTcpServer->addItem(QStringLiteral("no server.dat found!"));
        m_cbxTcpServer->setEnabled(false);
        return;
    }
    m_cbxTcpServer->setEnabled(true);
    m_cbxTcpServer->addItems(strlServers);
    // An index out of range, such as -1, leaves no item chosen, so the placeholder text shows.
    m_cbxTcpServer->setCurrentIndex(intChosen >= 0 && intChosen < strlServers.size() ? intChosen
                                                                                     : -1);
}

QString TfrmAprs::ChosenServer() const {
    // Empty while only the "no server.dat found!" item is listed.
    return m_bolHasServerFile ? m_cbxTcpServer->currentText() : QString();
}

bool TfrmAprs::event(QEvent* pEvent) {
    // The signal goes out before the base class handles the activation.
    if (pEvent->type() == QEvent::WindowActivate) {
        Q_EMIT Activated();
    }
    return QWidget::event(pEvent);
}

void TfrmAprs::ShowTcpState(bool bolOn, bool bolConnected) {
    m_lblTcpOnOff->setText(bolOn ? QStringLiteral("on") : QStringLiteral("off"));
    QPalette palState = m_lblTcpOnOff->palette();
    // Off uses the normal button colour; on shows kColConnected once connected and kColTrying
    // while still trying.
    palState.setColor(QPalette::Window, !bolOn         ? palette().color(QPalette::Button)
                                        : bolConnected ? kColConnected
                                                       : kColTrying);
    m_lblTcpOnOff->setPalette(palState);
    // The server can be changed only while the connection is off and a list exists.
    m_cbxTcpServer->setEnabled(!bolOn && m_bolHasServerFile);
    if (!bolOn) {
        m_lblTcpStatus->clear();
    }
}

void TfrmAprs::LightLamp(TMyLamp* pLamp, QTimer& timLamp) {
    pLamp->SetLit(true);
    // Restarting a running timer keeps the lamp lit while receptions come faster than kLampMs
    // apart.
    m_clock.StartTimer(timLamp, kLampMs);
}

void TfrmAprs::UpdateStationCount() {
    m_lblStnCount->setText(QString::number(m_session.Store().Count()));
}

QString TfrmAprs::GetMsg(const QString& strEntry, const QString& strDefault) const {
    // Without a message source the default text is used, passed through TPrgMsg::CrMacroToBreak.
    return m_pPrgMsg != nullptr ? m_pPrgMsg->GetMsg(strEntry, strDefault)
                                : TPrgMsg::CrMacroToBreak(strDefault);
}
