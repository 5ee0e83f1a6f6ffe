/*
 * Builds and drives the HF operating view: a QSO row of station fields, receive and duplex panes
 * above an input editor, a collapsible tool column with switch and mode buttons, and a transfer
 * panel with speed statistics. Received bytes arrive as Windows-1252 and go through TRvDocument
 * objects that batch writes. Typed text leaves through TxData, and most button clicks only emit
 * requests (TxCmd, MainActionWanted); the controller's answer then sets button states through
 * ShowSwitchButton and ShowHfButton. The QSO fields and m_strSavCsvInfo stay in step through
 * MakroChange, with m_bolFilling marking programmatic fills so they are not treated as operator
 * edits.
 */
#include "terminal/ui/TfrmMainHf.h"

#include "config/TSetupModel.h"
#include "link/TKtrState.h"
#include "link/TRvDocument.h"
#include "link/TRvStyleSheet.h"
#include "link/ui/TRvView.h"
#include "support/CodePage.h"
#include "support/CsvCtrl.h"
#include "support/TAfuClock.h"
#include "terminal/ui/TMyInputMemo.h"
#include "widgets/TSpeedDisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The two window titles that SetTitleLayout chooses between; the Velmar title replaces the normal
// one instead of adding to it.
constexpr const char* kTitleNormal = "DOVRIX - AMTOR - RTTY - PSK31 - CW";
constexpr const char* kTitleVelmar = "Velmar - Edition";
// Received text is written into the panes in batches at most this old (program ms): a pane
// then lays out and repaints at most ten times a second, not once per block from the port.
constexpr int kPaneWriteDelayMs = 100;
// Transfer panel colours: reception light green, transmission light red (0x00BBGGRR values
// $C1FFB7 and $B7B7FF).
const QColor kColRxPanel(0xB7, 0xFF, 0xC1);
const QColor kColTxPanel(0xFF, 0xB7, 0xB7);

} // namespace

// Every widget is created before InitialSpeedTimer runs, because that call writes to m_pnlRx, the
// transfer labels and m_spdTransfer, which CreateTransferPanel makes.
TfrmMainHf::TfrmMainHf(const TRvStyleSheet& styles, const TKtrState& state, TSetupModel& setup,
                       TAfuClock& clock, QWidget* parent)
    : QWidget(parent), m_styles(styles), m_state(state), m_setup(setup), m_clock(clock),
      m_stats(clock) {
    setObjectName(QStringLiteral("frmMainHf"));
    setWindowTitle(QString::fromLatin1(kTitleNormal));
    resize(900, 620);

    auto* layMain = new QVBoxLayout(this);
    layMain->setContentsMargins(2, 2, 2, 2);
    layMain->setSpacing(2);
    // The QSO row and the Velmar panel share the top slot. Only one is shown at a time, and
    // SetVelmarLayout switches between them.
    m_mpnlHisInfo = CreateQsoRow();
    m_pnlVelmar = CreateVelmarPanel();
    m_pnlVelmar->hide();
    layMain->addWidget(m_mpnlHisInfo);
    layMain->addWidget(m_pnlVelmar);

    auto* layBody = new QHBoxLayout;
    layBody->setSpacing(2);
    CreatePanes();
    layBody->addWidget(m_splPanes, 1);
    layBody->addWidget(CreateToolColumn());
    layMain->addLayout(layBody, 1);
    layMain->addWidget(CreateTransferPanel());
    // The transfer panel stays hidden until ShowTransferPanel(true) is called.
    m_pnlRx->hide();

    m_timSpeed.setObjectName(QStringLiteral("timSpeed"));
    // THfSpeedStats::kIntervalMs is in program time, and RealMs converts it to the timer's real
    // interval through the clock.
    m_timSpeed.setInterval(m_clock.RealMs(THfSpeedStats::kIntervalMs));
    connect(&m_timSpeed, &QTimer::timeout, this, &TfrmMainHf::SpeedTimerTick);

    // On creation: the receive statistics are set up (the timer stays off).
    InitialSpeedTimer(1);
    // Focus starts in the input editor. NewButton gives every button NoFocus, so clicking a button
    // leaves the focus there.
    m_mimemHf->setFocus();
}

// The timer is stopped before the two documents are deleted. The documents are not deleted by Qt's
// child handling, and here they go before the base destructor removes the views they write to.
TfrmMainHf::~TfrmMainHf() {
    m_timSpeed.stop();
    delete m_pRxDoc;
    delete m_pDupRxDoc;
}

// ---------------------------------------------------------------------------------------------
// Construction

QToolButton* TfrmMainHf::NewButton(const QString& strName, const QString& strCaption,
                                   bool bolCheckable, QWidget* pParent) {
    auto* btn = new QToolButton(pParent);
    btn->setObjectName(strName);
    btn->setText(strCaption);
    btn->setCheckable(bolCheckable);
    btn->setAutoRaise(false);
    // Buttons never take keyboard focus, so clicking one does not pull typing away from the input
    // editor.
    btn->setFocusPolicy(Qt::NoFocus);
    return btn;
}

// Stacks the receive pane, the duplex receive pane and the input editor in a vertical splitter, in
// that order. Indices 0 to 2 of the splitter follow that order.
void TfrmMainHf::CreatePanes() {
    m_splPanes = new QSplitter(Qt::Vertical, this);
    m_splPanes->setObjectName(QStringLiteral("splHf"));
    m_rveRxHf = new TRvView(m_splPanes);
    m_rveRxHf->setObjectName(QStringLiteral("rveRxHf"));
    // Each document wraps the QTextDocument of its view and writes into it with the shared style
    // sheet. The two documents are owned by this window and freed in the destructor.
    m_pRxDoc = new TRvDocument(*m_rveRxHf->document(), m_styles);
    m_pRxDoc->SetView(m_rveRxHf);
    // Both panes hold received text for up to kPaneWriteDelayMs of program time. WriteHeldPaneText
    // flushes that text at once.
    m_pRxDoc->SetWriteDelay(m_clock, kPaneWriteDelayMs);
    m_rveDupRxHf = new TRvView(m_splPanes);
    m_rveDupRxHf->setObjectName(QStringLiteral("rveDupRxHf"));
    m_pDupRxDoc = new TRvDocument(*m_rveDupRxHf->document(), m_styles);
    m_pDupRxDoc->SetView(m_rveDupRxHf);
    m_pDupRxDoc->SetWriteDelay(m_clock, kPaneWriteDelayMs);
    m_mimemHf = new TMyInputMemo(m_splPanes);
    m_mimemHf->setObjectName(QStringLiteral("mimemHf"));
    m_mimemHf->setMinimumHeight(kMinInputHeight);
    m_splPanes->addWidget(m_rveRxHf);
    m_splPanes->addWidget(m_rveDupRxHf);
    m_splPanes->addWidget(m_mimemHf);
    // Index 2 is the input editor. The splitter cannot shrink it to nothing, and kMinInputHeight
    // sets its floor.
    m_splPanes->setCollapsible(2, false);
    m_splPanes->setSizes({330, 100, 150});
    // The duplex pane starts hidden; ShowSwitchButton shows it when the controller reports duplex
    // on.
    m_rveDupRxHf->hide();
    for (TRvView* pView : {m_rveRxHf, m_rveDupRxHf}) {
        // The filter sits on the viewports, which receive the mouse events, not on the views
        // themselves. eventFilter matches it against pView->viewport().
        pView->viewport()->installEventFilter(this);
    }
    // The lambdas drop the sender argument of the TMyInputMemo signals and pass the text or key on
    // by reference.
    connect(m_mimemHf, &TMyInputMemo::OnNewTextInput, this,
            [this](TMyInputMemo*, QString& strNew) { mimemHfNewTextInput(strNew); });
    connect(m_mimemHf, &TMyInputMemo::OnCtrlKeyPress, this,
            [this](TMyInputMemo*, QChar& chrKey) { mimemHfCtrlKeyPress(chrKey); });
}

// Builds the QSO row: the call selector, seven station fields, the search, clear and take-over
// buttons, the counter and the Echo and DOS-conversion toggles. It also creates the receive panes'
// pop-up menu.
QWidget* TfrmMainHf::CreateQsoRow() {
    auto* pnl = new QWidget(this);
    pnl->setObjectName(QStringLiteral("mpnlHisInfo"));
    auto* lay = new QHBoxLayout(pnl);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(3);
    m_cbxCall = new QComboBox(pnl);
    m_cbxCall->setObjectName(QStringLiteral("cbxCall"));
    // Item 0 is a fixed heading. SetCallList keeps it and replaces only the items after it.
    m_cbxCall->addItem(QStringLiteral("Rufzeichen"));
    lay->addWidget(m_cbxCall);

    // The three tables are indexed by the THisField order and must each hold hfCount entries in
    // the same order as m_arrFields.
    static const char* const kOrder[hfCount] = {"edtHisCall",   "edtHisSelCall", "edtHisName",
                                                "edtRstTx",     "edtRstRx",      "edtHisQth",
                                                "edtHisLocator"};
    static const char* const kCaptions[hfCount] = {"Call",   "Selcall", "Name",   "RST TX",
                                                   "RST RX", "QTH",     "Locator"};
    static const int kWidths[hfCount] = {90, 60, 100, 40, 40, 120, 65};
    for (int n = 0; n < hfCount; ++n) {
        auto* edt = new QLineEdit(pnl);
        edt->setObjectName(QString::fromLatin1(kOrder[n]));
        edt->setPlaceholderText(QString::fromLatin1(kCaptions[n]));
        edt->setMinimumWidth(kWidths[n]);
        m_arrFields[static_cast<size_t>(n)] = edt;
        // The QTH field gets stretch 2, so it takes twice the spare width of each other field.
        lay->addWidget(edt, n == hfQth ? 2 : 1);
        const auto enuField = static_cast<THisField>(n);
        // Each field reports its own THisField, so MakroChange can tell a change of the call apart
        // from a change of any other field.
        connect(edt, &QLineEdit::textChanged, this, [this, enuField] { MakroChange(enuField); });
    }
    // The call field is filtered so that Return starts a search (see eventFilter).
    m_arrFields[hfCall]->installEventFilter(this);

    m_sbtnShowForInfo =
        NewButton(QStringLiteral("sbtnShowForInfo"), QStringLiteral("?"), false, pnl);
    m_sbtnShowForInfo->setToolTip(QStringLiteral("Stationsinformation suchen"));
    m_sbtnTrashQso = NewButton(QStringLiteral("sbtnTrashQso"), QStringLiteral("X"), false, pnl);
    m_sbtnTrashQso->setToolTip(QStringLiteral("Alle Felder löschen..."));
    m_sbtnEditQsoInfo =
        NewButton(QStringLiteral("sbtnEditQsoInfo"), QStringLiteral("+"), false, pnl);
    m_sbtnEditQsoInfo->setToolTip(
        QStringLiteral("Informationen in ein Verbindungsbuch übernehmen..."));
    // The three buttons start hidden; UpdateQsoButtons shows them once the fields hold text.
    for (QToolButton* btn : {m_sbtnShowForInfo, m_sbtnTrashQso, m_sbtnEditQsoInfo}) {
        btn->hide();
        lay->addWidget(btn);
    }
    connect(m_sbtnShowForInfo, &QToolButton::clicked, this, &TfrmMainHf::SearchClick);
    connect(m_sbtnTrashQso, &QToolButton::clicked, this, [this] { ResetQsoInfo(true); });
    connect(m_sbtnEditQsoInfo, &QToolButton::clicked, this, &TfrmMainHf::TakeOverClick);

    // The counter is a button with an instant pop-up menu, so any click opens Up, Down and Reset.
    // Its caption shows the stored value.
    m_pnlCounter = NewButton(QStringLiteral("pnlCounter"), QStringLiteral("0"), false, pnl);
    m_pnlCounter->setPopupMode(QToolButton::InstantPopup);
    m_pmnuCounter = new QMenu(m_pnlCounter);
    m_pmnuCounter->setObjectName(QStringLiteral("pmnuCounter"));
    m_pmnuCounter->addAction(QStringLiteral("Up"), this, &TfrmMainHf::CounterUp)
        ->setObjectName(QStringLiteral("mnuCounterUp"));
    m_pmnuCounter->addAction(QStringLiteral("Down"), this, &TfrmMainHf::CounterDown)
        ->setObjectName(QStringLiteral("mnuCounterDown"));
    m_pmnuCounter->addAction(QStringLiteral("Reset"), this, &TfrmMainHf::CounterReset)
        ->setObjectName(QStringLiteral("mnuCounterReset"));
    m_pnlCounter->setMenu(m_pmnuCounter);
    lay->addWidget(m_pnlCounter);
    m_pnlCounter->setText(QString::number(Counter()));

    m_mbtnEcho = NewButton(QStringLiteral("mbtnEcho"), QStringLiteral("E"), true, pnl);
    // The checked states are read from the settings before the toggled handlers are connected, so
    // the initial setChecked does not write the values back.
    m_mbtnEcho->setChecked(m_setup.Bool({kKeyHfChannel, "Echo"}));
    m_mbtnDOSConv = NewButton(QStringLiteral("mbtnDOSConv"), QStringLiteral("üä"), true, pnl);
    m_mbtnDOSConv->setChecked(m_setup.Bool({kKeyHfChannel, "DOSconv"}));
    // Each toggle writes straight to the settings. RefreshFromSettings reads them back after the
    // settings change elsewhere.
    connect(m_mbtnEcho, &QToolButton::toggled, this, [this](bool bolOn) {
        m_setup.SetBool({kKeyHfChannel, "Echo"}, bolOn);
    });
    connect(m_mbtnDOSConv, &QToolButton::toggled, this, [this](bool bolOn) {
        m_setup.SetBool({kKeyHfChannel, "DOSconv"}, bolOn);
    });
    lay->addWidget(m_mbtnEcho);
    lay->addWidget(m_mbtnDOSConv);

    // The receive panes' popup.
    m_pmnuHisMakro = new QMenu(this);
    m_pmnuHisMakro->setObjectName(QStringLiteral("pmnuHisMakro"));
    const struct {
        const char* strName;
        const char* strCaption;
        THisMakroItem enuItem;
    } kItems[] = {{"mnuHisCall", "Rufzeichen", hmCall},
                  {"mnuHisSelCall", "Selrufzeichen", hmSelCall},
                  {"mnuHisName", "Name", hmName},
                  {"mnuHisRstRx", "RST RX", hmRstRx},
                  {"mnuHisQth", "Standort", hmQth},
                  {"mnuHisLocator", "Locator", hmLocator},
                  {"mnuHisEdit", "Editieren...", hmEdit},
                  {"mnuHisCopy", "Kopieren", hmCopy},
                  {"mnuHisExport", "Text exportieren...", hmExport}};
    for (const auto& recItem : kItems) {
        // A separator goes in front of the hmEdit entry, which splits the field-filling items from
        // Edit, Copy and Export.
        if (recItem.enuItem == hmEdit) {
            m_pmnuHisMakro->addSeparator();
        }
        const THisMakroItem enuItem = recItem.enuItem;
        // Every item passes its own THisMakroItem to HisMakroClick. The selection it acts on is
        // the one ShowHisMakroPopup stored in m_strLastSelect.
        m_pmnuHisMakro
            ->addAction(QString::fromUtf8(recItem.strCaption), this,
                        [this, enuItem] { HisMakroClick(enuItem); })
            ->setObjectName(QString::fromLatin1(recItem.strName));
    }
    return pnl;
}

// Builds the Velmar panel's mode selector. Choosing an entry only emits requests, and the selector
// does not track the controller state.
QWidget* TfrmMainHf::CreateVelmarPanel() {
    auto* pnl = new QWidget(this);
    pnl->setObjectName(QStringLiteral("pnlVelmar"));
    auto* lay = new QHBoxLayout(pnl);
    lay->setContentsMargins(0, 0, 0, 0);
    m_cbxVelmarMode = new QComboBox(pnl);
    m_cbxVelmarMode->setObjectName(QStringLiteral("cbxVelmarMode"));
    m_cbxVelmarMode->addItems(
        {QStringLiteral("DOVRIX"), QStringLiteral("SITOR"), QStringLiteral("SITOR FEC")});
    lay->addWidget(m_cbxVelmarMode);
    lay->addStretch(1);
    // QComboBox::activated fires only on an operator choice, so setting the index from code sends
    // nothing.
    connect(m_cbxVelmarMode, &QComboBox::activated, this, [this](int intIndex) {
        if (intIndex == 0) {
            // Index 0 asks for the Dovrix action and then sends the two controller commands in
            // this order. Index 1 asks for AMTOR, and any later index asks for actAmtorM.
            Q_EMIT MainActionWanted(TMainActionId::actDovrix);
            Q_EMIT TxCmd("L 2");
            Q_EMIT TxCmd("VD 1");
        } else if (intIndex == 1) {
            Q_EMIT MainActionWanted(TMainActionId::actAmtor);
        } else {
            Q_EMIT MainActionWanted(TMainActionId::actAmtorM);
        }
    });
    return pnl;
}

// Builds the right-hand column: the collapse button, the frequency selector with SET, the switch
// buttons, and one hidden panel each for RTTY, PSK31 and CW. SetLayoutForMode picks which mode
// panel is shown.
QWidget* TfrmMainHf::CreateToolColumn() {
    m_pnlTools = new QWidget(this);
    m_pnlTools->setObjectName(QStringLiteral("pnlTools"));
    auto* layTools = new QVBoxLayout(m_pnlTools);
    layTools->setContentsMargins(0, 0, 0, 0);
    layTools->setSpacing(2);
    m_mbtnShowToolBar =
        NewButton(QStringLiteral("mbtnShowToolBar"), QStringLiteral("»"), false, m_pnlTools);
    // ToggleToolColumn hides only m_pnlToolBody, so the collapse button itself stays reachable.
    connect(m_mbtnShowToolBar, &QToolButton::clicked, this, &TfrmMainHf::ToggleToolColumn);
    layTools->addWidget(m_mbtnShowToolBar, 0, Qt::AlignRight);

    m_pnlToolBody = new QWidget(m_pnlTools);
    auto* layBody = new QVBoxLayout(m_pnlToolBody);
    layBody->setContentsMargins(0, 0, 0, 0);
    layBody->setSpacing(2);

    // Frequency selector with its button, then the switch buttons (the Dovrix panel).
    m_cbxQrg = new QComboBox(m_pnlToolBody);
    m_cbxQrg->setObjectName(QStringLiteral("cbxQrg"));
    m_cbxQrg->setMinimumWidth(110);
    layBody->addWidget(m_cbxQrg);
    m_mbtnSetQrg =
        NewButton(QStringLiteral("mbtnSetQrg"), QStringLiteral("SET"), false, m_pnlToolBody);
    m_mbtnSetQrg->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_mbtnSetQrg, &QToolButton::clicked, this, &TfrmMainHf::PressQrgButton);
    layBody->addWidget(m_mbtnSetQrg);

    auto* pnlSwitch = new QWidget(m_pnlToolBody);
    pnlSwitch->setObjectName(QStringLiteral("pnlDovrix"));
    auto* laySwitch = new QVBoxLayout(pnlSwitch);
    laySwitch->setContentsMargins(0, 0, 0, 0);
    // Each button overlaps the one above by one pixel.
    laySwitch->setSpacing(-1);
    // The table is indexed by TSwitchButton and must hold sbCount rows in that order, because
    // m_arrSwitch and m_arrSwitchVisible use the same index.
    static const struct {
        const char* strName;
        const char* strCaption;
        TMainActionId idAction;
    } kSwitches[sbCount] = {{"mbtnListen", "LISTEN", TMainActionId::actListen},
                            {"mbtnBox", "BOX", TMainActionId::actBox},
                            {"mbtnRemote", "REMOTE", TMainActionId::actRemote},
                            {"mbtnScan", "SCAN", TMainActionId::actScan},
                            {"mbtnDovrixDuplex", "DUPLEX", TMainActionId::actDovrixDuplex},
                            {"mbtnDovrixL3", "D III", TMainActionId::actDovrixL3}};
    for (int n = 0; n < sbCount; ++n) {
        QToolButton* btn = NewButton(QString::fromLatin1(kSwitches[n].strName),
                                     QString::fromLatin1(kSwitches[n].strCaption), true, pnlSwitch);
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const TMainActionId idAction = kSwitches[n].idAction;
        // The controller's answer sets the state, not the click.
        connect(btn, &QToolButton::clicked, this, [this, btn, idAction](bool bolChecked) {
            // Qt has already flipped the check mark, so the handler flips it back. The button
            // changes only when ShowSwitchButton reports the controller's new state.
            btn->setChecked(!bolChecked);
            Q_EMIT MainActionWanted(idAction);
        });
        laySwitch->addWidget(btn);
        m_arrSwitch[static_cast<size_t>(n)] = btn;
        // The REMOTE switch starts hidden and appears only in the Velmar layout (see
        // SetVelmarLayout). m_arrSwitchVisible keeps the wanted visibility of each switch.
        m_arrSwitchVisible[static_cast<size_t>(n)] = n != sbRemote;
        btn->setVisible(m_arrSwitchVisible[static_cast<size_t>(n)]);
    }
    layBody->addWidget(pnlSwitch);

    // Mode panels.
    m_pnlRtty = new QWidget(m_pnlToolBody);
    m_pnlRtty->setObjectName(QStringLiteral("pnlRtty"));
    {
        auto* lay = new QVBoxLayout(m_pnlRtty);
        lay->setContentsMargins(0, 4, 0, 0);
        lay->setSpacing(2);
        QToolButton* btnBaud =
            NewButton(QStringLiteral("mbtnRttyBaud"), QStringLiteral("BAUD"), false, m_pnlRtty);
        btnBaud->setPopupMode(QToolButton::InstantPopup);
        auto* mnuBaud = new QMenu(btnBaud);
        mnuBaud->setObjectName(QStringLiteral("pmnuRttyBaud"));
        for (const char* strRate : {"45", "50", "75", "100"}) {
            // The commands are "BAUD 45", "BAUD 50", "BAUD 75" and "BAUD 100", and each menu item
            // sends its own command.
            const QByteArray bytCmd = QByteArray("BAUD ") + strRate;
            mnuBaud
                ->addAction(QString::fromLatin1(strRate) + QStringLiteral(" Baud"), this,
                            [this, bytCmd] { Q_EMIT TxCmd(bytCmd); })
                ->setObjectName(QStringLiteral("mnuRttyBaud") + QString::fromLatin1(strRate));
        }
        btnBaud->setMenu(mnuBaud);
        QToolButton* btnShift =
            NewButton(QStringLiteral("mbtnRttyShift"), QStringLiteral("SHIFT"), false, m_pnlRtty);
        btnShift->setPopupMode(QToolButton::InstantPopup);
        auto* mnuShift = new QMenu(btnShift);
        mnuShift->setObjectName(QStringLiteral("pmnuRttyShift"));
        const char* const kShift[] = {"TX und RX normal", "RX reverse", "TX reverse",
                                      "TX und RX reverse"};
        for (int n = 0; n < 4; ++n) {
            // Item n sends "TR n": "TX und RX normal" sends "TR 0" and "TX und RX reverse" sends
            // "TR 3". The order of kShift is the command number.
            const QByteArray bytCmd = "TR " + QByteArray::number(n);
            mnuShift
                ->addAction(QString::fromLatin1(kShift[n]), this,
                            [this, bytCmd] { Q_EMIT TxCmd(bytCmd); })
                ->setObjectName(QStringLiteral("mnuRttyShift") + QString::number(n));
        }
        btnShift->setMenu(mnuShift);
        for (QToolButton* btn : {btnBaud, btnShift}) {
            btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            lay->addWidget(btn);
        }
    }
    m_pnlPsk31 = new QWidget(m_pnlToolBody);
    m_pnlPsk31->setObjectName(QStringLiteral("pnlPsk31"));
    m_pnlCw = new QWidget(m_pnlToolBody);
    m_pnlCw->setObjectName(QStringLiteral("pnlCw"));
    const struct {
        QWidget* pPanel;
        const char* strName;
        const char* strCaption;
        std::uint8_t bytChar; // 0: the command "SHow"
        bool bolCheckable;
    } kCharButtons[] = {{m_pnlPsk31, "mbtnPsk31Up", "UP", 12, false},
                        {m_pnlPsk31, "mbtnPsk31Down", "DOWN", 11, false},
                        {m_pnlPsk31, "mbtnPsk31Reset", "RESET", 6, false},
                        {m_pnlPsk31, "mbtnPsk31Squelch", "SQL", 3, true},
                        {m_pnlPsk31, "mbtnPsk31Net", "NET", 14, true},
                        {m_pnlPsk31, "mbtnPsk31Betriebsart", "INV-DQ", 2, true},
                        {m_pnlCw, "mbtnCwUp", "UP", 21, false},
                        {m_pnlCw, "mbtnCwDown", "DOWN", 4, false},
                        {m_pnlCw, "mbtnCwAuto", "AUTO", 6, true},
                        {m_pnlCw, "mbtnCwSpeed", "SPEED", 0, false}};
    // The PSK31 and CW panels get their layouts before the button loop, which adds each button
    // through pPanel->layout(). Without a layout that call would have nothing to add to.
    for (QWidget* pPanel : {m_pnlPsk31, m_pnlCw}) {
        auto* lay = new QVBoxLayout(pPanel);
        lay->setContentsMargins(0, 4, 0, 0);
        lay->setSpacing(2);
    }
    for (const auto& recButton : kCharButtons) {
        QToolButton* btn = NewButton(QString::fromLatin1(recButton.strName),
                                     QString::fromLatin1(recButton.strCaption),
                                     recButton.bolCheckable, recButton.pPanel);
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const std::uint8_t bytChar = recButton.bytChar;
        // For checkable buttons this handler works like the switch handler; a non-checkable button
        // only sends.
        connect(btn, &QToolButton::clicked, this, [this, btn, bytChar](bool bolChecked) {
            // A toggle shows what the controller answers, not the click.
            if (btn->isCheckable()) {
                btn->setChecked(!bolChecked);
            }
            // A zero code sends the text command "SHow". Any other value goes out as one raw byte
            // through SendChar.
            if (bytChar == 0) {
                Q_EMIT TxCmd("SHow");
            } else {
                SendChar(bytChar);
            }
        });
        recButton.pPanel->layout()->addWidget(btn);
    }
    // The three mode panels start hidden. ShownToolPanel reads their hidden state back as a prompt
    // code.
    for (QWidget* pPanel : {m_pnlRtty, m_pnlPsk31, m_pnlCw}) {
        layBody->addWidget(pPanel);
        pPanel->hide();
    }
    layBody->addStretch(1);
    layTools->addWidget(m_pnlToolBody, 1);
    return m_pnlTools;
}

// Builds the transfer panel: a grid of labels, the speed display and the Abort and Close buttons.
// The label object names are the keys TransferLabel looks up.
QWidget* TfrmMainHf::CreateTransferPanel() {
    m_pnlRx = new QFrame(this);
    m_pnlRx->setObjectName(QStringLiteral("pnlRx"));
    m_pnlRx->setFrameShape(QFrame::StyledPanel);
    m_pnlRx->setAutoFillBackground(true);
    auto* lay = new QGridLayout(m_pnlRx);
    lay->setContentsMargins(4, 2, 4, 2);
    // Every label gets an object name and a minimum width of 80, so the panel keeps its layout
    // while the labels are empty.
    const auto fnLabel = [this](const char* strName) {
        auto* lbl = new QLabel(m_pnlRx);
        lbl->setObjectName(QString::fromLatin1(strName));
        lbl->setMinimumWidth(80);
        return lbl;
    };
    m_lblFileName = fnLabel("lblFileName");
    m_lblRx = fnLabel("lblRx");
    m_lblRxTime = fnLabel("lblRxTime");
    m_lblRxElap = fnLabel("lblRxElap");
    m_lblSpeedA = fnLabel("lblSpeedA");
    m_lblSpeedD = fnLabel("lblSpeedD");
    m_spdTransfer = new TSpeedDisplay(m_pnlRx);
    m_spdTransfer->setObjectName(QStringLiteral("spdTransfer"));
    m_spdTransfer->setFixedSize(300, 50);
    m_spdTransfer->InitialDisplay();
    QToolButton* btnAbort =
        NewButton(QStringLiteral("mbtnAbort"), QStringLiteral("Abort"), false, m_pnlRx);
    QToolButton* btnClose =
        NewButton(QStringLiteral("mbtnClose"), QStringLiteral("Close"), false, m_pnlRx);
    connect(btnAbort, &QToolButton::clicked, this, &TfrmMainHf::AbortClick);
    // Close only hides the panel; it does not stop the statistics timer.
    connect(btnClose, &QToolButton::clicked, this, [this] { ShowTransferPanel(false); });
    // Row 0 has the file name across three columns. The speed display spans all three rows in
    // column 3, and the buttons sit in column 4.
    lay->addWidget(m_lblFileName, 0, 0, 1, 3);
    lay->addWidget(m_lblRx, 1, 0);
    lay->addWidget(m_lblRxTime, 1, 1);
    lay->addWidget(m_lblRxElap, 1, 2);
    lay->addWidget(m_lblSpeedA, 2, 0);
    lay->addWidget(m_lblSpeedD, 2, 1);
    lay->addWidget(m_spdTransfer, 0, 3, 3, 1);
    lay->addWidget(btnAbort, 0, 4);
    lay->addWidget(btnClose, 1, 4);
    return m_pnlRx;
}

// ---------------------------------------------------------------------------------------------
// Panes

void TfrmMainHf::AddHfRxText(QByteArrayView bytText, bool bolDuplex) {
    // The bytes are decoded as Windows-1252. Received text uses style 3 in the main or duplex
    // pane, and AddHfEchoText writes echoed text in style 4, always into the main pane.
    TRvDocument& doc = bolDuplex ? *m_pDupRxDoc : *m_pRxDoc;
    doc.AddRvText(CodePage::Cp1252ToUnicode(bytText.toByteArray()), 3);
}

void TfrmMainHf::AddHfEchoText(QByteArrayView bytText) {
    m_pRxDoc->AddRvText(CodePage::Cp1252ToUnicode(bytText.toByteArray()), 4);
}

bool TfrmMainHf::EchoShown() const {
    return m_mbtnEcho->isChecked();
}

bool TfrmMainHf::DosConversion() const {
    return m_mbtnDOSConv->isChecked();
}

void TfrmMainHf::WriteHeldPaneText() {
    // Flushes the text both documents are holding, so it is laid out before a layout change
    // instead of after it.
    m_pRxDoc->WriteHeld();
    m_pDupRxDoc->WriteHeld();
}

void TfrmMainHf::ClearRxPanes() {
    m_pRxDoc->Clear();
    m_pDupRxDoc->Clear();
}

void TfrmMainHf::ClearInput() {
    m_mimemHf->ClearAllLines();
}

void TfrmMainHf::RefreshFromSettings() {
    // Brings the toggles and the counter caption back in line with the settings. Setting a toggle
    // here also fires its handler, which writes the same value back.
    m_mbtnEcho->setChecked(m_setup.Bool({kKeyHfChannel, "Echo"}));
    m_mbtnDOSConv->setChecked(m_setup.Bool({kKeyHfChannel, "DOSconv"}));
    m_pnlCounter->setText(QString::number(Counter()));
}

void TfrmMainHf::SetAutoLineFeed(int intColumns) {
    // The column count is clamped to 10..80 before it is narrowed to a byte, so 120 becomes 80 and
    // 5 becomes 10.
    m_mimemHf->SetAutoLineFeed(static_cast<std::uint8_t>(qBound(10, intColumns, 80)));
}

void TfrmMainHf::SaveContents(const QString& strFolder) const {
    // QDir::path gives the folder in Qt's separator form, and a single '/' is appended before each
    // file name.
    const QString strDir = QDir(strFolder).path() + QLatin1Char('/');
    m_pRxDoc->SaveToFile(strDir + QStringLiteral("HFrx.dat"));
    m_pDupRxDoc->SaveToFile(strDir + QStringLiteral("DupHFrx.dat"));
    // The editor text goes through QSaveFile, so an existing HFtx.dat is replaced only if commit
    // succeeds. If open fails, nothing is written and no error is reported.
    QSaveFile fileTx(strDir + QStringLiteral("HFtx.dat"));
    if (fileTx.open(QIODevice::WriteOnly)) {
        fileTx.write(CodePage::UnicodeToCp1252(m_mimemHf->Text()));
        fileTx.commit();
    }
}

void TfrmMainHf::LoadContents(const QString& strFolder) {
    const QString strDir = QDir(strFolder).path() + QLatin1Char('/');
    // Each document loads its own file. The editor text is read from HFtx.dat as Windows-1252.
    m_pRxDoc->LoadFromFile(strDir + QStringLiteral("HFrx.dat"));
    m_pDupRxDoc->LoadFromFile(strDir + QStringLiteral("DupHFrx.dat"));
    QFile fileTx(strDir + QStringLiteral("HFtx.dat"));
    // The editor keeps at most its line limit; a file far beyond that is not the editor's.
    if (fileTx.size() <= TRvDocument::kMaxFileSize && fileTx.open(QIODevice::ReadOnly)) {
        m_mimemHf->SetText(CodePage::Cp1252ToUnicode(fileTx.readAll()));
    }
}

// ---------------------------------------------------------------------------------------------
// Release path and control keys

void TfrmMainHf::mimemHfNewTextInput(QString& strNew) {
    // An empty release sends nothing and emits no TextReleased.
    if (strNew.isEmpty()) {
        return;
    }
    // The controller gets Windows-1252 bytes, while TextReleased carries the same text as a
    // QString for other listeners.
    Q_EMIT TxData(CodePage::UnicodeToCp1252(strNew));
    Q_EMIT TextReleased(strNew);
}

void TfrmMainHf::mimemHfCtrlKeyPress(QChar& chrKey) {
    const ushort intKey = chrKey.unicode();
    // Code 27 is not sent to the controller; it asks for the command action instead.
    if (intKey == 27) {
        Q_EMIT MainActionWanted(TMainActionId::actCmd);
        return;
    }
    // Any other control code goes out as that byte followed by CR.
    QByteArray bytSend(1, static_cast<char>(intKey));
    bytSend += '\r';
    Q_EMIT TxData(bytSend);
    // The input editor shows the key without sending it again. The letter is the code plus 64, so
    // code 3 shows "[CTRL-C]".
    m_mimemHf->AddInputOnly(QStringLiteral("[CTRL-%1]\r").arg(QChar(intKey + 64)));
    // Every control key sent also asks for any connection alert to stop.
    Q_EMIT ConnectionAlertStopWanted();
}

void TfrmMainHf::SendChar(std::uint8_t bytChar) {
    // Sends one raw byte, with no CR and no code-page conversion.
    Q_EMIT TxData(QByteArray(1, static_cast<char>(bytChar)));
}

// ---------------------------------------------------------------------------------------------
// QSO information

QString TfrmMainHf::Field(THisField enuField) const {
    // The field is read by its THisField index in m_arrFields, the order CreateQsoRow filled.
    return m_arrFields[static_cast<size_t>(enuField)]->text();
}

void TfrmMainHf::SetField(THisField enuField, const QString& strText) {
    // Setting a different text fires textChanged and so MakroChange. Callers that do not want an
    // operator edit set m_bolFilling around the call.
    m_arrFields[static_cast<size_t>(enuField)]->setText(strText);
}

void TfrmMainHf::ResetQsoInfo(bool bolDeleteMainCall) {
    // The previous flag is restored afterwards, so a caller that was already filling stays
    // filling.
    const bool bolWasFilling = m_bolFilling;
    // Clearing is not an edit: the record is not rebuilt from the emptied fields.
    m_bolFilling = true;
    // Clears every field from hfSelCall on. The call field is cleared only on request, so a new
    // call typed by the operator survives the reset it triggers.
    for (int n = hfSelCall; n < hfCount; ++n) {
        m_arrFields[static_cast<size_t>(n)]->clear();
    }
    // While m_bolFilling is set, clearing the call runs MakroChange(hfCall) without calling
    // ResetQsoInfo again.
    if (bolDeleteMainCall) {
        m_arrFields[hfCall]->clear();
    }
    m_bolFilling = bolWasFilling;
    // The saved record goes as well, and CBookInfoWanted with an empty string tells listeners
    // there is no callbook entry now.
    m_strSavCsvInfo.clear();
    UpdateQsoButtons();
    Q_EMIT CBookInfoWanted(QString());
}

void TfrmMainHf::SetCsvInfoToEdt(const QString& strCsv) {
    // The flag is set before ResetQsoInfo(false), which restores it to true when it returns. Every
    // SetField below therefore counts as a fill, not an edit.
    m_bolFilling = true;
    ResetQsoInfo(false);
    // The record's fields: 0 call, 2 QTH, 7 name, 11 selective call, 13 the robust flag, 14
    // locator. MakroChange writes them back in the same positions.
    const QString strCall = CsvCtrl::GetField(0, strCsv);
    if (!strCall.isEmpty()) {
        // Without an m_fnHfActive callback the callbook info is always passed on. With one, it is
        // passed on only while that callback returns true.
        if (!m_fnHfActive || m_fnHfActive()) {
            Q_EMIT CBookInfoWanted(strCsv);
        }
        SetField(hfCall, strCall);
        SetField(hfSelCall, CsvCtrl::GetField(11, strCsv));
        SetField(hfName, CsvCtrl::GetField(7, strCsv));
        SetField(hfQth, CsvCtrl::GetField(2, strCsv));
        SetField(hfLocator, CsvCtrl::GetField(14, strCsv));
        // Only the exact text "1" in field 13 asks for robust mode; any other value, empty
        // included, asks for it off.
        Q_EMIT RobustWanted(CsvCtrl::GetField(13, strCsv) == QLatin1String("1"));
    } else {
        // A record without a call is still passed on as callbook info, but no field is filled.
        Q_EMIT CBookInfoWanted(strCsv);
    }
    // The record is kept even when its call is empty, and later edits rebuild it in MakroChange.
    m_strSavCsvInfo = strCsv;
    m_bolFilling = false;
    UpdateQsoButtons();
}

bool TfrmMainHf::GetQsoInfo() const {
    // True if any of the seven fields holds any text, whitespace included. UpdateQsoButtons trims
    // only the call, so a call of " " shows the clear button but not search.
    return std::any_of(m_arrFields.begin(), m_arrFields.end(),
                       [](const QLineEdit* edt) { return !edt->text().isEmpty(); });
}

void TfrmMainHf::UpdateQsoButtons() {
    // Search and take-over need a non-blank call; the clear button needs any text in any field.
    const bool bolCall = !Field(hfCall).trimmed().isEmpty();
    m_sbtnShowForInfo->setVisible(bolCall);
    m_sbtnEditQsoInfo->setVisible(bolCall);
    // Example: only the name filled gives search and take-over hidden and clear shown.
    m_sbtnTrashQso->setVisible(GetQsoInfo());
}

void TfrmMainHf::MakroChange(THisField enuField) {
    // A change of the call always updates the buttons and reports the trimmed call.
    if (enuField == hfCall) {
        UpdateQsoButtons();
        Q_EMIT CallChanged(Field(hfCall).trimmed());
        if (!m_bolFilling) {
            // An operator edit of the call empties the other fields and the saved record, because
            // they belonged to the previous station.
            ResetQsoInfo(false);
        }
    } else if (!m_bolFilling) {
        m_sbtnTrashQso->setVisible(GetQsoInfo());
        // The record keeps the callbook's other fields; the row's fields replace theirs.
        const QString strOld = m_strSavCsvInfo;
        QString strNew;
        // AppendField adds one value to the record being built, field by field from position 0 to
        // 14.
        const auto fnAdd = [&strNew](const QString& strValue) {
            strNew = CsvCtrl::AppendField(strValue, strNew);
        };
        const auto fnOld = [&strOld](int intIndex) { return CsvCtrl::GetField(intIndex, strOld); };
        // Positions 0, 2, 7, 11 and 14 come from the row, matching SetCsvInfoToEdt. Positions 1, 3
        // to 6, 8 to 10, 12 and 13 are copied from the old record, and they are empty when there
        // was none.
        fnAdd(Field(hfCall));
        fnAdd(fnOld(1));
        fnAdd(Field(hfQth));
        for (int n = 3; n <= 6; ++n) {
            fnAdd(fnOld(n));
        }
        fnAdd(Field(hfName));
        for (int n = 8; n <= 10; ++n) {
            fnAdd(fnOld(n));
        }
        fnAdd(Field(hfSelCall));
        fnAdd(fnOld(12));
        fnAdd(fnOld(13));
        fnAdd(Field(hfLocator));
        // The rebuilt record becomes the saved one and is passed on at once, so listeners see each
        // keystroke.
        m_strSavCsvInfo = strNew;
        Q_EMIT CBookInfoWanted(m_strSavCsvInfo);
    }
    Q_EMIT QsoInfoChanged();
}

void TfrmMainHf::SearchClick() {
    // The call is trimmed for the search. The selective call is read before the signal so it can
    // be put back if the field is empty once SearchWanted returns.
    const QString strCall = Field(hfCall).trimmed();
    const QString strSelCall = Field(hfSelCall);
    Q_EMIT SearchWanted(strCall);
    // A result without a selective call keeps the one typed before.
    if (Field(hfSelCall).isEmpty() && !strSelCall.isEmpty()) {
        const bool bolWas = m_bolFilling;
        m_bolFilling = true;
        SetField(hfSelCall, strSelCall);
        m_bolFilling = bolWas;
    }
    // Selecting the whole call after a search lets the operator type the next call over it.
    m_arrFields[hfCall]->selectAll();
    m_arrFields[hfCall]->setFocus();
}

void TfrmMainHf::TakeOverClick() {
    // Without a saved record but with a call, a search runs first; whatever it left in
    // m_strSavCsvInfo is what gets taken over.
    if (m_strSavCsvInfo.isEmpty() && !Field(hfCall).trimmed().isEmpty()) {
        SearchClick();
    }
    Q_EMIT TakeOverWanted(m_strSavCsvInfo);
}

int TfrmMainHf::Counter() const {
    // The setting is stored as text: a non-number reads as 0, and a value is held within
    // 0..kCounterMax.
    return qBound(0, m_setup.Text({kKeyHfChannel, "Counter"}).trimmed().toInt(), kCounterMax);
}

void TfrmMainHf::SetCounter(int intValue) {
    // Every write is clamped too, and the caption always shows what was stored.
    intValue = qBound(0, intValue, kCounterMax);
    m_setup.SetText({kKeyHfChannel, "Counter"}, QString::number(intValue));
    m_pnlCounter->setText(QString::number(intValue));
}

void TfrmMainHf::CounterUp() {
    // Up at kCounterMax and Down at 0 do nothing, so the counter does not wrap.
    if (Counter() < kCounterMax) {
        SetCounter(Counter() + 1);
    }
}

void TfrmMainHf::CounterDown() {
    if (Counter() > 0) {
        SetCounter(Counter() - 1);
    }
}

void TfrmMainHf::CounterReset() {
    // Without an m_fnAsk callback the counter is never reset; with one, only a true answer resets
    // it.
    if (m_fnAsk && m_fnAsk(Msg(QStringLiteral("lblQueResetCounter"),
                               QStringLiteral("Zähler zurücksetzen ?")))) {
        SetCounter(0);
    }
}

QString TfrmMainHf::Msg(const QString& strEntry, const QString& strDefault) const {
    // Catalogue texts come through m_fnMsg when it is set, otherwise the given default is used.
    return m_fnMsg ? m_fnMsg(strEntry, strDefault) : strDefault;
}

void TfrmMainHf::HisMakroClick(THisMakroItem enuItem) {
    // The selection is copied first, so every branch works on the text that was selected when the
    // pop-up opened.
    const QString strSel = m_strLastSelect;
    switch (enuItem) {
    case hmCall: {
        // The call is set as a fill, so the other fields are not emptied, and then a search looks
        // up the new call.
        const bool bolWas = m_bolFilling;
        m_bolFilling = true;
        SetField(hfCall, strSel);
        m_bolFilling = bolWas;
        SearchClick();
        break;
    }
    case hmSelCall:
        SetField(hfSelCall, strSel);
        break;
    case hmName:
        SetField(hfName, strSel);
        break;
    case hmRstRx:
        SetField(hfRstRx, strSel);
        break;
    case hmQth:
        SetField(hfQth, strSel);
        break;
    case hmLocator:
        SetField(hfLocator, strSel);
        break;
    case hmEdit:
        Q_EMIT EditWanted(strSel);
        break;
    case hmCopy:
        // Copies the selection to the system clipboard.
        QApplication::clipboard()->setText(strSel);
        break;
    case hmExport: {
        // Export needs a save folder; without one the item does nothing.
        if (m_strSaveFolder.isEmpty()) {
            break;
        }
        // The file name comes from the local program time, so an export at 14:05:09 names the file
        // like "240102-140509.txt" in the save folder.
        const QString strPath =
            QDir(m_strSaveFolder)
                .filePath(m_clock.NowLocal().toString(QStringLiteral("yyMMdd-HHmmss")) +
                          QStringLiteral(".txt"));
        QSaveFile fileOut(strPath);
        // The file is opened in the default viewer only when opening, writing and committing all
        // succeed.
        if (fileOut.open(QIODevice::WriteOnly) &&
            fileOut.write(CodePage::UnicodeToCp1252(strSel)) >= 0 && fileOut.commit()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(strPath));
        }
        break;
    }
    }
    // The change handler runs once, as for an edit of the row.
    MakroChange(hfName);
}

void TfrmMainHf::ShowHisMakroPopup(TRvView* pView, const QPoint& ptGlobal) {
    // The selection is stored and announced before it is cleared from the view.
    SetLastSelect(pView->textCursor().selectedText());
    Q_EMIT LastSelectChanged(m_strLastSelect);
    // Clearing the selection means a later click without a new selection does not open the menu
    // again (see eventFilter).
    QTextCursor cursor = pView->textCursor();
    cursor.clearSelection();
    pView->setTextCursor(cursor);
    // popup does not block. Focus goes back to the input editor while the menu is shown.
    m_pmnuHisMakro->popup(ptGlobal);
    m_mimemHf->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Modes, tool panels, switches, selectors

void TfrmMainHf::SetLayoutForMode(std::uint8_t bytKtrPrompt) {
    // Text that arrived before a change of the layout is written into the panes as they were.
    WriteHeldPaneText();
    // Prompt 4 shows the RTTY panel, 5 the CW panel and 6 the PSK31 panel. Any other value hides
    // all three.
    m_pnlRtty->setVisible(bytKtrPrompt == 4);
    m_pnlPsk31->setVisible(bytKtrPrompt == 6);
    m_pnlCw->setVisible(bytKtrPrompt == 5);
    // Entering prompt 6 sets the PSK31 buttons to a starting look: SQL and NET down, and the third
    // button up with caption "DB". Later controller answers arrive through ShowHfButton.
    if (bytKtrPrompt == 6) {
        ToolButton(QStringLiteral("mbtnPsk31Squelch"))->setChecked(true);
        ToolButton(QStringLiteral("mbtnPsk31Net"))->setChecked(true);
        QToolButton* btnInv = ToolButton(QStringLiteral("mbtnPsk31Betriebsart"));
        btnInv->setChecked(false);
        btnInv->setText(QStringLiteral("DB"));
    } else if (bytKtrPrompt == 5) {
        ToolButton(QStringLiteral("mbtnCwAuto"))->setChecked(true);
    }
}

std::uint8_t TfrmMainHf::ShownToolPanel() const {
    // Gives back the same codes SetLayoutForMode uses, or 0 if no panel is shown. isHidden reads
    // the panel's own flag, so the answer holds even while the tool column is collapsed.
    if (!m_pnlRtty->isHidden()) {
        return 4;
    }
    if (!m_pnlCw->isHidden()) {
        return 5;
    }
    return m_pnlPsk31->isHidden() ? 0 : 6;
}

QToolButton* TfrmMainHf::ToolButton(const QString& strName) const {
    // Looks a button up by the object name given in CreateToolColumn, and gives null if no child
    // has that name.
    return findChild<QToolButton*>(strName);
}

void TfrmMainHf::ShowSwitchButton(TKtrSwitch enuSwitch, bool bolDown) {
    // Maps the controller switch to its button. sbRemote has no controller switch and is never set
    // here.
    TSwitchButton enuButton = sbListen;
    switch (enuSwitch) {
    case TKtrSwitch::Listen:
        enuButton = sbListen;
        break;
    case TKtrSwitch::Box:
        enuButton = sbBox;
        break;
    case TKtrSwitch::DovrixDuplex:
        enuButton = sbDuplex;
        break;
    case TKtrSwitch::Scan:
        enuButton = sbScan;
        break;
    case TKtrSwitch::DovrixL3:
        enuButton = sbDovrixL3;
        break;
    }
    // The switch buttons change only here, after the controller reports, never on the click
    // itself.
    m_arrSwitch[static_cast<size_t>(enuButton)]->setChecked(bolDown);
    // The duplex pane is there only while duplex is on.
    if (enuSwitch == TKtrSwitch::DovrixDuplex) {
        WriteHeldPaneText();
        m_rveDupRxHf->setVisible(bolDown);
    }
}

void TfrmMainHf::ShowHfButton(THfButton enuButton, bool bolDown, const QString& strCaption) {
    // kNames is indexed by THfButton and must follow its order.
    static const char* const kNames[] = {"mbtnPsk31Squelch", "mbtnPsk31Net", "mbtnPsk31Betriebsart",
                                         "mbtnCwAuto"};
    QToolButton* btn = ToolButton(QString::fromLatin1(kNames[static_cast<int>(enuButton)]));
    btn->setChecked(bolDown);
    // An empty caption leaves the button's text as it was.
    if (!strCaption.isEmpty()) {
        btn->setText(strCaption);
    }
}

bool TfrmMainHf::SwitchButtonDown(TSwitchButton enuButton) const {
    return m_arrSwitch[static_cast<size_t>(enuButton)]->isChecked();
}

void TfrmMainHf::SetSwitchButtonVisible(TSwitchButton enuButton, bool bolVisible) {
    // The wanted visibility is stored as well as applied to the button.
    m_arrSwitchVisible[static_cast<size_t>(enuButton)] = bolVisible;
    m_arrSwitch[static_cast<size_t>(enuButton)]->setVisible(bolVisible);
}

void TfrmMainHf::SetVelmarLayout(bool bolVelmar) {
    WriteHeldPaneText();
    m_bolVelmar = bolVelmar;
    m_mpnlHisInfo->setVisible(!bolVelmar);
    m_pnlVelmar->setVisible(bolVelmar);
    // The Velmar layout has the radio remote control instead of the Dovrix switches.
    SetSwitchButtonVisible(sbRemote, bolVelmar);
    for (TSwitchButton enuButton : {sbListen, sbBox, sbDuplex, sbDovrixL3}) {
        SetSwitchButtonVisible(enuButton, !bolVelmar);
    }
    // The title changes together with the layout.
    SetTitleLayout(bolVelmar);
}

void TfrmMainHf::SetTitleLayout(bool bolVelmar) {
    setWindowTitle(QString::fromLatin1(bolVelmar ? kTitleVelmar : kTitleNormal));
}

int TfrmMainHf::CallSelectorIndex() const {
    // currentIndex is -1 for an empty selector and is reported as 0, the heading item.
    return qMax(0, m_cbxCall->currentIndex());
}

void TfrmMainHf::SetCallList(const QStringList& lisRecords) {
    m_lisCallList = lisRecords;
    // Removes everything after the heading item. Combo index n then matches record n-1 of
    // m_lisCallList.
    while (m_cbxCall->count() > 1) {
        m_cbxCall->removeItem(1);
    }
    for (const QString& strRecord : lisRecords) {
        // Field 1 of each record is its text in the selector.
        m_cbxCall->addItem(CsvCtrl::GetField(1, strRecord));
    }
}

void TfrmMainHf::SetQrgList(const QStringList& lisEntries) {
    // The frequency list is replaced as a whole.
    m_cbxQrg->clear();
    m_cbxQrg->addItems(lisEntries);
}

void TfrmMainHf::PressQrgButton() {
    // SET sends the current index and text; with an empty list the index is -1 and the text is
    // empty.
    Q_EMIT QrgButtonPressed(m_cbxQrg->currentIndex(), m_cbxQrg->currentText());
}

void TfrmMainHf::ToggleToolColumn() {
    WriteHeldPaneText();
    // Held text is flushed first because the panes change width when the column changes.
    if (m_pnlToolBody->isVisible()) {
        m_intToolWidth = m_pnlTools->width();
        m_pnlToolBody->hide();
        // Collapsed, the column is fixed to the width of the arrow button. Its previous width is
        // kept for restoring.
        m_pnlTools->setFixedWidth(m_mbtnShowToolBar->sizeHint().width());
        m_mbtnShowToolBar->setText(QStringLiteral("«"));
    } else {
        // setFixedWidth set the minimum and the maximum; both are undone before the body is shown
        // again.
        m_pnlTools->setMinimumWidth(0);
        m_pnlTools->setMaximumWidth(QWIDGETSIZE_MAX);
        m_pnlToolBody->show();
        // The stored width is 0 until the first collapse, and then the layout decides the width.
        if (m_intToolWidth > 0) {
            m_pnlTools->resize(m_intToolWidth, m_pnlTools->height());
        }
        m_mbtnShowToolBar->setText(QStringLiteral("»"));
    }
}

// ---------------------------------------------------------------------------------------------
// Transfer statistics

void TfrmMainHf::InitialSpeedTimer(std::uint8_t bytNewCalcDirection) {
    // Direction 2 colours the panel for transmission; every other value colours it for reception.
    m_stats.Initial(bytNewCalcDirection);
    QPalette palPanel = m_pnlRx->palette();
    palPanel.setColor(QPalette::Window, m_stats.Direction() == 2 ? kColTxPanel : kColRxPanel);
    m_pnlRx->setPalette(palPanel);
    m_lblRxTime->clear();
    m_lblRx->clear();
    m_spdTransfer->InitialDisplay();
    // One tick fills the labels and the display at once, without waiting for the timer.
    SpeedTimerTick();
}

void TfrmMainHf::StartSpeedTimer() {
    // Started through the clock, so the interval follows program time like the one set in the
    // constructor.
    m_clock.StartTimer(m_timSpeed, THfSpeedStats::kIntervalMs);
}

void TfrmMainHf::ApplySpeedStatus(const TSpeedStatusRec& recStatus) {
    m_lblFileName->setText(recStatus.strFileName);
    m_lblRx->setText(recStatus.strRx);
    // The status can end the timing, for example when the statistics report the transfer finished.
    if (recStatus.bolStopTimer) {
        m_timSpeed.stop();
    }
}

void TfrmMainHf::UpdateSpeedStatus() {
    ApplySpeedStatus(m_stats.UpdateSpeedStatus());
}

void TfrmMainHf::SpeedTimerTick() {
    // One tick: the statistics compute the remaining time, both speeds and the display markers,
    // and this window only shows them.
    const TSpeedTickRec recTick = m_stats.Tick();
    ApplySpeedStatus(recTick.recStatus);
    m_lblRxElap->setText(recTick.strRemaining);
    m_spdTransfer->InsertMarker(recTick.intMarkerA, recTick.intMarkerD, recTick.intMarkerPercent);
    m_lblSpeedA->setText(recTick.strSpeedA);
    m_lblSpeedD->setText(recTick.strSpeedD);
}

qint64 TfrmMainHf::TransferCount() const {
    // Direction 2 reads the transmit counters and every other direction the receive counters;
    // TransferTotal does the same.
    return m_stats.Direction() == 2 ? m_stats.Tx().intCount : m_stats.Rx().intCount;
}

qint64 TfrmMainHf::TransferTotal() const {
    return m_stats.Direction() == 2 ? m_stats.Tx().intTotal : m_stats.Rx().intTotal;
}

void TfrmMainHf::SetTransferCount(qint64 intCount, bool bolStopTimer) {
    // A new count updates the status labels only. The speed labels and markers wait for the next
    // tick.
    m_stats.SetCount(intCount);
    if (bolStopTimer) {
        m_timSpeed.stop();
    }
    // The status may stop the timer a second time; stopping a stopped QTimer does nothing.
    UpdateSpeedStatus();
}

void TfrmMainHf::SetTransferTotal(qint64 intTotal) {
    m_stats.SetTotal(intTotal);
}

void TfrmMainHf::SetTransferFileName(const QString& strName) {
    m_stats.SetFileName(strName);
    m_lblFileName->setText(strName);
}

void TfrmMainHf::StopTransferStats() {
    // A last tick runs only if the timer was running, so the final values are shown once. A second
    // call does nothing.
    if (m_timSpeed.isActive()) {
        m_timSpeed.stop();
        SpeedTimerTick();
    }
}

std::optional<QDateTime> TfrmMainHf::TransferStart() const {
    // The start time is given only while the timer runs; after a stop it reads as empty.
    if (!m_timSpeed.isActive()) {
        return std::nullopt;
    }
    return m_stats.Start();
}

void TfrmMainHf::ShowRxTime(const QString& strText) {
    m_lblRxTime->setText(strText);
}

void TfrmMainHf::ShowTransferPanel(bool bolShow) {
    WriteHeldPaneText();
    m_pnlRx->setVisible(bolShow);
}

bool TfrmMainHf::TransferPanelShown() const {
    return !m_pnlRx->isHidden();
}

void TfrmMainHf::SetSpeedMaximum(int intMax) {
    m_spdTransfer->SetMaxSpeed(intMax);
}

QString TfrmMainHf::TransferLabel(const QString& strName) const {
    // Only labels inside the transfer panel are searched. An unknown name gives an empty string.
    const auto* lbl = m_pnlRx->findChild<QLabel*>(strName);
    return lbl != nullptr ? lbl->text() : QString();
}

void TfrmMainHf::AbortClick() {
    // While transmitting, Abort asks for the transmission to stop and sends nothing itself.
    if (m_state.bolTx) {
        Q_EMIT AbortTxWanted(true);
        return;
    }
    // Otherwise a marker is sent only while m_fnUueRx returns true. Without that callback Abort
    // does nothing when receiving.
    if (m_fnUueRx && m_fnUueRx()) {
        // The partner's transmitter recognises the marker and stops.
        const QString strMarker = QStringLiteral("\r###ABORT###\r---[%hiscall% de %mycall%]---");
        const QString strExpanded = m_fnExpand ? m_fnExpand(strMarker) : strMarker;
        // The marker is framed by the controller's kBkChr and kChoChr characters from the state,
        // each set off by CRs. The placeholders are expanded by m_fnExpand when one is set.
        QByteArray bytText(1, static_cast<char>(m_state.arrCtrlChars[kBkChr]));
        bytText += '\r';
        bytText += CodePage::UnicodeToCp1252(strExpanded);
        bytText += "\r\r";
        bytText += static_cast<char>(m_state.arrCtrlChars[kChoChr]);
        Q_EMIT TxData(bytText);
    }
}

// ---------------------------------------------------------------------------------------------
// Events

bool TfrmMainHf::eventFilter(QObject* pWatched, QEvent* event) {
    // Return or Enter in the call field searches only for a non-blank call.
    if (pWatched == m_arrFields[hfCall] && event->type() == QEvent::KeyPress) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter) {
            if (!Field(hfCall).trimmed().isEmpty()) {
                SearchClick();
            }
            // The key is consumed even when the call is blank, so the line edit never sees Return.
            return true;
        }
    }
    // Releasing the left button over either pane with a selection opens the pop-up menu at the
    // mouse.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        for (TRvView* pView : {m_rveRxHf, m_rveDupRxHf}) {
            if (pWatched == pView->viewport() && mouseEvent->button() == Qt::LeftButton &&
                pView->textCursor().hasSelection()) {
                ShowHisMakroPopup(pView, mouseEvent->globalPosition().toPoint());
                // false lets the view finish its own handling of the release.
                return false;
            }
        }
    }
    return QWidget::eventFilter(pWatched, event);
}

void TfrmMainHf::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only becoming the active window matters; losing activation passes straight through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // m_fnHfActive is read before Activated is emitted, so it still reports the state from
        // before this activation; without it the view counts as not active.
        const bool bolWasActive = m_fnHfActive && m_fnHfActive();
        // Prompt 10 on a fresh activation sends the "Q" command.
        if (m_state.bytPrompt == 10 && !bolWasActive) {
            Q_EMIT TxCmd("Q");
        }
        // A fresh activation fills the row again from the saved record, which also passes the
        // record on as callbook info.
        if (!bolWasActive && !m_strSavCsvInfo.isEmpty()) {
            SetCsvInfoToEdt(m_strSavCsvInfo);
        }
        // Listeners are told whether this view was already the active one.
        Q_EMIT Activated(bolWasActive);
    }
}
