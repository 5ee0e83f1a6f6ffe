#pragma once
// The program's main window: the message pane with program and controller messages, and the
// status line that the controller state drives (model, link state, mode, prompt, lamps, own
// call, frequency). It grows with the actions and layouts of the operator terminal.

#include "terminal/TMainActionId.h"
#include <QByteArrayView>

#include <QMainWindow>
#include <QPoint>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TMyLamp;
class TfrmCmdInterpreter;
class TPrgMsg;
class TRvDocument;
class TRvStyleSheet;
class TRvView;
struct TKtrStatusInfo;
struct TRs232IndicatorRec;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(const TRvStyleSheet& styles, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // A program message (style 1) on a new line of the message pane.
    void AddPrgMsg(const QString& strText);
    // Controller text (style 2, Windows-1252 bytes), on a new line or continuing the line.
    void AddMsgText(QByteArrayView bytText, bool bolNewLine);
    TRvDocument& MsgDocument() { return *m_pMsgDoc; }

    // Status line.
    void ShowKtrStatus(const TKtrStatusInfo& recStatus);
    void ShowModelLabel(const QString& strModel);
    void ShowIndicators(const TRs232IndicatorRec& recIndicators);
    void ShowMyCall(const QString& strCall);
    void ShowQrg(const QString& strQrg);
    void ShowLogLamp(bool bolOn, bool bolBlink);
    // The controller hint of the model label (firmware, BIOS).
    void SetKtrHint(const QString& strHint);
    // The one-line progress message of a controller sequence ("[TERMINAL] ...").
    void ShowStatusMsg(const QString& strText);
    void CloseStatusMsg();
    // The controller behind the port is the simulator: title and status line say so.
    void SetSimulated(bool bolSimulated, const QString& strDevice);
    // The question before the program ends (lblQueClose); true for "Ja".
    bool AskClose();
    // The message catalogue the window's own messages are read from.
    void SetPrgMsg(const TPrgMsg* pPrgMsg) { m_pPrgMsg = pPrgMsg; }
    // A catalogue text ("%cr%" as CR LF); the default while no catalogue is set.
    QString GetMsg(const QString& strEntry, const QString& strDefault) const;
    // The data root and the settings file, shown as the status line's hint.
    void SetLocations(const QString& strDataRoot, const QString& strSettingsFile);

    // The command interpreter window; the automatic interpreter follows the converse flag.
    void SetCmdInterpreter(TfrmCmdInterpreter* pCmdInterpreter);
    QAction* actCmd() const { return Action(TMainActionId::actCmd); }
    QAction* actShowAutoCmdInter() const { return Action(TMainActionId::actShowAutoCmdInter); }
    // Every action of the main window, made from the action table.
    QAction* Action(TMainActionId idAction) const {
        return m_arrActions[static_cast<size_t>(idAction)];
    }
    // Actions whose windows come with later features stay disabled whatever the state.
    static bool IsPendingAction(TMainActionId idAction);
    // Enabled state from the action logic; pending actions stay off.
    void SetActionEnabled(TMainActionId idAction, bool bolEnabled);
    // The clocks of the status line.
    void ShowTimes(const QString& strLocal, const QString& strUtc);
    // The scan reminder text (empty: normal look).
    void ShowScanReminder(const QString& strText);
    void SetMsgPaneVisible(bool bolVisible);
    // The elements of the normal layout (the "Mode", "Extras", packet-radio and fixed-text
    // menus, the transfer toolbar) or of the Velmar layout (its menu panel, status panel and
    // second frequency panel) are shown.
    void ApplyLayoutMenus(bool bolNormal);
    // The Velmar status panel mpnlVelmarStatus.
    void ShowVelmarStatus(const QString& strText);
    // Where the interpreter opens, relative to the main window.
    QPoint CmdOffset() const { return m_ptCmdOffset; }
    void SetCmdOffset(const QPoint& ptOffset) { m_ptCmdOffset = ptOffset; }

Q_SIGNALS:
    // An action was triggered by the operator (menu or key).
    void ActionTriggered(TMainActionId idAction);
    // A menu item outside the action list ("Fax", "Transceiver", ..., the message pop-up).
    void MenuItemClicked(int intItem, const QString& strSelection);
    // The connect button of the Velmar menu panel.
    void VelmarConnectClicked();
    // One of the QSO action macros is to be edited: "Id", "Chov" or "Qrt".
    void QsoMacroEditRequested(const QString& strName);
    // The operator asked to end the program (menu, window close, or a signal). The window
    // stays open until the application decides (ConfirmClose).
    void CloseRequested();

public Q_SLOTS:
    // Lets the next close go through (after the shutdown sequence has run).
    void ConfirmClose();
    // The caption built from the message catalogue; the simulator mark is added to it.
    void SetBaseCaption(const QString& strCaption);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* pWatched, QEvent* event) override;

private:
    void UpdateTitle();
    void ShowAutoCmdInterpreter(bool bolConverse);
    void CreateActions();
    void CreateMsgPopup();
    void ShowMsgPopup(const QPoint& ptGlobal);

    TRvView* m_rveMsg = nullptr;
    TRvDocument* m_pMsgDoc = nullptr;
    QLabel* m_lblKtrTyp = nullptr;
    QLabel* m_lblMyCall = nullptr;
    QLabel* m_lblStatus = nullptr;
    QLabel* m_lblMode = nullptr;
    QLabel* m_lblPrompt = nullptr;
    QLabel* m_lblCapture = nullptr;
    QLabel* m_bfntQrg = nullptr;
    QLabel* m_lblSimulator = nullptr;
    QLabel* m_lblStatusMsg = nullptr;
    TMyLamp* m_bmpmRxTx = nullptr;
    TMyLamp* m_bmpmConverseMode = nullptr;
    TMyLamp* m_bmpmLOG = nullptr;
    TMyLamp* m_bmpmRXD = nullptr;
    TMyLamp* m_bmpmTXD = nullptr;
    TMyLamp* m_bmpmCTS = nullptr;
    TMyLamp* m_bmpmDSR = nullptr;
    TMyLamp* m_bmpmRLSD = nullptr;
    TMyLamp* m_bmpmRING = nullptr;
    std::array<QAction*, kMainActionCount> m_arrActions{};
    QLabel* m_lblTimeLoc = nullptr;
    QLabel* m_lblTimeUtc = nullptr;
    QLabel* m_mpnlScanRem = nullptr;
    QLabel* m_mpnlVelmarStatus = nullptr;
    QLabel* m_bfntQrg2 = nullptr;
    QToolBar* m_tlbTransfer = nullptr;
    QToolBar* m_tlbVelmar = nullptr;
    // The message pane's pop-up menu and the selection it works on.
    QMenu* m_pmnMsg = nullptr;
    QString m_strMsgSelection;
    QString m_strBaseCaption;
    TfrmCmdInterpreter* m_pCmdInterpreter = nullptr;
    const TPrgMsg* m_pPrgMsg = nullptr;
    QPoint m_ptCmdOffset{50, 50};
    bool m_bolConverse = true;
    // Minimised: whether the automatic interpreter is to be shown on restore.
    bool m_bolShowCmdOnRestore = false;
    bool m_bolSimulated = false;
    bool m_bolCloseConfirmed = false;
};
