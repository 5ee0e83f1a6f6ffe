#pragma once
// The HF terminal window: the receive pane and the duplex pane, the input editor whose released
// text goes to the controller, the QSO information row with its counter and the echo and
// umlaut toggles, the mode tool panels (RTTY, PSK31, CW) and the switch buttons, the frequency
// and call selectors, and the transfer panel with the speed graph and the statistics.
//
// The window sends through TxData (TxDataToKtr) and TxCmd (TxCmdToKtr) and asks for the main
// window's actions through MainActionWanted; the composition connects them.

#include "link/IKtrEvents.h"
#include "terminal/THfSpeedStats.h"
#include "terminal/TMainActionId.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTextDocument;
class QToolButton;
class TAfuClock;
class TMyInputMemo;
class TRvDocument;
class TRvStyleSheet;
class TRvView;
class TSetupModel;
class TSpeedDisplay;
struct TKtrState;

class TfrmMainHf : public QWidget {
    Q_OBJECT
public:
    // The fields of the QSO row, in the order of the row.
    enum THisField { hfCall, hfSelCall, hfName, hfRstTx, hfRstRx, hfQth, hfLocator, hfCount };
    // The switch buttons, stacked from the top in this order.
    enum TSwitchButton { sbListen, sbBox, sbRemote, sbScan, sbDuplex, sbDovrixL3, sbCount };
    static constexpr int kCounterMax = 9999999;
    static constexpr int kMinInputHeight = 30;

    TfrmMainHf(const TRvStyleSheet& styles, const TKtrState& state, TSetupModel& setup,
               TAfuClock& clock, QWidget* parent = nullptr);
    ~TfrmMainHf() override;

    // --- Panes
    TRvDocument& RxDocument() { return *m_pRxDoc; }
    TRvDocument& DupRxDocument() { return *m_pDupRxDoc; }
    TMyInputMemo& InputMemo() { return *m_mimemHf; }
    // Received text (style 3), continuing the line, into the duplex or the receive pane.
    void AddHfRxText(QByteArrayView bytText, bool bolDuplex);
    // The controller's echo of transmitted text (style 4), continuing the line in rveRxHf.
    void AddHfEchoText(QByteArrayView bytText);
    // The echo button "E" and the umlaut button "üä".
    bool EchoShown() const;
    bool DosConversion() const;
    // Empties both panes, with the received text not yet written into them.
    void ClearRxPanes();
    // Writes the received text that is held back for the next batch (see TRvDocument).
    void WriteHeldPaneText();
    void ClearInput();
    // The window contents kept across runs: "HFtx.dat", "HFrx.dat", "DupHFrx.dat" in the
    // folder. Loading a missing or damaged file leaves that pane empty.
    void SaveContents(const QString& strFolder) const;
    void LoadContents(const QString& strFolder);
    // The echo and umlaut buttons and the counter from the settings (after they are loaded).
    void RefreshFromSettings();
    // The word-wrap setting for the editor.
    void SetAutoLineFeed(int intColumns);

    // --- QSO information
    QString Field(THisField enuField) const;
    void SetField(THisField enuField, const QString& strText);
    void ResetQsoInfo(bool bolDeleteMainCall);
    void SetCsvInfoToEdt(const QString& strCsv);
    bool GetQsoInfo() const;
    QString SavCsvInfo() const { return m_strSavCsvInfo; }
    int Counter() const;
    void SetCounter(int intValue);
    // The counter popup: "Up", "Down", "Reset" (the last asks first).
    void CounterUp();
    void CounterDown();
    void CounterReset();
    // The last selection in a receive pane, and the items of its popup.
    QString LastSelect() const { return m_strLastSelect; }
    void SetLastSelect(const QString& strSelect) { m_strLastSelect = strSelect.trimmed(); }
    enum THisMakroItem {
        hmCall,
        hmSelCall,
        hmName,
        hmRstRx,
        hmQth,
        hmLocator,
        hmEdit,
        hmCopy,
        hmExport
    };
    void HisMakroClick(THisMakroItem enuItem);
    // Where exported texts go.
    void SetSaveFolder(const QString& strFolder) { m_strSaveFolder = strFolder; }

    // --- Modes, tool panels, switch buttons, selectors
    void SetLayoutForMode(std::uint8_t bytKtrPrompt);
    // Which tool panel is shown: 4 RTTY, 5 CW, 6 PSK31, 0 none.
    std::uint8_t ShownToolPanel() const;
    void ShowSwitchButton(TKtrSwitch enuSwitch, bool bolDown);
    // A tool button set by a controller answer, with its caption when one is given.
    void ShowHfButton(THfButton enuButton, bool bolDown, const QString& strCaption);
    bool SwitchButtonDown(TSwitchButton enuButton) const;
    // The Velmar layout shows its panel instead of the QSO row, and only some switch buttons.
    void SetVelmarLayout(bool bolVelmar);
    void SetSwitchButtonVisible(TSwitchButton enuButton, bool bolVisible);
    QToolButton* ToolButton(const QString& strName) const;
    // The call selector: index 0 is the call field; entries from 1 are station records.
    int CallSelectorIndex() const;
    void SetCallList(const QStringList& lisRecords);
    QStringList CallList() const { return m_lisCallList; }
    // The frequency selector's entries and its "SET" button.
    void SetQrgList(const QStringList& lisEntries);
    void PressQrgButton();
    void SetTitleLayout(bool bolVelmar);

    // --- Transfer statistics and panel
    THfSpeedStats& Stats() { return m_stats; }
    TSpeedDisplay& SpeedDisplay() { return *m_spdTransfer; }
    void InitialSpeedTimer(std::uint8_t bytNewCalcDirection);
    void UpdateSpeedStatus();
    // The timer's tick (timSpeedTimer).
    void SpeedTimerTick();
    QTimer& timSpeed() { return m_timSpeed; }
    // Enables timSpeed at its 5 s interval.
    void StartSpeedTimer();
    bool SpeedTimerRunning() const { return m_timSpeed.isActive(); }
    // The running count (the TX count in direction 2), and its update: the timer stops when
    // asked, the panel is refreshed.
    qint64 TransferCount() const;
    qint64 TransferTotal() const;
    void SetTransferCount(qint64 intCount, bool bolStopTimer);
    void SetTransferTotal(qint64 intTotal);
    void SetTransferFileName(const QString& strName);
    // Stops the statistics with a final tick.
    void StopTransferStats();
    // The start of the running statistics while the timer runs.
    std::optional<QDateTime> TransferStart() const;
    void ShowRxTime(const QString& strText);
    void ShowTransferPanel(bool bolShow);
    bool TransferPanelShown() const;
    void SetSpeedMaximum(int intMax);
    QString TransferLabel(const QString& strName) const;

    // --- Collaborators (optional)
    // Macro expansion for sending (the abort text of the transfer panel).
    void SetMacroExpander(std::function<QString(const QString&)> fnExpand) {
        m_fnExpand = std::move(fnExpand);
    }
    // A UUE reception is running (block reception).
    void SetUueReceptionQuery(std::function<bool()> fnQuery) { m_fnUueRx = std::move(fnQuery); }
    // Program messages: the entry's text, or the default.
    void SetMsgSource(std::function<QString(const QString&, const QString&)> fnMsg) {
        m_fnMsg = std::move(fnMsg);
    }
    // Questions ("Ja" gives true); without one, questions are answered "Nein".
    void SetQuestion(std::function<bool(const QString&)> fnAsk) { m_fnAsk = std::move(fnAsk); }
    // Whether the HF window is the active terminal window.
    void SetActiveQuery(std::function<bool()> fnActive) { m_fnHfActive = std::move(fnActive); }

Q_SIGNALS:
    // Text and single characters for the controller (TxDataToKtr), in Windows-1252.
    void TxData(const QByteArray& bytText);
    // A command line (TxCmdToKtr).
    void TxCmd(const QByteArray& bytLine);
    // A main-window action (switch buttons, Velmar mode selector, Escape).
    void MainActionWanted(TMainActionId idAction);
    // The operator typed a control key: the connection alert stops.
    void ConnectionAlertStopWanted();
    // The window became active (before: whether it was the active terminal window).
    void Activated(bool bolWasActive);
    // The QSO row changed: texts with macros refresh; the call while AMTOR traffic runs.
    void QsoInfoChanged();
    // The call field changed (typed or filled).
    void CallChanged(const QString& strCall);
    // The record shown in the callbook-information window (empty: cleared).
    void CBookInfoWanted(const QString& strRecord);
    // The connect dialog's robust toggle follows the record.
    void RobustWanted(bool bolDown);
    // The search button: look the call up in the callbook (answer with SetCsvInfoToEdt).
    void SearchWanted(const QString& strCall);
    // The take-over button: store the record in the own callbook.
    void TakeOverWanted(const QString& strRecord);
    // A receive-pane selection became the last selection.
    void LastSelectChanged(const QString& strSelect);
    // The selection goes to the text editor.
    void EditWanted(const QString& strText);
    // The frequency button: tune the radio to the selected entry.
    void QrgButtonPressed(int intIndex, const QString& strEntry);
    // The transfer panel's "Abort" while the controller transmits: abort the file transmission.
    void AbortTxWanted(bool bolNotifyPartner);
    // A released line or control key was sent (the echo of typed text follows from the
    // controller).
    void TextReleased(const QString& strText);

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreatePanes();
    QWidget* CreateQsoRow();
    QWidget* CreateVelmarPanel();
    QWidget* CreateToolColumn();
    QWidget* CreateTransferPanel();
    QToolButton* NewButton(const QString& strName, const QString& strCaption, bool bolCheckable,
                           QWidget* pParent);
    void MakroChange(THisField enuField);
    void mimemHfNewTextInput(QString& strNew);
    void mimemHfCtrlKeyPress(QChar& chrKey);
    void ShowHisMakroPopup(TRvView* pView, const QPoint& ptGlobal);
    void SearchClick();
    void TakeOverClick();
    void AbortClick();
    void ApplySpeedStatus(const TSpeedStatusRec& recStatus);
    void ToggleToolColumn();
    void SendChar(std::uint8_t bytChar);
    QString Msg(const QString& strEntry, const QString& strDefault) const;
    void UpdateQsoButtons();

    const TRvStyleSheet& m_styles;
    const TKtrState& m_state;
    TSetupModel& m_setup;
    TAfuClock& m_clock;
    THfSpeedStats m_stats;

    QTextDocument* m_docRx = nullptr;
    QTextDocument* m_docDupRx = nullptr;
    TRvDocument* m_pRxDoc = nullptr;
    TRvDocument* m_pDupRxDoc = nullptr;
    TRvView* m_rveRxHf = nullptr;
    TRvView* m_rveDupRxHf = nullptr;
    TMyInputMemo* m_mimemHf = nullptr;
    QSplitter* m_splPanes = nullptr;

    QWidget* m_mpnlHisInfo = nullptr;
    QWidget* m_pnlVelmar = nullptr;
    QComboBox* m_cbxVelmarMode = nullptr;
    std::array<QLineEdit*, hfCount> m_arrFields{};
    QToolButton* m_sbtnShowForInfo = nullptr;
    QToolButton* m_sbtnTrashQso = nullptr;
    QToolButton* m_sbtnEditQsoInfo = nullptr;
    QToolButton* m_pnlCounter = nullptr;
    QToolButton* m_mbtnEcho = nullptr;
    QToolButton* m_mbtnDOSConv = nullptr;
    QComboBox* m_cbxQrg = nullptr;
    QToolButton* m_mbtnSetQrg = nullptr;
    QComboBox* m_cbxCall = nullptr;
    QMenu* m_pmnuHisMakro = nullptr;
    QMenu* m_pmnuCounter = nullptr;

    QWidget* m_pnlTools = nullptr;
    QWidget* m_pnlToolBody = nullptr;
    QToolButton* m_mbtnShowToolBar = nullptr;
    int m_intToolWidth = 0;
    std::array<QToolButton*, sbCount> m_arrSwitch{};
    std::array<bool, sbCount> m_arrSwitchVisible{};
    QWidget* m_pnlRtty = nullptr;
    QWidget* m_pnlPsk31 = nullptr;
    QWidget* m_pnlCw = nullptr;

    QFrame* m_pnlRx = nullptr;
    QLabel* m_lblFileName = nullptr;
    QLabel* m_lblRx = nullptr;
    QLabel* m_lblRxTime = nullptr;
    QLabel* m_lblRxElap = nullptr;
    QLabel* m_lblSpeedA = nullptr;
    QLabel* m_lblSpeedD = nullptr;
    TSpeedDisplay* m_spdTransfer = nullptr;
    QTimer m_timSpeed;

    QString m_strSavCsvInfo;
    QString m_strLastSelect;
    QString m_strSaveFolder;
    QStringList m_lisCallList;
    bool m_bolFilling = false;
    bool m_bolVelmar = false;

    std::function<QString(const QString&)> m_fnExpand;
    std::function<bool()> m_fnUueRx;
    std::function<QString(const QString&, const QString&)> m_fnMsg;
    std::function<bool(const QString&)> m_fnAsk;
    std::function<bool()> m_fnHfActive;
};
