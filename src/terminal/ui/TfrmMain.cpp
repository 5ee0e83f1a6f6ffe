#include "terminal/ui/TfrmMain.h"

#include "terminal/ui/TfrmCmdInterpreter.h"

#include "link/TKtrStatusInfo.h"
#include "link/TRs232IndicatorRec.h"
#include "link/TRvDocument.h"
#include "link/ui/TRvView.h"
#include "support/CodePage.h"
#include "widgets/TMyLamp.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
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

TMyLamp* NewLamp(const QString& strName, const QString& strCaption, QWidget* parent) {
    auto* lamp = new TMyLamp(strCaption, parent);
    lamp->setObjectName(strName);
    lamp->setToolTip(strCaption);
    return lamp;
}

void SetLabelColor(QLabel* lbl, const QColor& col) {
    lbl->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; }").arg(col.name()));
}
} // namespace

TfrmMain::TfrmMain(const TRvStyleSheet& styles, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    resize(1100, 640);

    m_actPrgExit = new QAction(QStringLiteral("Programm beenden..."), this);
    m_actPrgExit->setObjectName(QStringLiteral("actPrgExit"));
    m_actPrgExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(m_actPrgExit, &QAction::triggered, this, &QWidget::close);
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFile->addAction(m_actPrgExit);

    m_actCmd = new QAction(QStringLiteral("Kommando Interpreter"), this);
    m_actCmd->setObjectName(QStringLiteral("actCmd"));
    m_actCmd->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_actCmd, &QAction::triggered, this, &TfrmMain::CmdRequested);
    m_actShowAutoCmdInter = new QAction(QStringLiteral("Auto Kommando Interpreter"), this);
    m_actShowAutoCmdInter->setObjectName(QStringLiteral("actShowAutoCmdInter"));
    m_actShowAutoCmdInter->setCheckable(true);
    connect(m_actShowAutoCmdInter, &QAction::toggled, this, [this](bool bolOn) {
        if (m_pCmdInterpreter == nullptr) {
            return;
        }
        m_pCmdInterpreter->SetAutomatic(bolOn);
        if (bolOn && !m_bolConverse) {
            m_pCmdInterpreter->show();
        } else if (!bolOn) {
            m_pCmdInterpreter->close();
        }
    });
    QMenu* mnuKtr = menuBar()->addMenu(QStringLiteral("&KTR"));
    mnuKtr->setObjectName(QStringLiteral("mnuKtr"));
    mnuKtr->addAction(m_actCmd);
    mnuKtr->addAction(m_actShowAutoCmdInter);

    // The message pane: program and controller messages.
    m_rveMsg = new TRvView(this);
    m_rveMsg->setObjectName(QStringLiteral("rveMsg"));
    m_rveMsg->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(210, 224, 255); }"));
    m_pMsgDoc = new TRvDocument(*m_rveMsg->document(), styles);
    m_pMsgDoc->SetView(m_rveMsg);
    // The status message of a running controller sequence, above the message pane.
    m_lblStatusMsg = new QLabel(this);
    m_lblStatusMsg->setObjectName(QStringLiteral("lblStatusMsg"));
    m_lblStatusMsg->setStyleSheet(QStringLiteral(
        "QLabel { background: rgb(0, 0, 128); color: rgb(255, 255, 0); font-weight: bold; "
        "font-family: monospace; padding: 2px 6px; }"));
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

    for (QWidget* w : {static_cast<QWidget*>(m_lblSimulator), static_cast<QWidget*>(m_lblKtrTyp),
                       static_cast<QWidget*>(m_lblMyCall), static_cast<QWidget*>(m_lblStatus),
                       static_cast<QWidget*>(m_lblMode), static_cast<QWidget*>(m_lblPrompt),
                       static_cast<QWidget*>(m_bmpmRxTx), static_cast<QWidget*>(m_bmpmConverseMode),
                       static_cast<QWidget*>(m_bmpmLOG), static_cast<QWidget*>(m_lblCapture),
                       static_cast<QWidget*>(m_bfntQrg)}) {
        statusBar()->addWidget(w);
    }
    auto* pnlLamps = new QWidget(this);
    pnlLamps->setObjectName(QStringLiteral("pnlLamps"));
    auto* layLamps = new QHBoxLayout(pnlLamps);
    layLamps->setContentsMargins(4, 0, 4, 0);
    layLamps->setSpacing(2);
    for (TMyLamp* lamp : {m_bmpmRXD, m_bmpmTXD, m_bmpmCTS, m_bmpmDSR, m_bmpmRLSD, m_bmpmRING}) {
        layLamps->addWidget(lamp);
    }
    pnlLamps->setMinimumWidth(pnlLamps->sizeHint().width());
    statusBar()->addPermanentWidget(pnlLamps);
    UpdateTitle();
}

TfrmMain::~TfrmMain() {
    delete m_pMsgDoc;
}

void TfrmMain::UpdateTitle() {
    QString strTitle = QStringLiteral("Veska " VESKA_VERSION);
    if (m_bolSimulated) {
        strTitle += QStringLiteral(" - simulated controller");
    }
    setWindowTitle(strTitle);
}

void TfrmMain::AddPrgMsg(const QString& strText) {
    m_pMsgDoc->AddRvText(strText, 1, 0, 0);
}

void TfrmMain::AddMsgText(QByteArrayView bytText, bool bolNewLine) {
    m_pMsgDoc->AddRvText(CodePage::Cp1252ToUnicode(bytText.toByteArray()), 2, 0,
                         bolNewLine ? 0 : -1);
}

void TfrmMain::ShowKtrStatus(const TKtrStatusInfo& recStatus) {
    m_lblKtrTyp->setText(recStatus.strModelLabel);
    if (recStatus.bolNoKtr) {
        return;
    }
    m_bolConverse = recStatus.bolConverse;
    ShowAutoCmdInterpreter(recStatus.bolConverse);
    m_lblStatus->setText(recStatus.strLinkState);
    SetLabelColor(m_lblStatus, recStatus.colLinkState);
    m_lblMode->setText(recStatus.strMode);
    SetLabelColor(m_lblMode, recStatus.colModePrompt);
    m_lblPrompt->setText(recStatus.strPrompt);
    SetLabelColor(m_lblPrompt, recStatus.colModePrompt);
    m_bmpmRxTx->SetPicture(recStatus.intRxTxPicture);
    m_bmpmConverseMode->SetLit(recStatus.bolConverse);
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
}

void TfrmMain::ShowLogLamp(bool bolOn, bool bolBlink) {
    m_bmpmLOG->SetLit(bolOn);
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
    m_pCmdInterpreter->SetAutomatic(m_actShowAutoCmdInter->isChecked());
    m_pCmdInterpreter->installEventFilter(this);
}

void TfrmMain::ShowAutoCmdInterpreter(bool bolConverse) {
    if (m_pCmdInterpreter == nullptr || !m_actShowAutoCmdInter->isChecked()) {
        return;
    }
    if (isMinimized()) {
        m_bolShowCmdOnRestore = !bolConverse;
        return;
    }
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
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized() && m_bolShowCmdOnRestore) {
        m_bolShowCmdOnRestore = false;
        if (m_pCmdInterpreter != nullptr && !m_pCmdInterpreter->OpenedByHand()) {
            m_pCmdInterpreter->show();
        }
    }
}

bool TfrmMain::eventFilter(QObject* pWatched, QEvent* event) {
    if (m_pCmdInterpreter != nullptr && pWatched == m_pCmdInterpreter) {
        switch (event->type()) {
        case QEvent::Show:
            // It opens at its place relative to the main window; actCmd waits meanwhile.
            m_pCmdInterpreter->move(pos() + m_ptCmdOffset);
            m_actCmd->setEnabled(false);
            break;
        case QEvent::Hide:
            m_actCmd->setEnabled(true);
            break;
        case QEvent::Move:
            if (m_pCmdInterpreter->isVisible()) {
                m_ptCmdOffset = m_pCmdInterpreter->pos() - pos();
            }
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(pWatched, event);
}

bool TfrmMain::AskClose() {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warnung"),
                    QStringLiteral("Programm wirklich beenden ?"), QMessageBox::NoButton, this);
    QPushButton* btnYes = box.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* btnNo = box.addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
    box.setDefaultButton(btnNo);
    box.setEscapeButton(btnNo);
    box.exec();
    return box.clickedButton() == btnYes;
}

void TfrmMain::ConfirmClose() {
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
    Q_EMIT CloseRequested();
}
