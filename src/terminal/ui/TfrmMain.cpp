/*
 * Builds the main window: one QAction per entry of the MainActionInfo table, the menus, two
 * toolbars (the transfer toolbar for the normal layout, the Velmar panel for the other), the
 * message pane and a status bar of labels and TMyLamp lamps. It only displays state handed to it
 * through the Show... and Set... methods. Operator input leaves only as signals: ActionTriggered
 * with the action id, MenuItemClicked with an item number and text, QsoMacroEditRequested,
 * VelmarConnectClicked and CloseRequested. It also places and auto-shows a command interpreter set
 * from outside, watching that dialog's show, hide and move events through eventFilter. Closing
 * takes two steps: closeEvent refuses and emits CloseRequested until ConfirmClose has been called.
 */
#include "terminal/ui/TfrmMain.h"

#include "terminal/ui/TfrmCmdInterpreter.h"

#include "link/TKtrStatusInfo.h"
#include "link/TRs232IndicatorRec.h"
#include "link/TRvDocument.h"
#include "link/ui/TRvView.h"
#include "support/CodePage.h"
#include "support/TPrgMsg.h"
#include "widgets/TMyLamp.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
using A = TMainActionId;

// Creates a sunken, centred panel label; intMinWidth is in pixels, and 0 leaves the width to the
// layout.
QLabel* NewStatusLabel(const QString& strName, const QString& strText, QWidget* parent,
                       int intMinWidth = 0) {
    auto* lbl = new QLabel(strText, parent);
    lbl->setObjectName(strName);
    lbl->setFrameShape(QFrame::StyledPanel);
    lbl->setFrameShadow(QFrame::Sunken);
    lbl->setMinimumWidth(intMinWidth);
    lbl->setAlignment(Qt::AlignCenter);
    return lbl;
}

// The lamp's caption doubles as its tool tip; for caption-less lamps the caller sets the tool tip
// afterwards.
TMyLamp* NewLamp(const QString& strName, const QString& strCaption, QWidget* parent) {
    auto* lamp = new TMyLamp(strCaption, parent);
    lamp->setObjectName(strName);
    lamp->setToolTip(strCaption);
    return lamp;
}

void SetLabelColor(QLabel* lbl, const QColor& col) {
    // This replaces the label's whole style sheet, so an earlier colour never stays. The colour is
    // written as "#rrggbb".
    lbl->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(col.name()));
}
} // namespace

TfrmMain::TfrmMain(const TRvStyleSheet& styles, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    resize(1100, 640);
    // VESKA_VERSION must expand to a string literal for this literal concatenation to compile.
    m_strBaseCaption = QStringLiteral("Veska " VESKA_VERSION);

    // The actions must exist first, because the toolbars below fetch them with Action().
    CreateActions();

    // The transfer toolbar of the normal layout, the menu panel of the Velmar layout.
    m_tlbTransfer = addToolBar(QStringLiteral("Transfer"));
    m_tlbTransfer->setObjectName(QStringLiteral("tlbTransfer"));
    for (const TMainActionId idAction :
         {A::actTx, A::actRx, A::actRxText, A::actBreak, A::actDisc, A::actDiscText, A::actAbort,
          A::actTxId, A::actTxFile, A::actRxFile}) {
        // The toolbar holds the same QAction objects as the menus, so enabled and checked states
        // stay in step everywhere.
        m_tlbTransfer->addAction(Action(idAction));
    }
    m_tlbVelmar = addToolBar(QStringLiteral("Velmar"));
    m_tlbVelmar->setObjectName(QStringLiteral("pnlVelmarMenu"));
    QAction* actVelmarConnect = m_tlbVelmar->addAction(QStringLiteral("Verbinden"));
    actVelmarConnect->setObjectName(QStringLiteral("mbtnConnect"));
    // The Connect button is not one of the table's actions, so it reports through its own signal.
    connect(actVelmarConnect, &QAction::triggered, this, &TfrmMain::VelmarConnectClicked);
    for (const TMainActionId idAction :
         {A::actTx, A::actDisc, A::actAbort, A::actScan, A::actRemote, A::actTxId, A::actCmd}) {
        m_tlbVelmar->addAction(Action(idAction));
    }
    // The Velmar status panel and the second frequency panel sit on the Velmar panel.
    m_tlbVelmar->addSeparator();
    m_mpnlVelmarStatus =
        NewStatusLabel(QStringLiteral("mpnlVelmarStatus"), QStringLiteral("STANDBY"), this, 200);
    m_tlbVelmar->addWidget(m_mpnlVelmarStatus);
    m_bfntQrg2 =
        NewStatusLabel(QStringLiteral("bfntQrg2"), QStringLiteral(" NO TRX CTRL "), this, 130);
    m_tlbVelmar->addWidget(m_bfntQrg2);
    // The Velmar panel starts hidden; ApplyLayoutMenus(false) swaps it in.
    m_tlbVelmar->hide();

    // The message pane: program and controller messages.
    m_rveMsg = new TRvView(this);
    m_rveMsg->setObjectName(QStringLiteral("rveMsg"));
    m_rveMsg->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(210, 224, 255); }"));
    // The document is created with new and deleted in the destructor.
    m_pMsgDoc = new TRvDocument(*m_rveMsg->document(), styles);
    m_pMsgDoc->SetView(m_rveMsg);
    // Selecting text with the left mouse button opens the pane's pop-up menu.
    m_rveMsg->viewport()->installEventFilter(this);
    CreateMsgPopup();
    // The status message of a running controller sequence, above the message pane.
    m_lblStatusMsg = new QLabel(this);
    m_lblStatusMsg->setObjectName(QStringLiteral("lblStatusMsg"));
    m_lblStatusMsg->setStyleSheet(QStringLiteral(
        "QLabel { background: rgb(0, 0, 128); color: rgb(255, 255, 0); font-weight: bold; "
        "font-family: monospace; padding: 2px 6px; }"));
    // The label stays hidden until ShowStatusMsg and is hidden again by CloseStatusMsg.
    m_lblStatusMsg->hide();
    auto* pnlCentral = new QWidget(this);
    auto* layCentral = new QVBoxLayout(pnlCentral);
    layCentral->setContentsMargins(0, 0, 0, 0);
    layCentral->setSpacing(0);
    layCentral->addWidget(m_lblStatusMsg);
    layCentral->addWidget(m_rveMsg);
    setCentralWidget(pnlCentral);

    // The status line: controller, link, mode and prompt, lamps, own call and frequency.
    m_lblKtrTyp = NewStatusLabel(QStringLiteral("lblKtrTyp"), QStringLiteral("NO KTR"), this, 80);
    m_lblMyCall = NewStatusLabel(QStringLiteral("lblMyCall"), QString(), this, 70);
    m_lblStatus = NewStatusLabel(QStringLiteral("lblStatus"), QString(), this, 64);
    m_lblMode = NewStatusLabel(QStringLiteral("lblMode"), QString(), this, 84);
    m_lblPrompt = NewStatusLabel(QStringLiteral("lblPrompt"), QString(), this, 54);
    m_lblCapture = NewStatusLabel(QStringLiteral("lblCapture"), QStringLiteral("CAPTURE"), this);
    SetLabelColor(m_lblCapture, Qt::gray);
    m_bfntQrg =
        NewStatusLabel(QStringLiteral("bfntQrg"), QStringLiteral(" NO TRX CTRL "), this, 110);
    // The second frequency label, made earlier for the Velmar panel, gets the same black look as
    // the first here.
    m_bfntQrg2->setStyleSheet(QStringLiteral(
        "QLabel { background: black; color: rgb(204, 218, 255); font-family: monospace; "
        "font-weight: bold; }"));
    m_bfntQrg->setStyleSheet(
        QStringLiteral("QLabel { background: black; color: rgb(204, 218, 255); "
                       "font-family: monospace; font-weight: bold; }"));
    m_lblSimulator =
        NewStatusLabel(QStringLiteral("lblSimulator"), QStringLiteral("SIMULATOR"), this);
    m_lblSimulator->setStyleSheet(QStringLiteral(
        "QLabel { background: rgb(255, 200, 0); color: black; font-weight: bold; }"));
    m_lblSimulator->setToolTip(QStringLiteral("A simulated controller is connected."));
    m_lblSimulator->hide();

    m_bmpmRxTx = NewLamp(QStringLiteral("bmpmRxTx"), QStringLiteral("RX/TX"), this);
    // Colours are set for pictures 1 and 2; ShowKtrStatus selects the picture through
    // intRxTxPicture.
    m_bmpmRxTx->SetPictureColor(1, QColor(0, 206, 0));
    m_bmpmRxTx->SetPictureColor(2, QColor(255, 0, 6));
    m_bmpmConverseMode = NewLamp(QStringLiteral("bmpmConverseMode"), QStringLiteral("CONV"), this);
    m_bmpmLOG = NewLamp(QStringLiteral("bmpmLOG"), QStringLiteral("LOG"), this);
    m_bmpmLOG->SetPictureColor(1, QColor(255, 0, 6));
    // The port lamps are plain dots; their hints name them.
    m_bmpmRXD = NewLamp(QStringLiteral("bmpmRXD"), QString(), this);
    m_bmpmRXD->setToolTip(QStringLiteral("RXD"));
    m_bmpmTXD = NewLamp(QStringLiteral("bmpmTXD"), QString(), this);
    m_bmpmTXD->setToolTip(QStringLiteral("TXD"));
    m_bmpmTXD->SetPictureColor(1, QColor(255, 0, 6));
    m_bmpmCTS = NewLamp(QStringLiteral("bmpmCTS"), QString(), this);
    m_bmpmCTS->setToolTip(QStringLiteral("CTS"));
    m_bmpmDSR = NewLamp(QStringLiteral("bmpmDSR"), QString(), this);
    m_bmpmDSR->setToolTip(QStringLiteral("DSR"));
    m_bmpmRLSD = NewLamp(QStringLiteral("bmpmRLSD"), QString(), this);
    m_bmpmRLSD->setToolTip(QStringLiteral("RLSD"));
    m_bmpmRING = NewLamp(QStringLiteral("bmpmRING"), QString(), this);
    m_bmpmRING->setToolTip(QStringLiteral("RING"));

    // The order of this list is the left-to-right order in the status bar. The casts give the
    // initializer list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(m_lblSimulator), static_cast<QWidget*>(m_lblKtrTyp),
                       static_cast<QWidget*>(m_lblMyCall), static_cast<QWidget*>(m_lblStatus),
                       static_cast<QWidget*>(m_lblMode), static_cast<QWidget*>(m_lblPrompt),
                       static_cast<QWidget*>(m_bmpmRxTx), static_cast<QWidget*>(m_bmpmConverseMode),
                       static_cast<QWidget*>(m_bmpmLOG), static_cast<QWidget*>(m_lblCapture),
                       static_cast<QWidget*>(m_bfntQrg)}) {
        statusBar()->addWidget(w);
    }
    // The scan reminder label is added after the regular items and starts hidden.
    m_mpnlScanRem = NewStatusLabel(QStringLiteral("mpnlScanRem"), QString(), this);
    m_mpnlScanRem->hide();
    statusBar()->addWidget(m_mpnlScanRem);
    m_lblTimeLoc = NewStatusLabel(QStringLiteral("lblTimeLoc"), QStringLiteral("--:--"), this, 46);
    m_lblTimeLoc->setToolTip(QStringLiteral("Lokalzeit"));
    m_lblTimeUtc = NewStatusLabel(QStringLiteral("lblTimeUtc"), QStringLiteral("--:--"), this, 46);
    m_lblTimeUtc->setToolTip(QStringLiteral("UTC"));
    // Permanent widgets sit at the right end and are not covered by temporary status-bar messages.
    statusBar()->addPermanentWidget(m_lblTimeLoc);
    statusBar()->addPermanentWidget(m_lblTimeUtc);
    auto* pnlLamps = new QWidget(this);
    pnlLamps->setObjectName(QStringLiteral("pnlLamps"));
    auto* layLamps = new QHBoxLayout(pnlLamps);
    layLamps->setContentsMargins(4, 0, 4, 0);
    layLamps->setSpacing(2);
    for (TMyLamp* lamp : {m_bmpmRXD, m_bmpmTXD, m_bmpmCTS, m_bmpmDSR, m_bmpmRLSD, m_bmpmRING}) {
        layLamps->addWidget(lamp);
    }
    // The panel's minimum width is held at its size hint, so the six port lamps are never
    // squeezed.
    pnlLamps->setMinimumWidth(pnlLamps->sizeHint().width());
    statusBar()->addPermanentWidget(pnlLamps);
    UpdateTitle();
}

TfrmMain::~TfrmMain() {
    // The document is deleted here, before the base destructor removes the child widgets,
    // including the view.
    delete m_pMsgDoc;
}

void TfrmMain::SetBaseCaption(const QString& strCaption) {
    m_strBaseCaption = strCaption;
    UpdateTitle();
}

void TfrmMain::UpdateTitle() {
    QString strTitle = m_strBaseCaption;
    if (m_bolSimulated) {
        strTitle += QStringLiteral(" - simulated controller");
    }
    setWindowTitle(strTitle);
}

void TfrmMain::AddPrgMsg(const QString& strText) {
    // Program messages use style 1 and controller text (below) uses style 2; the last argument is
    // 0 or -1 according to bolNewLine.
    m_pMsgDoc->AddRvText(strText, 1, 0, 0);
}

void TfrmMain::AddMsgText(QByteArrayView bytText, bool bolNewLine) {
    // Controller bytes are decoded as Windows-1252 before they reach the pane.
    m_pMsgDoc->AddRvText(CodePage::Cp1252ToUnicode(bytText.toByteArray()), 2, 0,
                         bolNewLine ? 0 : -1);
}

void TfrmMain::ShowKtrStatus(const TKtrStatusInfo& recStatus) {
    m_lblKtrTyp->setText(recStatus.strModelLabel);
    // With no controller only the model label changes; the other labels keep their last values.
    if (recStatus.bolNoKtr) {
        return;
    }
    m_bolConverse = recStatus.bolConverse;
    // The converse state drives the automatic interpreter: converse closes it, and a command
    // prompt shows it.
    ShowAutoCmdInterpreter(recStatus.bolConverse);
    m_lblStatus->setText(recStatus.strLinkState);
    SetLabelColor(m_lblStatus, recStatus.colLinkState);
    m_lblMode->setText(recStatus.strMode);
    SetLabelColor(m_lblMode, recStatus.colModePrompt);
    m_lblPrompt->setText(recStatus.strPrompt);
    SetLabelColor(m_lblPrompt, recStatus.colModePrompt);
    m_bmpmRxTx->SetPicture(recStatus.intRxTxPicture);
    m_bmpmConverseMode->SetLit(recStatus.bolConverse);
    // An empty capture label leaves the previous text; an invalid colour falls back to gray.
    if (!recStatus.strCaptureLabel.isEmpty()) {
        m_lblCapture->setText(recStatus.strCaptureLabel);
    }
    SetLabelColor(m_lblCapture, recStatus.colCapture.isValid() ? recStatus.colCapture : Qt::gray);
}

void TfrmMain::ShowModelLabel(const QString& strModel) {
    m_lblKtrTyp->setText(strModel);
}

void TfrmMain::ShowIndicators(const TRs232IndicatorRec& recIndicators) {
    m_bmpmRXD->SetLit(recIndicators.bolRxActivity);
    m_bmpmTXD->SetLit(recIndicators.bolTxNotEmpty);
    m_bmpmCTS->SetLit(recIndicators.bolCts);
    m_bmpmDSR->SetLit(recIndicators.bolDsr);
    m_bmpmRLSD->SetLit(recIndicators.bolRlsd);
    m_bmpmRING->SetLit(recIndicators.bolRing);
}

void TfrmMain::ShowMyCall(const QString& strCall) {
    m_lblMyCall->setText(strCall);
}

void TfrmMain::ShowQrg(const QString& strQrg) {
    m_bfntQrg->setText(strQrg);
    m_bfntQrg2->setText(strQrg);
}

void TfrmMain::ShowLogLamp(bool bolOn, bool bolBlink) {
    m_bmpmLOG->SetLit(bolOn);
    // The lamp blinks only while it is on, so ShowLogLamp(false, true) leaves it dark and still.
    m_bmpmLOG->SetBlinking(bolOn && bolBlink);
}

void TfrmMain::SetKtrHint(const QString& strHint) {
    m_lblKtrTyp->setToolTip(strHint);
}

void TfrmMain::ShowStatusMsg(const QString& strText) {
    m_lblStatusMsg->setText(strText);
    m_lblStatusMsg->show();
}

void TfrmMain::CloseStatusMsg() {
    m_lblStatusMsg->hide();
}

void TfrmMain::SetSimulated(bool bolSimulated, const QString& strDevice) {
    m_bolSimulated = bolSimulated;
    m_lblSimulator->setVisible(bolSimulated);
    // The tool tip is rewritten even when the simulator label is hidden.
    m_lblSimulator->setToolTip(
        QStringLiteral("A simulated controller is connected on %1.").arg(strDevice));
    UpdateTitle();
}

void TfrmMain::SetLocations(const QString& strDataRoot, const QString& strSettingsFile) {
    statusBar()->setToolTip(
        QStringLiteral("Data: %1\nSettings: %2").arg(strDataRoot, strSettingsFile));
}

void TfrmMain::SetCmdInterpreter(TfrmCmdInterpreter* pCmdInterpreter) {
    m_pCmdInterpreter = pCmdInterpreter;
    // The check state at the time of this call is copied. Later toggling of actShowAutoCmdInter is
    // not forwarded from here.
    m_pCmdInterpreter->SetAutomatic(actShowAutoCmdInter()->isChecked());
    // The main window watches the interpreter's show, hide and move events in eventFilter.
    m_pCmdInterpreter->installEventFilter(this);
}

void TfrmMain::ShowAutoCmdInterpreter(bool bolConverse) {
    // Nothing happens without an interpreter or while automatic showing is switched off.
    if (m_pCmdInterpreter == nullptr || !actShowAutoCmdInter()->isChecked()) {
        return;
    }
    // While minimized, only the wish is stored: a command prompt sets m_bolShowCmdOnRestore, and
    // converse clears it; changeEvent acts on it later.
    if (isMinimized()) {
        m_bolShowCmdOnRestore = !bolConverse;
        return;
    }
    // A window the operator opened is neither closed nor reopened automatically.
    if (m_pCmdInterpreter->OpenedByHand()) {
        return;
    }
    if (bolConverse) {
        m_pCmdInterpreter->close();
    } else if (!m_pCmdInterpreter->isVisible() && isVisible()) {
        m_pCmdInterpreter->show();
    }
}

void TfrmMain::changeEvent(QEvent* event) {
    // The base class runs first, so isMinimized() below already reflects the new state.
    QMainWindow::changeEvent(event);
    // On leaving the minimized state, the stored wish shows the interpreter once and is then
    // cleared.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && m_bolShowCmdOnRestore) {
        m_bolShowCmdOnRestore = false;
        if (m_pCmdInterpreter != nullptr && !m_pCmdInterpreter->OpenedByHand()) {
            m_pCmdInterpreter->show();
        }
    }
}

bool TfrmMain::eventFilter(QObject* pWatched, QEvent* event) {
    // A left-button release with selected text in the message pane opens the pane's pop-up menu at
    // the mouse position.
    if (pWatched == m_rveMsg->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        m_rveMsg->textCursor().hasSelection()) {
        ShowMsgPopup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    }
    if (m_pCmdInterpreter != nullptr && pWatched == m_pCmdInterpreter) {
        switch (event->type()) {
        case QEvent::Show:
            // It opens at its place relative to the main window; actCmd waits meanwhile.
            m_pCmdInterpreter->move(pos() + m_ptCmdOffset);
            actCmd()->setEnabled(false);
            break;
        case QEvent::Hide:
            // When the interpreter is hidden, actCmd can open it again.
            actCmd()->setEnabled(true);
            break;
        case QEvent::Move:
            if (m_pCmdInterpreter->isVisible()) {
                // The offset is stored only while the interpreter is visible, so the next show in
                // the Show case restores the last place the operator used.
                m_ptCmdOffset = m_pCmdInterpreter->pos() - pos();
            }
            break;
        default:
            break;
        }
    }
    // Events are never swallowed here; after the checks above, each one goes on to the base class.
    return QMainWindow::eventFilter(pWatched, event);
}

QString TfrmMain::GetMsg(const QString& strEntry, const QString& strDefault) const {
    // Without a catalogue, the default text still gets its "%cr%" turned into a line break.
    return m_pPrgMsg != nullptr ? m_pPrgMsg->GetMsg(strEntry, strDefault)
                                : TPrgMsg::CrMacroToBreak(strDefault);
}

bool TfrmMain::AskClose() {
    QMessageBox box(
        QMessageBox::Warning, GetMsg(QStringLiteral("lblWordWarning"), QStringLiteral("Warnung")),
        GetMsg(QStringLiteral("lblQueClose"), QStringLiteral("Programm wirklich beenden ?")),
        QMessageBox::NoButton, this);
    QPushButton* btnYes = box.addButton(GetMsg(QStringLiteral("lblWordYes"), QStringLiteral("Ja")),
                                        QMessageBox::YesRole);
    QPushButton* btnNo = box.addButton(GetMsg(QStringLiteral("lblWordNo"), QStringLiteral("Nein")),
                                       QMessageBox::NoRole);
    // No is both the default and the Escape button, so Enter or Escape does not quit the program.
    box.setDefaultButton(btnNo);
    box.setEscapeButton(btnNo);
    box.exec();
    return box.clickedButton() == btnYes;
}

void TfrmMain::ConfirmClose() {
    // The flag must be set before close(), so that closeEvent accepts this time.
    m_bolCloseConfirmed = true;
    close();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (m_bolCloseConfirmed) {
        event->accept();
        return;
    }
    // The application runs the shutdown and then confirms.
    event->ignore();
    // Until ConfirmClose is called, every close attempt, including one from the window's title
    // bar, only sends this signal.
    Q_EMIT CloseRequested();
}

namespace {
// Menus of the main window and the actions in each.
struct TMenuRec {
    const char* strName;
    const char* strCaption;
    std::initializer_list<TMainActionId> lisActions;
};
} // namespace

void TfrmMain::CreateActions() {
    // One action is made per id from 0 to kMainActionCount - 1 and kept at index n of
    // m_arrActions.
    for (int n = 0; n < kMainActionCount; ++n) {
        const auto idAction = static_cast<TMainActionId>(n);
        const TMainActionInfo& recInfo = MainActionInfo(idAction);
        auto* act = new QAction(QString::fromUtf8(recInfo.strCaption), this);
        act->setObjectName(QString::fromLatin1(recInfo.strName));
        // An empty key string in the table means no shortcut.
        if (recInfo.strKey[0] != 0) {
            act->setShortcut(QKeySequence(QString::fromLatin1(recInfo.strKey)));
        }
        act->setCheckable(recInfo.bolCheckable);
        // Actions in the IsPendingAction list start disabled.
        act->setEnabled(!IsPendingAction(idAction));
        connect(act, &QAction::triggered, this,
                [this, idAction] { Q_EMIT ActionTriggered(idAction); });
        addAction(act); // the keys work wherever the focus is in the window
        m_arrActions[static_cast<size_t>(n)] = act;
    }
    // The table order is the order of the menus in the menu bar and of the items in each menu.
    static const TMenuRec kMenus[] = {
        {"mnuFile", "&Datei", {A::actTxFile, A::actRxFile, A::actPrgExit}},
        {"mnuMode",
         "&Mode",
         {A::actDovrix, A::actAmtor, A::actAmtorM, A::actRtty, A::actPsk31, A::actCw, A::actAudio}},
        {"mnuKtr",
         "&KTR",
         {A::actCmd, A::actShowAutoCmdInter, A::actListen, A::actBox, A::actDovrixDuplex,
          A::actDovrixL3, A::actScan, A::actRemote}},
        {"mnuQso",
         "&QSO",
         {A::actConnect, A::actTx, A::actRx, A::actRxText, A::actBreak, A::actDisc, A::actDiscText,
          A::actAbort, A::actTxId, A::actAutoCq}},
        {"mnuPr",
         "&Packet Radio",
         {A::actPrM, A::actPrChn1, A::actPrChn2, A::actPrChn3, A::actPrChn4, A::actPrChn5,
          A::actPrChn6, A::actPrChn7, A::actPrChn8, A::actPrChn9, A::actPrChn10, A::actPrDx,
          A::actPrAprs}},
        {"mnuFix",
         "Fixtexte senden",
         {A::actFix1, A::actFix2, A::actFix3, A::actFix4, A::actFix5, A::actFix6, A::actFix7,
          A::actFix8, A::actFix9, A::actFix10, A::actFix11, A::actFix12, A::actFixNext,
          A::actFixPrev}},
        {"mnuExtras",
         "&Extras",
         {A::actTextEditor, A::actSetup, A::actCfgManager, A::actChnManager, A::actMbxManager,
          A::actFlashUpdate, A::actTrashQso, A::actTrashAllWin, A::actTrashTxHf, A::actTrashRxHf,
          A::actTrashTxPr, A::actTrashRxPr, A::actTrashKtrMsg}},
        {"mnuWindow",
         "&Fenster",
         {A::actShowKtrMsg, A::actShowFix, A::actShowCBook, A::actShowCBookInfo, A::actShowLBook,
          A::actShowNcdxf, A::actWinV, A::actWinH, A::actWinC, A::actWinD}},
        {"mnuHelp", "&Hilfe", {A::actHelpFile, A::actShowInfo}},
    };
    for (const TMenuRec& recMenu : kMenus) {
        QMenu* mnu = menuBar()->addMenu(QString::fromUtf8(recMenu.strCaption));
        mnu->setObjectName(QString::fromLatin1(recMenu.strName));
        for (const TMainActionId idAction : recMenu.lisActions) {
            // An action can sit in a menu and in a toolbar at once, since it is the same object.
            mnu->addAction(Action(idAction));
        }
        if (qstrcmp(recMenu.strName, "mnuExtras") == 0) {
            // The QSO action macros, edited in the macro editor.
            mnu->addSeparator();
            const std::pair<const char*, const char*> kMacros[] = {
                {"Id", "Makro \"Identifikation\"..."},
                {"Chov", "Makro \"Changeover\"..."},
                {"Qrt", "Makro \"QRT\"..."}};
            for (const auto& [pchrName, pchrCaption] : kMacros) {
                QAction* act = mnu->addAction(QString::fromUtf8(pchrCaption));
                // The object names follow the macro name, for example "mnuMakroId".
                act->setObjectName(QStringLiteral("mnuMakro") + QString::fromLatin1(pchrName));
                const QString strName = QString::fromLatin1(pchrName);
                connect(act, &QAction::triggered, this,
                        [this, strName] { Q_EMIT QsoMacroEditRequested(strName); });
            }
        }
        if (qstrcmp(recMenu.strName, "mnuKtr") == 0) {
            // Level switches outside the action list.
            mnu->addSeparator();
            // Item numbers 0 to 3 go out with an empty text. The message pop-up uses 4 to 8, so
            // the numbers do not overlap.
            const std::pair<const char*, int> kItems[] = {
                {"Fax", 0}, {"Transceiver", 1}, {"Remote Control", 2}, {"Systemtest", 3}};
            for (const auto& [pchrCaption, intItem] : kItems) {
                QAction* act = mnu->addAction(QString::fromLatin1(pchrCaption));
                // Spaces are removed from the caption for the object name, so "Remote Control"
                // gives "mnuRemoteControl".
                act->setObjectName(QStringLiteral("mnu") +
                                   QString::fromLatin1(pchrCaption).remove(QLatin1Char(' ')));
                connect(act, &QAction::triggered, this,
                        [this, intItem] { Q_EMIT MenuItemClicked(intItem, QString()); });
            }
        }
    }
}

bool TfrmMain::IsPendingAction(TMainActionId idAction) {
    // Their windows, dialogs or the HF input editor arrive with later features.
    switch (idAction) {
    case A::actTxFile:
    case A::actRxFile:
    case A::actAudio:
    case A::actPrM:
    case A::actPrChn1:
    case A::actPrChn2:
    case A::actPrChn3:
    case A::actPrChn4:
    case A::actPrChn5:
    case A::actPrChn6:
    case A::actPrChn7:
    case A::actPrChn8:
    case A::actPrChn9:
    case A::actPrChn10:
    case A::actPrDx:
    case A::actAutoCq:
    case A::actConnect:
    case A::actRemote:
    case A::actFix1:
    case A::actFix2:
    case A::actFix3:
    case A::actFix4:
    case A::actFix5:
    case A::actFix6:
    case A::actFix7:
    case A::actFix8:
    case A::actFix9:
    case A::actFix10:
    case A::actFix11:
    case A::actFix12:
    case A::actFixNext:
    case A::actFixPrev:
    case A::actShowFix:
    case A::actShowCBook:
    case A::actShowCBookInfo:
    case A::actShowLBook:
    case A::actShowNcdxf:
    case A::actCfgManager:
    case A::actChnManager:
    case A::actMbxManager:
    case A::actFlashUpdate:
    case A::actSetup:
    case A::actShowInfo:
    case A::actTrashTxPr:
    case A::actTrashRxPr:
    case A::actWinV:
    case A::actWinH:
    case A::actWinC:
        return true;
    default:
        return false;
    }
}

void TfrmMain::SetActionEnabled(TMainActionId idAction, bool bolEnabled) {
    // Example: SetActionEnabled(actSetup, true) leaves actSetup disabled, while actTx follows
    // bolEnabled.
    Action(idAction)->setEnabled(bolEnabled && !IsPendingAction(idAction));
}

void TfrmMain::ShowTimes(const QString& strLocal, const QString& strUtc) {
    m_lblTimeLoc->setText(strLocal);
    m_lblTimeUtc->setText(strUtc);
}

void TfrmMain::ShowScanReminder(const QString& strText) {
    m_mpnlScanRem->setText(strText);
    // An empty text also removes the red style, so the label looks plain.
    m_mpnlScanRem->setStyleSheet(strText.isEmpty()
                                     ? QString()
                                     : QStringLiteral("QLabel { color: red; background: "
                                                      "rgb(255, 200, 200); font-weight: bold; }"));
}

void TfrmMain::SetMsgPaneVisible(bool bolVisible) {
    m_rveMsg->setVisible(bolVisible);
}

void TfrmMain::ApplyLayoutMenus(bool bolNormal) {
    // The normal layout shows these four menus and the transfer toolbar; the other layout hides
    // them and shows the Velmar panel. A menu not found by its object name is skipped.
    for (const char* pchrMenu : {"mnuMode", "mnuExtras", "mnuPr", "mnuFix"}) {
        if (auto* mnu = menuBar()->findChild<QMenu*>(QString::fromLatin1(pchrMenu))) {
            mnu->menuAction()->setVisible(bolNormal);
        }
    }
    m_tlbTransfer->setVisible(bolNormal);
    m_tlbVelmar->setVisible(!bolNormal);
}

void TfrmMain::ShowVelmarStatus(const QString& strText) {
    m_mpnlVelmarStatus->setText(strText);
}

void TfrmMain::CreateMsgPopup() {
    m_pmnMsg = new QMenu(this);
    m_pmnMsg->setObjectName(QStringLiteral("pmnMsg"));
    // Item numbers 4 to 8 continue after the level switches' 0 to 3.
    const std::tuple<const char*, const char*, int> kItems[] = {{"pmnMsgDir", "Inhalt anzeigen", 4},
                                                                {"pmnMsgList", "Listen", 5},
                                                                {"pmnMsgRead", "Lesen", 6},
                                                                {"pmnMsgCopy", "Kopieren", 7},
                                                                {"pmnMsgEdit", "Editieren", 8}};
    for (const auto& [pchrName, pchrCaption, intItem] : kItems) {
        QAction* act = m_pmnMsg->addAction(QString::fromLatin1(pchrCaption));
        act->setObjectName(QString::fromLatin1(pchrName));
        connect(act, &QAction::triggered, this,
                [this, intItem = intItem] { Q_EMIT MenuItemClicked(intItem, m_strMsgSelection); });
    }
}

void TfrmMain::ShowMsgPopup(const QPoint& ptGlobal) {
    // The selection is saved trimmed before it is cleared in the pane; the menu items send this
    // saved text.
    m_strMsgSelection = m_rveMsg->textCursor().selectedText().trimmed();
    QTextCursor cursor = m_rveMsg->textCursor();
    cursor.clearSelection();
    m_rveMsg->setTextCursor(cursor);
    // exec blocks until an item is chosen or the menu is dismissed.
    m_pmnMsg->exec(ptGlobal);
}
