/*
 * Drives TMainActions through a fake link and a fake window host that both append every call to
 * one shared string log, then compares that log with the expected sequence of commands, prompt
 * switches, dialogs and window calls. TFixture wires together the controller state, a clock, a
 * macro source and expander, the setup store and the actions. Its Run clears the log before
 * executing one action, so each comparison sees only that action's effects. Tests set their inputs
 * by writing the fakes' public fields or the state before a call. Hooks on the fakes let a test
 * change state while an action is still running, as a controller answer would.
 */
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/TKtrState.h"
#include "support/TAfuClock.h"
#include "terminal/IMainLink.h"
#include "terminal/IMainWindowHost.h"
#include "terminal/TMacroExpander.h"
#include "terminal/TMacroSourceDouble.h"
#include "terminal/TMainActions.h"

#include "TSetupFixture.h"

#include <QFile>
#include <QKeySequence>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <map>

namespace {

using A = TMainActionId;

// Control byte values that the fixture places into state.arrCtrlChars. Actions that type them
// appear in the log as Chr entries, so expected lists refer to these constants rather than to raw
// numbers.
constexpr std::uint8_t kBk = 25;
constexpr std::uint8_t kCho = 23;
constexpr std::uint8_t kQrt = 4;

// Formats a typed byte the way TFakeHost::HfTypeChar logs it, e.g. Chr(25) gives chr:25. A char
// literal such as ' ' is logged by its character code.
QString Chr(std::uint8_t bytCode) {
    return QStringLiteral("chr:%1").arg(bytCode);
}

// The link as the actions use it; every call goes into the shared log.
class TFakeLink : public IMainLink {
public:
    // Keeps a reference to the log, so the list must be constructed before this object; TFixture
    // declares strlLog ahead of link for that reason.
    explicit TFakeLink(QStringList& strlLog) : m_strlLog(strlLog) {}
    // Values the query overrides below return; tests assign them directly to steer the actions.
    bool bolLineInterpreted = false;
    bool bolHfConnected = false;
    bool bolStartStop = false;
    bool bolLoadingUser = false;
    // Runs after the switch has been logged, so a test can move state.bytPrompt to the target
    // prompt the way the controller would.
    std::function<void(int, int)> fnOnSwitch;

    void TxCmdToKtr(const QByteArray& bytLine) override {
        m_strlLog << "cmd:" + QString::fromLatin1(bytLine);
    }
    void TxDataToKtr(const QByteArray& bytText) override {
        // toPercentEncoding leaves letters, digits and -._~ as they are, and here also space,
        // percent and colon. Control bytes therefore appear as %XX and CR LF as %0D%0A, while
        // readable text stays plain in the expected lists.
        m_strlLog << "data:" + QString::fromLatin1(bytText.toPercentEncoding(" %:"));
    }
    void SwitchPromptLevel(int intFrom, int intTo, const QString& strExtra) override {
        // Logged as switch:from>to followed by the extra text, e.g. switch:4>9 when there is no
        // extra text.
        m_strlLog << QStringLiteral("switch:%1>%2%3").arg(intFrom).arg(intTo).arg(strExtra);
        if (fnOnSwitch) {
            fnOnSwitch(intFrom, intTo);
        }
    }
    // The transmit text is built from the prompt number, so the fixture's prompt 1 yields TXON1
    // and the log shows data:TXON1.
    QByteArray TxOnText(int intPrompt) const override {
        return "TXON" + QByteArray::number(intPrompt);
    }
    void TrxQueryQrg() override { m_strlLog << "trxqrg"; }
    void LogEnd() override { m_strlLog << "logend"; }
    void StopConnectionAlert() override { m_strlLog << "alertstop"; }
    bool LineInterpreted() const override { return bolLineInterpreted; }
    // Resets the flag as well as logging, so any later wait that polls LineInterpreted starts from
    // false; scanCheck relies on this.
    void ClearLineInterpreted() override {
        bolLineInterpreted = false;
        m_strlLog << "clearline";
    }
    bool HfConnected() const override { return bolHfConnected; }
    void ShowKtrStatus() override { m_strlLog << "showstatus"; }
    bool StartStopRunning() const override { return bolStartStop; }
    bool LoadingUserProfile() const override { return bolLoadingUser; }

private:
    QStringList& m_strlLog;
};

// Name tables indexed by the int value of the matching enum. Their order must follow the enum
// declaration order, because the logged text is taken by position.
const char* const kWindowNames[] = {"Hf",    "Pr",        "Aprs",  "TextEditor", "Fix",
                                    "CBook", "CBookInfo", "LBook", "Ncdxf"};
const char* const kDialogNames[] = {"FileTx",     "AutoCq",     "Connect",    "Audio",
                                    "CfgManager", "ChnManager", "MbxManager", "FlashUpdate",
                                    "Setup",      "Info"};
const char* const kPaneNames[] = {"HfQso",   "PrQso",    "HfInput", "HfRx",
                                  "PrInput", "PrOutput", "Msg"};
const char* const kArrangeNames[] = {"TileHorizontal", "TileVertical", "Cascade", "Default"};
// Mode button names indexed by the int value of TModeButton, used by ShowModeButtons.
const char* const kModeButtonNames[] = {"Dovrix", "Amtor", "AmtorM", "Rtty",
                                        "Psk31",  "Cw",    "Audio"};

// The windows as the actions use them; every call goes into the shared log.
class TFakeHost : public IMainWindowHost {
public:
    explicit TFakeHost(QStringList& strlLog) : m_strlLog(strlLog) {}
    // Answers returned by the query overrides below; each test sets only the ones the action under
    // test reads.
    bool bolCmdVisible = false;
    bool bolAnswerYes = false;
    bool bolCaretLineEmpty = true;
    int intPrChannel = 0;
    QSet<int> setPrConnected;
    QSet<int> setRecording;
    QString strCaptureName;
    // By default the file-exists question is answered with Cancel, so a capture onto an existing
    // file stops unless a test changes this.
    TFileExistsAnswer enuExists = TFileExistsAnswer::Cancel;
    // 0 selects the free call field; values from 1 pick entries of strlCallList in order, as
    // connectClick shows.
    int intCallIndex = 0;
    QString strCallField;
    QStringList strlCallList;
    // Left empty unless a test sets a start time; mainTimer sets one to get an rxtime entry.
    std::optional<QDateTime> dtTransfer;
    // Both hooks run after the call has been logged. They let a test read or change action state
    // while a dialog or window call is still in progress.
    std::function<void(TMainDialog)> fnOnDialog;
    std::function<void(TMainWindowId)> fnOnShowWindow;
    // Last layout record, menu state and checked flags passed in, kept here for later assertions.
    TPrgLayoutRec recLayout;
    TMnuBtnStateRec recMnu;
    std::map<A, bool> mapChecked;

    void ShowError(const QString& s) override { m_strlLog << "error:" + s; }
    void ShowInfo(const QString& s) override { m_strlLog << "info:" + s; }
    bool AskYesNo(const QString& s) override {
        m_strlLog << "ask:" + s;
        return bolAnswerYes;
    }
    void ShowStatus(const QString& s) override { m_strlLog << "status:" + s; }
    void CloseStatus() override { m_strlLog << "closestatus"; }
    // Stored without logging, so menu state never appears in the log; tests read recMnu instead.
    void ApplyMnuBtnState(const TMnuBtnStateRec& rec) override { recMnu = rec; }
    void SetActionChecked(A id, bool bol) override {
        mapChecked[id] = bol;
        // Logs the action's table name with 1 or 0, e.g. checked:actScan=1.
        m_strlLog << QStringLiteral("checked:%1=%2").arg(MainActionInfo(id).strName).arg(bol);
    }
    void ApplyPrgLayout(const TPrgLayoutRec& rec) override {
        recLayout = rec;
        m_strlLog << QStringLiteral("layout:%1").arg(rec.bytLayout);
    }
    void SetMsgPaneVisible(bool bol) override {
        m_strlLog << QStringLiteral("msgpane:%1").arg(bol);
    }
    void CloseMainWindow() override { m_strlLog << "closemain"; }
    void ShowTimes(const QString& l, const QString& u) override {
        m_strlLog << "time:" + l + "/" + u;
    }
    void ShowQrg(const QString& s) override { m_strlLog << "qrg:" + s; }
    void ShowMyCall(const QString& s) override { m_strlLog << "mycall:" + s; }
    void ShowKtrHint(const QString& m, const QString& h) override {
        m_strlLog << "hint:" + m + "|" + h;
    }
    void ShowScanReminder(const QString& s) override { m_strlLog << "reminder:" + s; }
    void ShowModeButtons(const QList<TModeButton>& lis) override {
        QStringList strl;
        // Each button is logged by name and the names are joined with commas, so an empty list
        // logs modebuttons: with nothing after it.
        for (TModeButton b : lis) {
            strl << kModeButtonNames[int(b)];
        }
        m_strlLog << "modebuttons:" + strl.join(',');
    }
    void SetClipboardText(const QString& s) override { m_strlLog << "clipboard:" + s; }
    void OpenDocument(const QString& s) override { m_strlLog << "open:" + s; }
    void ArrangeWindows(TWinArrange e) override {
        m_strlLog << QString("arrange:") + kArrangeNames[int(e)];
    }
    bool CmdInterpreterVisible() const override { return bolCmdVisible; }
    void SetCmdInterpreterAutomatic(bool bol) override {
        m_strlLog << QStringLiteral("cmdauto:%1").arg(bol);
    }
    void SetCmdInterpreterOpenedByHand(bool bol) override {
        m_strlLog << QStringLiteral("cmdbyhand:%1").arg(bol);
    }
    void ShowCmdInterpreter() override { m_strlLog << "cmdshow"; }
    void CloseCmdInterpreter() override { m_strlLog << "cmdclose"; }
    void ShowWindow(TMainWindowId e) override {
        m_strlLog << QString("show:") + kWindowNames[int(e)];
        if (fnOnShowWindow) {
            fnOnShowWindow(e);
        }
    }
    void CloseWindow(TMainWindowId e) override {
        m_strlLog << QString("close:") + kWindowNames[int(e)];
    }
    void RunDialog(TMainDialog e) override {
        m_strlLog << QString("dialog:") + kDialogNames[int(e)];
        if (fnOnDialog) {
            fnOnDialog(e);
        }
    }
    void ClearPane(TMainPane e) override { m_strlLog << QString("clear:") + kPaneNames[int(e)]; }
    void AppendToTextEditor(const QString& s) override { m_strlLog << "editor:" + s; }
    void HfTypeChar(std::uint8_t byt) override { m_strlLog << Chr(byt); }
    void HfAddInputOnly(const QString& s) override { m_strlLog << "echo:" + s; }
    void HfSetInputMode(TNewTextMode e, bool bol) override {
        m_strlLog << QStringLiteral("inputmode:%1,%2").arg(int(e)).arg(bol);
    }
    bool HfCaretLineEmpty() const override { return bolCaretLineEmpty; }
    void HfAppendLineBreak() override { m_strlLog << "linebreak"; }
    void HfSetLayoutForMode(std::uint8_t byt) override {
        m_strlLog << QStringLiteral("hflayout:%1").arg(byt);
    }
    void ShowHfSwitchButton(TKtrSwitch e, bool bol) override {
        m_strlLog << QStringLiteral("hfbutton:%1=%2").arg(int(e)).arg(bol);
    }
    void PressHfQrgButton() override { m_strlLog << "qrgbutton"; }
    int HfCallSelectorIndex() const override { return intCallIndex; }
    QString HfCallFieldText() const override { return strCallField; }
    QStringList HfCallList() const override { return strlCallList; }
    std::optional<QDateTime> HfTransferStart() const override { return dtTransfer; }
    void ShowHfRxTime(const QString& s) override { m_strlLog << "rxtime:" + s; }
    int PrActiveChannel() const override { return intPrChannel; }
    // Connection is looked up in setPrConnected, so any channel not inserted counts as
    // unconnected.
    bool PrChannelConnected(int n) const override { return setPrConnected.contains(n); }
    void PrSwitchView(int n) override { m_strlLog << QStringLiteral("prview:%1").arg(n); }
    void PressFixButton(int n) override { m_strlLog << QStringLiteral("fix:%1").arg(n); }
    void StepFixCard(int n) override { m_strlLog << QStringLiteral("fixcard:%1").arg(n); }
    void StopTransferStats() override { m_strlLog << "statsstop"; }
    void AbortTx(bool bol) override { m_strlLog << QStringLiteral("aborttx:%1").arg(bol); }
    bool CaptureRecording(int n) const override { return setRecording.contains(n); }
    // The proposed file name is ignored and only the filter is logged. The returned strCaptureName
    // decides the outcome, and the empty default is what rxFile treats as a cancelled dialog.
    QString AskCaptureFileName(const QString& f, const QString& flt) override {
        m_strlLog << "savedialog:" + flt;
        Q_UNUSED(f);
        return strCaptureName;
    }
    TFileExistsAnswer AskFileExists() override {
        m_strlLog << "exists?";
        return enuExists;
    }
    // Logs only the file name part and the new-file flag as 1 or 0, so tests need not know the
    // temporary directory path.
    void StartCapture(int n, const QString& p, bool bolNew) override {
        m_strlLog
            << QStringLiteral("capture:%1:%2:%3").arg(n).arg(QFileInfo(p).fileName()).arg(bolNew);
    }
    void StopCapture(int n) override { m_strlLog << QStringLiteral("capturestop:%1").arg(n); }
    void SetRemoteControl(bool bol) override { m_strlLog << QStringLiteral("remote:%1").arg(bol); }
    void StartOwnScanner() override { m_strlLog << "ownscan:on"; }
    void StopOwnScanner() override { m_strlLog << "ownscan:off"; }

private:
    QStringList& m_strlLog;
};

// Members are built in declaration order: strlLog exists before the fakes that keep a reference to
// it, and state, clock, source and expander exist before actions takes them. setup and tmp come
// from TSetupFixture.
struct TFixture : TSetupFixture {
    TAfuClock clock;
    TKtrState state;
    QStringList strlLog;
    TFakeLink link{strlLog};
    TFakeHost host{strlLog};
    TMacroSourceDouble source;
    TMacroExpander expander{state, clock, source};
    TMainActions actions{state, link, host, expander, setup, clock};

    TFixture() {
        // mainTimer changes this scale to 1.0 before reading the clock, and sets 0.01 again before
        // starting the real timer.
        clock.SetScale(0.01);
        state.bytModel = 3; // KTR-Ember: radio control
        // Prompt 1 and mode code 1 are the defaults that the expected logs assume. Tests that need
        // another value set it before Run, e.g. transmitAndChangeover uses mode code 5.
        state.bytPrompt = 1;
        state.bytModeCode = 1;
        // The actions take their control bytes from this array, which is why kBk, kCho and kQrt
        // appear in the break, changeover and disconnect logs.
        state.arrCtrlChars = {kBk, kCho, 22, kQrt};
        // Macro values: %mycall% expands to DL1ABC and %hiscall% to G4XYZ in setupTexts and abort.
        source.recStation.strCall = QStringLiteral("DL1ABC");
        source.hshHfFields[int(THfMacroField::Call)] = QStringLiteral("G4XYZ");
        // Captures go into the temporary directory. The help file path is built from the program
        // folder, giving /opt/veska/Veska - Handbuch.pdf in simpleEffects.
        actions.SetSaveFolder(tmp.path());
        actions.SetProgramFolder(QStringLiteral("/opt/veska"));
    }
    // The log from now on.
    QStringList Run(A idAction) {
        // Clearing first drops whatever the constructor or earlier calls logged, so a test can
        // call Run several times in a row and compare each result on its own.
        strlLog.clear();
        actions.MainActionExecute(idAction);
        return strlLog;
    }
    void ActivatePr(int intChannel) {
        // Window 2 is the one the actions treat as packet radio here; the channel is read back
        // through PrActiveChannel.
        actions.SetActiveWindow(2);
        host.intPrChannel = intChannel;
    }
};

// Line end carried by echo and hint texts; data sent to the link shows the same pair
// percent-encoded as %0D%0A.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// Each private slot is one QtTest case. A slot ending in _data fills rows, and the slot of the
// same name runs once per row, each time with a fresh TFixture.
class TstMainActions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Puts QStandardPaths into its test locations, so nothing the actions save lands in the user's
    // real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Checks the static action table as a whole: names are unique and found again by name, and
    // keys are unique single sequences. The fixed spot checks pin the keys and caption that menus
    // and shortcuts depend on.
    void actionTable() {
        QSet<QString> setNames;
        QSet<QString> setKeys;
        for (int n = 0; n < kMainActionCount; ++n) {
            const TMainActionInfo& info = MainActionInfo(MainActionAt(n));
            // Ties the table position to the enum value, so MainActionAt(n) and int(id) are
            // interchangeable, as the data-driven tests assume.
            QCOMPARE(int(info.idAction), n);
            const QString strName = QString::fromLatin1(info.strName);
            QVERIFY2(!setNames.contains(strName), info.strName);
            setNames.insert(strName);
            QCOMPARE(MainActionByName(strName), std::optional<A>(info.idAction));
            const QString strKey = QString::fromLatin1(info.strKey);
            if (!strKey.isEmpty()) {
                // Every key is a valid, single key sequence, and no two actions share one.
                const QKeySequence key(strKey, QKeySequence::PortableText);
                QCOMPARE(key.count(), 1);
                // Comparing the text after a round trip rejects key strings that QKeySequence
                // would parse into a different canonical form.
                QCOMPARE(key.toString(QKeySequence::PortableText), strKey);
                QVERIFY2(!setKeys.contains(strKey), info.strName);
                setKeys.insert(strKey);
            }
        }
        // Fix actions end at 12, so no action is found under the name actFix13.
        QVERIFY(!MainActionByName(QStringLiteral("actFix13")));
        QCOMPARE(QString(MainActionInfo(A::actFix4).strKey), QString());
        QCOMPARE(QString(MainActionInfo(A::actFix10).strKey), QStringLiteral("Ctrl+F10"));
        QCOMPARE(QString(MainActionInfo(A::actFix11).strKey), QStringLiteral("Shift+F11"));
        QCOMPARE(QString(MainActionInfo(A::actPrChn10).strKey), QStringLiteral("Alt+0"));
        QCOMPARE(QString(MainActionInfo(A::actCmd).strKey), QStringLiteral("Esc"));
        QCOMPARE(QString::fromUtf8(MainActionInfo(A::actScan).strCaption),
                 QStringLiteral("Kontroller Kanäle scannen"));
        // PrChnAction and FixAction map channel and button numbers to ids; 10 and 12 are the last
        // of each.
        QCOMPARE(PrChnAction(10), A::actPrChn10);
        QCOMPARE(FixAction(12), A::actFix12);
        QSet<A> setCheckable;
        for (int n = 0; n < kMainActionCount; ++n) {
            if (MainActionInfo(MainActionAt(n)).bolCheckable) {
                setCheckable.insert(MainActionAt(n));
            }
        }
        // The exact checkable set. Only these actions keep a checked state through SetChecked and
        // IsChecked, as checkedStatesReverse shows for actTx.
        QCOMPARE(setCheckable, (QSet<A>{A::actListen, A::actBox, A::actDovrixDuplex, A::actDovrixL3,
                                        A::actScan, A::actRemote, A::actShowFix, A::actShowCBook,
                                        A::actShowCBookInfo, A::actShowLBook, A::actShowNcdxf,
                                        A::actShowKtrMsg, A::actShowAutoCmdInter}));
    }

    // With state.bolBoxAccess set, every action but three is blocked and logs only the info
    // message. actBox is exempt so box access can be switched off, and the two show toggles still
    // flip.
    void boxAccessGuard() {
        TFixture f;
        f.state.bolBoxAccess = true;
        const QStringList strlGuard{QStringLiteral("info:KTR is in BOX Accsess...")};
        for (int n = 0; n < kMainActionCount; ++n) {
            const A id = MainActionAt(n);
            if (id == A::actBox || id == A::actShowKtrMsg || id == A::actShowAutoCmdInter) {
                continue;
            }
            QVERIFY2(f.Run(id) == strlGuard, MainActionInfo(id).strName);
        }
        // Box access counts as checked, so actBox sends the off command B 0, matching the box row
        // of controllerSwitches.
        QCOMPARE(f.Run(A::actBox), QStringList{"cmd:B 0"});
        // The message pane starts checked: the first run unchecks and hides it, the second checks
        // and shows it again.
        QCOMPARE(f.Run(A::actShowKtrMsg), (QStringList{"checked:actShowKtrMsg=0", "msgpane:0"}));
        QCOMPARE(f.Run(A::actShowKtrMsg), (QStringList{"checked:actShowKtrMsg=1", "msgpane:1"}));
    }

    // With state.bolConverse set, turning the automatic interpreter on does not show it, while
    // turning it off closes it. Without converse, turning it on also shows it.
    void autoInterpreterToggle() {
        TFixture f;
        f.state.bolConverse = true;
        QCOMPARE(f.Run(A::actShowAutoCmdInter),
                 (QStringList{"checked:actShowAutoCmdInter=1", "cmdauto:1"}));
        QCOMPARE(f.Run(A::actShowAutoCmdInter),
                 (QStringList{"checked:actShowAutoCmdInter=0", "cmdauto:0", "cmdclose"}));
        f.state.bolConverse = false;
        QCOMPARE(f.Run(A::actShowAutoCmdInter),
                 (QStringList{"checked:actShowAutoCmdInter=1", "cmdauto:1", "cmdshow"}));
    }

    // A hidden interpreter is marked as opened by hand and a data byte is sent before it is shown.
    // When it is already visible, only the show call is made.
    void commandInterpreter() {
        TFixture f;
        QCOMPARE(f.Run(A::actCmd), (QStringList{"cmdbyhand:1", "data:%1B", "cmdshow"}));
        f.host.bolCmdVisible = true;
        QCOMPARE(f.Run(A::actCmd), QStringList{"cmdshow"});
    }

    // Rows hold the command sent while unchecked and the one sent while checked. The checked state
    // is read from a state flag, not kept by the actions.
    void controllerSwitches_data() {
        QTest::addColumn<int>("intAction");
        QTest::addColumn<QString>("strOff"); // sent while unchecked
        QTest::addColumn<QString>("strOn");  // sent while checked
        QTest::newRow("listen") << int(A::actListen) << "L 1"
                                << "L 0";
        QTest::newRow("box") << int(A::actBox) << "B 1"
                             << "B 0";
        QTest::newRow("duplex") << int(A::actDovrixDuplex) << "VD 1"
                                << "VD 0";
        QTest::newRow("level 3") << int(A::actDovrixL3) << "MYL 3"
                                 << "MYL 2";
    }
    void controllerSwitches() {
        QFETCH(int, intAction);
        QFETCH(QString, strOff);
        QFETCH(QString, strOn);
        TFixture f;
        const A id = MainActionAt(intAction);
        // Only the command goes out: the checked state waits for the controller's answer.
        QCOMPARE(f.Run(id), QStringList{"cmd:" + strOff});
        QVERIFY(!f.actions.IsChecked(id));
        // Entries line up with the QList below, so indexOf yields the state flag behind the
        // action. Setting that flag is what makes IsChecked report the action as checked.
        bool* arrFields[] = {&f.state.bolListen, &f.state.bolBoxAccess, &f.state.bolDovrixDuplex,
                             &f.state.bolDovrixL3};
        const int intField =
            QList<A>{A::actListen, A::actBox, A::actDovrixDuplex, A::actDovrixL3}.indexOf(id);
        *arrFields[intField] = true;
        QVERIFY(f.actions.IsChecked(id));
        // Now checked, the same action sends the command from the on column.
        QCOMPARE(f.Run(id), QStringList{"cmd:" + strOn});
    }

    // In the packet radio window SetMnuBtnEnabled disables actListen. MainActionExecute then does
    // nothing at all for it, not even a message.
    void listenOnlyWhenEnabled() {
        TFixture f;
        f.ActivatePr(3);
        f.actions.SetMnuBtnEnabled();
        QVERIFY(!f.actions.IsEnabled(A::actListen));
        QCOMPARE(f.Run(A::actListen), QStringList());
    }

    // intPrompt is the prompt at the time of the call, and the switch runs from it to the mode's
    // own prompt. For example, actRtty at prompt 2 gives switch:2>4, and actDovrix from prompt 4
    // gives switch:4>1.
    void modeActions_data() {
        QTest::addColumn<int>("intAction");
        QTest::addColumn<int>("intPrompt");
        QTest::addColumn<QString>("strSwitch");
        QTest::newRow("dovrix") << int(A::actDovrix) << 4 << "switch:4>1";
        QTest::newRow("amtor") << int(A::actAmtor) << 1 << "switch:1>2";
        QTest::newRow("amtor monitor") << int(A::actAmtorM) << 1 << "switch:1>3";
        QTest::newRow("rtty") << int(A::actRtty) << 2 << "switch:2>4";
        QTest::newRow("psk31") << int(A::actPsk31) << 1 << "switch:1>6";
        QTest::newRow("cw") << int(A::actCw) << 10 << "switch:10>5";
    }
    void modeActions() {
        QFETCH(int, intAction);
        QFETCH(int, intPrompt);
        QFETCH(QString, strSwitch);
        TFixture f;
        f.state.bytPrompt = static_cast<std::uint8_t>(intPrompt);
        QCOMPARE(f.Run(MainActionAt(intAction)), QStringList{strSwitch});
        // From another window: the HF window first, then the wait, then the switch from the
        // prompt that holds after the wait.
        f.ActivatePr(1);
        // The hook makes the HF window the active one as soon as the action shows it.
        f.host.fnOnShowWindow = [&](TMainWindowId) { f.actions.SetActiveWindow(1); };
        const qint64 intStart = f.clock.ElapsedMs();
        QCOMPARE(f.Run(MainActionAt(intAction)), (QStringList{"show:Hf", strSwitch}));
        // Between showing the HF window and switching, the action waits at least 500 ms as
        // measured on the clock.
        QVERIFY(f.clock.ElapsedMs() - intStart >= 500);
    }

    void audio_data() {
        QTest::addColumn<int>("intPrompt");
        QTest::addColumn<QStringList>("strlExpected");
        QTest::newRow("from rtty") << 4 << QStringList{"switch:4>9", "dialog:Audio", "switch:9>4"};
        QTest::newRow("already aud") << 9 << QStringList{"dialog:Audio", "switch:9>9"};
    }
    void audio() {
        QFETCH(int, intPrompt);
        QFETCH(QStringList, strlExpected);
        TFixture f;
        f.state.bytPrompt = static_cast<std::uint8_t>(intPrompt);
        // The hook moves state.bytPrompt to each switch's target, so the switch back starts from
        // 9. When the prompt is already 9, the first switch is left out, but switch:9>9 still
        // follows the dialog.
        f.link.fnOnSwitch = [&](int, int intTo) { f.state.bytPrompt = std::uint8_t(intTo); };
        QCOMPARE(f.Run(A::actAudio), strlExpected);
    }

    // Actions whose log depends only on the fixture defaults; each row names the action and its
    // full expected log.
    void simpleEffects_data() {
        QTest::addColumn<int>("intAction");
        QTest::addColumn<QStringList>("strlExpected");
        auto row = [](A id, const QStringList& strl) {
            QTest::newRow(MainActionInfo(id).strName) << int(id) << strl;
        };
        row(A::actPrgExit, {"closemain"});
        row(A::actPrM, {"prview:0"});
        row(A::actPrChn1, {"prview:1"});
        row(A::actPrChn5, {"prview:5"});
        row(A::actPrChn6, {}); // five channels configured
        // The DX view is channel 11, one past the ten numbered channels.
        row(A::actPrDx, {"prview:11"});
        // From the default window the packet radio window is shown before APRS;
        // checkedStatesReverse shows that from window 2 only APRS is shown.
        row(A::actPrAprs, {"show:Pr", "show:Aprs"});
        row(A::actAutoCq, {"dialog:AutoCq"});
        row(A::actConnect, {"dialog:Connect"});
        row(A::actRemote, {"remote:1"});
        row(A::actFix1, {"fix:1"});
        row(A::actFix4, {"fix:4"});
        row(A::actFix12, {"fix:12"});
        // Next and previous step the card by +1 and -1.
        row(A::actFixNext, {"fixcard:1"});
        row(A::actFixPrev, {"fixcard:-1"});
        // A break first stops the connection alert, then types kBk into the HF editor.
        row(A::actBreak, {"alertstop", Chr(kBk)});
        row(A::actShowFix, {"show:Fix"});
        row(A::actShowCBook, {"show:CBook"});
        row(A::actShowCBookInfo, {"show:CBookInfo"});
        row(A::actShowLBook, {"show:LBook"});
        row(A::actShowNcdxf, {"show:Ncdxf"});
        row(A::actCfgManager, {"dialog:CfgManager"});
        row(A::actMbxManager, {"dialog:MbxManager"});
        row(A::actFlashUpdate, {"dialog:FlashUpdate"});
        row(A::actChnManager, {"dialog:ChnManager"});
        row(A::actTextEditor, {"show:TextEditor"});
        row(A::actSetup, {"dialog:Setup"});
        row(A::actShowInfo, {"dialog:Info"});
        row(A::actTrashQso, {"clear:HfQso"});
        // Clearing all windows clears HF input, HF receive and messages; it does not touch the QSO
        // pane or the packet radio panes.
        row(A::actTrashAllWin, {"clear:HfInput", "clear:HfRx", "clear:Msg"});
        row(A::actTrashTxHf, {"clear:HfInput"});
        row(A::actTrashRxHf, {"clear:HfRx"});
        row(A::actTrashTxPr, {"clear:PrInput"});
        row(A::actTrashRxPr, {"clear:PrOutput"});
        row(A::actTrashKtrMsg, {"clear:Msg"});
        // The action names and arrangement names cross: actWinV tiles horizontally and actWinH
        // tiles vertically.
        row(A::actWinV, {"arrange:TileHorizontal"});
        row(A::actWinH, {"arrange:TileVertical"});
        row(A::actWinC, {"arrange:Cascade"});
        row(A::actWinD, {"arrange:Default"});
        row(A::actHelpFile, {"open:/opt/veska/Veska - Handbuch.pdf"});
    }
    void simpleEffects() {
        QFETCH(int, intAction);
        QFETCH(QStringList, strlExpected);
        TFixture f;
        QCOMPARE(f.Run(MainActionAt(intAction)), strlExpected);
    }

    // Checked actions reverse their effect: a checked log book closes instead of showing, and a
    // checked remote switches remote control off.
    void checkedStatesReverse() {
        TFixture f;
        f.actions.SetChecked(A::actShowLBook, true);
        f.actions.SetChecked(A::actRemote, true);
        QCOMPARE(f.Run(A::actShowLBook), QStringList{"close:LBook"});
        QCOMPARE(f.Run(A::actRemote), QStringList{"remote:0"});
        // Only checkable actions keep a checked state.
        f.actions.SetChecked(A::actTx, true);
        QVERIFY(!f.actions.IsChecked(A::actTx));
        // In window 2 the QSO trash action clears the packet radio QSO pane instead of the HF one.
        f.ActivatePr(2);
        QCOMPARE(f.Run(A::actTrashQso), QStringList{"clear:PrQso"});
        QCOMPARE(f.Run(A::actPrAprs), QStringList{"show:Aprs"});
    }

    // Records TimerWorkAllowed from inside each dialog. The channel, mailbox and flash managers
    // pause periodic work while open and restore it afterwards; the configuration manager leaves
    // it running.
    void managersPauseTimerWork() {
        TFixture f;
        QList<bool> lisDuring;
        f.host.fnOnDialog = [&](TMainDialog) { lisDuring << f.actions.TimerWorkAllowed(); };
        f.Run(A::actChnManager);
        f.Run(A::actMbxManager);
        f.Run(A::actFlashUpdate);
        f.Run(A::actCfgManager);
        QCOMPARE(lisDuring, (QList<bool>{false, false, false, true}));
        QVERIFY(f.actions.TimerWorkAllowed());
        f.state.bytModel = 11; // KTR-Amber: no radio control
        // For model 11 the channel manager shows the error without opening any dialog.
        QCOMPARE(f.Run(A::actChnManager),
                 QStringList{"error:Kanalmanager nur für KTR-Birch und KTR-Ember verfügbar!"});
    }

    void transmitAndChangeover() {
        TFixture f;
        // With the default mode code 1, actTx sends the prompt's transmit text and actRx types the
        // changeover byte, each after stopping the alert.
        QCOMPARE(f.Run(A::actTx), (QStringList{"alertstop", "data:TXON1"}));
        QCOMPARE(f.Run(A::actRx), (QStringList{"alertstop", Chr(kCho)}));
        // Dovrix FEC: the changeover disconnects.
        f.state.bytModeCode = 5;
        // Mode code 5 turns the changeover into the full disconnect sequence: kQrt, end of log,
        // alert stop, stats stop and an abort.
        QCOMPARE(f.Run(A::actRx), (QStringList{"alertstop", Chr(kQrt), "logend", "alertstop",
                                               "statsstop", "aborttx:1"}));
    }

    void transmitVelmar() {
        TFixture f;
        f.actions.SetPrgLayout(1);
        f.state.bytPrompt = 2;
        // Layout 1 at prompt 2 sends a fixed FEC text followed by LF CR in place of TxOnText.
        QCOMPARE(f.Run(A::actTx), (QStringList{"alertstop", "data:FEC%0A%0D"}));
        // At other prompts: the broadcast connect.
        f.state.bytPrompt = 1;
        // Index 1 picks the only list entry; its last field 77 forms the broadcast call BCAST77,
        // as in connectClick.
        f.host.intCallIndex = 1;
        f.host.strlCallList = QStringList{QStringLiteral("Ship;SHIP1;SELC;77")};
        QCOMPARE(f.Run(A::actTx),
                 (QStringList{"alertstop", "qrgbutton", "cmd:C BCAST77", "data:%1E%1E"}));
    }

    // Setup texts go through the macro expander: %mycall% and %hiscall% come from the fixture's
    // source.
    void setupTexts() {
        TFixture f;
        f.setup.SetText({kKeySetup, "Id"}, QStringLiteral("%chov%ID %mycall%%cr%"));
        f.setup.SetText({kKeySetup, "Chov"}, QStringLiteral("btu %hiscall%%qrt% k"));
        f.setup.SetText({kKeySetup, "Qrt"}, QStringLiteral("73 %hiscall%%chov%"));
        // The text's own changeover and QRT macros are left out in what is sent and shown.
        QCOMPARE(f.Run(A::actTxId),
                 (QStringList{"alertstop", "data:ID DL1ABC%0D%0A", "echo:ID DL1ABC" + kCrLf}));
        // Changeover text: a space is typed first, then the text is sent and echoed without its
        // %qrt%, then the changeover byte follows as in actRx.
        QCOMPARE(f.Run(A::actRxText), (QStringList{"alertstop", Chr(' '), "data:btu G4XYZ k",
                                                   "echo:btu G4XYZ k", "alertstop", Chr(kCho)}));
        // QRT text: the same leading space, then the text without %chov%, then the disconnect
        // sequence of actDisc.
        QCOMPARE(f.Run(A::actDiscText),
                 (QStringList{Chr(' '), "data:73 G4XYZ", "echo:73 G4XYZ", Chr(kQrt), "logend",
                              "alertstop", "statsstop", "aborttx:1"}));
        // Packet radio at its prompt: no echo into the HF editor, then the disconnect.
        f.ActivatePr(3);
        f.state.bytPrompt = 10;
        // At prompt 10 the echo is left out and the disconnect is the D command instead of kQrt.
        QCOMPARE(f.Run(A::actDiscText), (QStringList{"data:73 G4XYZ", "cmd:D"}));
        f.state.bytPrompt = 1;
        // At prompt 1 in window 2 the echo carries a [QRT] marker and a line end before the D
        // command.
        QCOMPARE(f.Run(A::actDiscText),
                 (QStringList{"data:73 G4XYZ", "echo:73 G4XYZ[QRT]" + kCrLf, "cmd:D"}));
    }

    void disconnect() {
        TFixture f;
        // On HF a disconnect types kQrt and then ends the log and the transfer.
        QCOMPARE(f.Run(A::actDisc),
                 (QStringList{Chr(kQrt), "logend", "alertstop", "statsstop", "aborttx:1"}));
        f.ActivatePr(4);
        // In window 2 the D command is sent and echoed with [QRT]; at prompt 10 the echo is
        // dropped, and window 3 does nothing.
        QCOMPARE(f.Run(A::actDisc), (QStringList{"cmd:D", "echo:[QRT]" + kCrLf}));
        f.state.bytPrompt = 10;
        QCOMPARE(f.Run(A::actDisc), QStringList{"cmd:D"});
        f.actions.SetActiveWindow(3);
        QCOMPARE(f.Run(A::actDisc), QStringList());
    }

    void abort() {
        TFixture f;
        f.state.bytPrompt = 2;
        // The abort first sends DD and switches the prompt. In the HF window it then ends log and
        // transmit and sends an identification text.
        f.state.bolTx = true; // %tx% gives nothing while transmitting
        QCOMPARE(f.Run(A::actAbort),
                 (QStringList{"cmd:DD", "switch:1>2", "logend", "alertstop", "statsstop",
                              "aborttx:1", "data:%0D%0Ade DL1ABC%04%0D%0A"}));
        // With TxId off the identification text is left out; in window 2 only the first two steps
        // happen.
        f.setup.SetBool({kKeySetup, "TxId"}, false);
        QCOMPARE(f.Run(A::actAbort), (QStringList{"cmd:DD", "switch:1>2", "logend", "alertstop",
                                                  "statsstop", "aborttx:1"}));
        f.ActivatePr(1);
        f.setup.SetBool({kKeySetup, "TxId"}, true);
        QCOMPARE(f.Run(A::actAbort), (QStringList{"cmd:DD", "switch:1>2"}));
    }

    // File transmit works from window 1 and on a connected numbered channel in window 2. Channel
    // 11 or channel 0 in window 2, and window 3, give the no-transmit error, and an unconnected
    // channel gives its own error.
    void txFile_data() {
        QTest::addColumn<int>("intWindow");
        QTest::addColumn<int>("intPrChannel");
        QTest::addColumn<bool>("bolConnected");
        QTest::addColumn<QStringList>("strlExpected");
        const QString strNoTx = "error:In diesem Fenster gibt es keine Datei-Aussendung !";
        QTest::newRow("hf") << 1 << 0 << false << QStringList{"alertstop", "dialog:FileTx"};
        QTest::newRow("pr connected")
            << 2 << 3 << true << QStringList{"alertstop", "dialog:FileTx"};
        QTest::newRow("pr unconnected")
            << 2 << 3 << false << QStringList{"error:Kanal ist nicht verbunden !"};
        QTest::newRow("dx") << 2 << 11 << true << QStringList{strNoTx};
        QTest::newRow("monitor") << 2 << 0 << false << QStringList{strNoTx};
        QTest::newRow("text editor") << 3 << 0 << false << QStringList{strNoTx};
    }
    void txFile() {
        QFETCH(int, intWindow);
        QFETCH(int, intPrChannel);
        QFETCH(bool, bolConnected);
        QFETCH(QStringList, strlExpected);
        TFixture f;
        f.actions.SetActiveWindow(std::uint8_t(intWindow));
        f.host.intPrChannel = intPrChannel;
        if (bolConnected) {
            f.host.setPrConnected.insert(intPrChannel);
        }
        QCOMPARE(f.Run(A::actTxFile), strlExpected);
    }

    void rxFile() {
        TFixture f;
        const QString strDialog = QStringLiteral("savedialog:Textdateien (*.txt)|*.txt");
        // Window 4 has no receive capture, so only the error is logged.
        f.actions.SetActiveWindow(4);
        QCOMPARE(f.Run(A::actRxFile),
                 QStringList{"error:In diesem Fenster gibt es keine RX-Aufzeichnung !"});
        f.actions.SetActiveWindow(1);
        // The empty capture name from the fake counts as a cancelled dialog, so nothing is
        // captured.
        QCOMPARE(f.Run(A::actRxFile), QStringList{strDialog}); // cancelled
        f.host.strCaptureName = f.tmp.filePath(QStringLiteral("qso.log"));
        // The chosen suffix is replaced by .txt. Channel 0 stands for the HF window, and flag 1
        // marks a new file.
        QCOMPARE(f.Run(A::actRxFile), (QStringList{strDialog, "capture:0:qso.txt:1"}));
        f.host.strCaptureName = f.tmp.filePath(QStringLiteral("qso"));
        // A name with no suffix gets .txt as well.
        QCOMPARE(f.Run(A::actRxFile), (QStringList{strDialog, "capture:0:qso.txt:1"}));
        QFile file(f.tmp.filePath(QStringLiteral("qso.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Now qso.txt exists, so the question is asked: Append keeps the file (flag 0), Overwrite
        // recreates it (flag 1), and Cancel stops there.
        f.host.enuExists = TFileExistsAnswer::Append;
        QCOMPARE(f.Run(A::actRxFile), (QStringList{strDialog, "exists?", "capture:0:qso.txt:0"}));
        f.host.enuExists = TFileExistsAnswer::Overwrite;
        QCOMPARE(f.Run(A::actRxFile), (QStringList{strDialog, "exists?", "capture:0:qso.txt:1"}));
        f.host.enuExists = TFileExistsAnswer::Cancel;
        QCOMPARE(f.Run(A::actRxFile), (QStringList{strDialog, "exists?"}));
        // Recording on the active channel: the question, and "yes" stops it.
        f.ActivatePr(11);
        f.host.setRecording.insert(11);
        const QString strAsk = QStringLiteral("ask:Capture File wirklich schließen ?");
        QCOMPARE(f.Run(A::actRxFile), QStringList{strAsk});
        f.host.bolAnswerYes = true;
        QCOMPARE(f.Run(A::actRxFile), (QStringList{strAsk, "capturestop:11"}));
    }

    void scanVelmarAndStop() {
        TFixture f;
        f.actions.SetPrgLayout(1);
        // In layout 1 the program's own scanner follows the checked state, and nothing goes to the
        // controller.
        QCOMPARE(f.Run(A::actScan), QStringList{"ownscan:on"});
        f.actions.SetChecked(A::actScan, true);
        QCOMPARE(f.Run(A::actScan), QStringList{"ownscan:off"});
    }

    void scanNormal() {
        TFixture f;
        // Checked: off, and the periodic work goes on.
        f.actions.SetChecked(A::actScan, true);
        f.actions.SetTimerWorkAllowed(false);
        // Turning the controller scan off sends TRX SCAN 0 and allows periodic work again.
        QCOMPARE(f.Run(A::actScan), QStringList{"cmd:TRX SCAN 0"});
        QVERIFY(f.actions.TimerWorkAllowed());
        // "No QRG Check": on at once.
        f.actions.SetChecked(A::actScan, false);
        f.actions.SetLastQrg(QStringLiteral(" 14074.000"));
        f.setup.SetBool({kKeySetup, "QrgChkOnConnect"}, true);
        QCOMPARE(f.Run(A::actScan),
                 (QStringList{"checked:actScan=1", "hfbutton:2=1", "cmd:TRX SCAN 1"}));
        QCOMPARE(f.actions.LastQrg(), TMainActions::kNoTrxCtrl);
        QVERIFY(!f.actions.TimerWorkAllowed());
    }

    void scanCheck_data() {
        QTest::addColumn<bool>("bolLine");   // a controller line is interpreted during the wait
        QTest::addColumn<bool>("bolAnswer"); // it was the radio's frequency
        QTest::newRow("radio answers") << true << true;
        QTest::newRow("another line") << true << false;
        QTest::newRow("silence") << false << false;
    }
    void scanCheck() {
        QFETCH(bool, bolLine);
        QFETCH(bool, bolAnswer);
        TFixture f;
        int intPolls = 0;
        // The hook fires on each poll of the clock's wait. On the third poll it marks a line as
        // interpreted, after storing a frequency if the row expects an answer. Whether a frequency
        // is then present decides success or failure.
        f.clock.SetWaitPoll([&] {
            if (bolLine && ++intPolls == 3) {
                if (bolAnswer) {
                    f.actions.SetLastQrg(QStringLiteral(" 14074.000"));
                }
                f.link.bolLineInterpreted = true;
            }
        });
        const qint64 intStart = f.clock.ElapsedMs();
        QStringList strlLog = f.Run(A::actScan);
        // SetLastQrg may show the frequency; that entry is dropped so all rows share the same
        // head.
        strlLog.removeAll(QStringLiteral("qrg: 14074.000 kHz"));
        const QStringList strlHead{"checked:actScan=1",
                                   "hfbutton:2=1",
                                   "trxqrg",
                                   "clearline",
                                   "status:        checking TRX CTRL...       ",
                                   "closestatus"};
        if (bolAnswer) {
            QCOMPARE(strlLog, strlHead + QStringList{"cmd:TRX SCAN 1"});
            QVERIFY(f.actions.IsChecked(A::actScan));
            QVERIFY(!f.actions.TimerWorkAllowed());
        } else {
            const QString strError = "error:Transceiver Steuerung nicht möglich!" + kCrLf +
                                     "Bitte das Gerät einschalten oder dei Einstellungen im "
                                     "Kontroller überprüfen.";
            const QStringList strlTail{"checked:actScan=0", "hfbutton:2=0", strError};
            QCOMPARE(strlLog, strlHead + strlTail);
            QVERIFY(!f.actions.IsChecked(A::actScan));
            QVERIFY(f.actions.TimerWorkAllowed());
        }
        // A line ends the wait early, which is why elapsed time is checked only for the silent
        // row.
        if (!bolLine) {
            QVERIFY(f.clock.ElapsedMs() - intStart >= 5000); // the whole 50 x 100 ms
        }
    }

    // Index 0 uses the call field, upper-cased from dl9qq. Prompt 1 prefixes the call with %,
    // prompt 2 uses the selcall, and broadcast forms BCAST plus the entry's id.
    void connectClick_data() {
        QTest::addColumn<int>("intPrompt");
        QTest::addColumn<int>("intIndex");
        QTest::addColumn<bool>("bolBroadcast");
        QTest::addColumn<QStringList>("strlExpected");
        const QString strSent = QStringLiteral("data:%1E%1E");
        const QString strNoCall = QStringLiteral("error:Callsign error!");
        // Entry 1: call G4XYZ, selcall GXYZ, broadcast id 77; entry 2: a broadcast call.
        QTest::newRow("call field")
            << 1 << 0 << false << QStringList{"qrgbutton", "cmd:C %DL9QQ", strSent};
        QTest::newRow("list call")
            << 1 << 1 << false << QStringList{"qrgbutton", "cmd:C %G4XYZ", strSent};
        // The second entry's call goes out without the % prefix.
        QTest::newRow("bcast call")
            << 1 << 2 << false << QStringList{"qrgbutton", "cmd:C BCAST5", strSent};
        QTest::newRow("selcall") << 2 << 1 << false
                                 << QStringList{"qrgbutton", "cmd:C GXYZ", strSent};
        QTest::newRow("broadcast")
            << 1 << 1 << true << QStringList{"qrgbutton", "cmd:C BCAST77", strSent};
        // At prompt 4 a list entry gives the call error, while the call field is still accepted.
        QTest::newRow("rtty list") << 4 << 1 << false << QStringList{"qrgbutton", strNoCall};
        QTest::newRow("rtty field")
            << 4 << 0 << false << QStringList{"qrgbutton", "cmd:C DL9QQ", strSent};
        // Index 3 lies past the two list entries.
        QTest::newRow("outside list") << 1 << 3 << false << QStringList{"qrgbutton", strNoCall};
        // Prompt 0 matches no mode: the error is shown, yet the connect still goes out with the
        // plain call.
        QTest::newRow("mode unknown")
            << 0 << 0 << false
            << QStringList{"qrgbutton", "error:KTR mode not found!", "cmd:C DL9QQ", strSent};
    }
    void connectClick() {
        QFETCH(int, intPrompt);
        QFETCH(int, intIndex);
        QFETCH(bool, bolBroadcast);
        QFETCH(QStringList, strlExpected);
        TFixture f;
        f.state.bytPrompt = std::uint8_t(intPrompt);
        f.host.intCallIndex = intIndex;
        f.host.strCallField = QStringLiteral("dl9qq");
        f.host.strlCallList =
            QStringList{QStringLiteral("Ship;G4XYZ;GXYZ;77"), QStringLiteral("\"All\";BCAST5;;")};
        f.strlLog.clear();
        // Called directly, not through MainActionExecute, so the log holds only the click's
        // effects.
        f.actions.mbtnConnectClick(bolBroadcast);
        QCOMPARE(f.strlLog, strlExpected);
        // GetCallData counts list entries from 1, like the selector; index 0, the call field, has
        // no list data.
        QCOMPARE(f.actions.GetCallData(1, cdSelcall), QStringLiteral("GXYZ"));
        QCOMPARE(f.actions.GetCallData(0, cdCall), QString());
    }

    // At prompt 4 the first four items switch to their own prompts. The message items use the last
    // selection with spaces and the line end trimmed, so '  12 3 \r\n' becomes 12 3.
    void menuClick_data() {
        QTest::addColumn<int>("intItem");
        QTest::addColumn<QStringList>("strlExpected");
        QTest::newRow("fax") << int(TMainMenuItem::Fax) << QStringList{"switch:4>12"};
        QTest::newRow("trx") << int(TMainMenuItem::Transceiver) << QStringList{"switch:4>7"};
        QTest::newRow("rcu") << int(TMainMenuItem::RemoteControl) << QStringList{"switch:4>11"};
        QTest::newRow("sys") << int(TMainMenuItem::Systemtest) << QStringList{"switch:4>8"};
        QTest::newRow("dir") << int(TMainMenuItem::MsgShowDir) << QStringList{"cmd:Dir"};
        QTest::newRow("list") << int(TMainMenuItem::MsgList) << QStringList{"cmd:LIst 12 3"};
        QTest::newRow("read") << int(TMainMenuItem::MsgRead) << QStringList{"cmd:Read 12 3"};
        QTest::newRow("copy") << int(TMainMenuItem::MsgCopy) << QStringList{"clipboard:12 3"};
        QTest::newRow("edit") << int(TMainMenuItem::MsgEdit)
                              << QStringList{"editor:12 3", "show:TextEditor"};
    }
    void menuClick() {
        QFETCH(int, intItem);
        QFETCH(QStringList, strlExpected);
        TFixture f;
        f.state.bytPrompt = 4;
        f.actions.SetLastSelect(QStringLiteral("  12 3 \r\n"));
        f.strlLog.clear();
        f.actions.MenuClick(static_cast<TMainMenuItem>(intItem));
        // Every item ends with a status request to the controller.
        QCOMPARE(f.strlLog, strlExpected + QStringList{"showstatus"});
    }

    void layouts() {
        // LayoutRecord is static, so no fixture is needed. Each layout shows exactly what the
        // other hides, and the normal layout hides only actRemote.
        const TPrgLayoutRec recNormal = TMainActions::LayoutRecord(0);
        const TPrgLayoutRec recVelmar = TMainActions::LayoutRecord(1);
        QCOMPARE(recNormal.lisShownActions, recVelmar.lisHiddenActions);
        QCOMPARE(recNormal.lisHiddenActions, recVelmar.lisShownActions);
        QCOMPARE(recNormal.lisHiddenActions, QList<A>{A::actRemote});
        for (A id : {A::actDovrix, A::actAudio, A::actTx, A::actDisc, A::actDiscText, A::actSetup,
                     A::actListen, A::actDovrixL3, A::actTrashTxPr, A::actShowFix}) {
            QVERIFY2(recVelmar.lisHiddenActions.contains(id), MainActionInfo(id).strName);
        }
        // Scan and the log book stay visible in layout 1.
        QVERIFY(!recVelmar.lisHiddenActions.contains(A::actScan));
        QVERIFY(!recVelmar.lisHiddenActions.contains(A::actShowLBook));
        QCOMPARE(recNormal.strHfTitle, QStringLiteral("DOVRIX - AMTOR - RTTY - PSK31 - CW"));
        QCOMPARE(recVelmar.strHfTitle, QStringLiteral("Velmar - Edition"));
        QCOMPARE(recNormal.strlSwitchButtons,
                 (QStringList{"LISTEN", "BOX", "SCAN", "DUPLEX", "D III"}));
        QCOMPARE(recVelmar.strlSwitchButtons, (QStringList{"REMOTE", "SCAN"}));
        QVERIFY(recNormal.bolNormalElements && !recNormal.bolVelmarElements);
        QVERIFY(!recVelmar.bolNormalElements && recVelmar.bolVelmarElements);
        QVERIFY(recVelmar.bolMaximiseHf && recVelmar.bolStopQrgScroll);
        QVERIFY(!recVelmar.bolShowAprsAndPr && !recVelmar.bolShowFixFile);
        QVERIFY(recNormal.bolShowAprsAndPr && recNormal.bolShowFixFile);
    }

    void setPrgLayout() {
        TFixture f;
        // The controller's scanner runs: it stops before the Velmar layout takes over.
        f.actions.SetChecked(A::actScan, true);
        f.strlLog.clear();
        f.actions.SetPrgLayout(1);
        // Order: the controller scan stops first, then the windows layout 1 does not keep are
        // closed, and only then is the layout applied.
        QCOMPARE(f.strlLog,
                 (QStringList{"cmd:TRX SCAN 0", "close:Fix", "close:CBook", "close:CBookInfo",
                              "close:Ncdxf", "close:TextEditor", "layout:1"}));
        QVERIFY(f.state.bolVelmarLayout);
        QCOMPARE(f.actions.PrgLayout(), std::uint8_t(1));
        // The HF window is active, but what the layout hides stays disabled.
        QCOMPARE(f.host.recMnu.mapActions.at(A::actListen), false);
        QCOMPARE(f.host.recMnu.mapActions.at(A::actScan), true);
        QVERIFY(!f.actions.IsEnabled(A::actListen));
        QVERIFY(f.actions.IsEnabled(A::actRemote));
        // Back in layout 0 the enabled states swap again: listen on, remote off.
        f.actions.SetPrgLayout(0);
        QVERIFY(!f.state.bolVelmarLayout);
        QVERIFY(f.actions.IsEnabled(A::actListen));
        QVERIFY(!f.actions.IsEnabled(A::actRemote));
    }

    void mnuBtnInputAndExit() {
        TFixture f;
        f.ActivatePr(4);
        f.host.setPrConnected.insert(4);
        f.state.bolDovrixDuplex = true;
        f.link.bolHfConnected = true;
        // MnuBtnInput gathers what enabling depends on: window and channel from the host, the
        // duplex flag from the state, and the HF connection from the link.
        const TMnuBtnInputRec rec = f.actions.MnuBtnInput();
        QCOMPARE(rec.enuWindow, TTermWindow::Pr);
        QCOMPARE(rec.intPrChannel, 4);
        QVERIFY(rec.bolPrChannelConnected && rec.bolDuplex && rec.bolHfConnected);
        f.actions.SetMnuBtnEnabled();
        // On a connected packet radio channel, transmit is off and disconnect-with-text is on.
        QVERIFY(!f.actions.IsEnabled(A::actTx));
        QVERIFY(f.actions.IsEnabled(A::actDiscText));
        // While the program ends nothing is re-evaluated.
        f.actions.SetExitPrg(true);
        f.actions.SetActiveWindow(1);
        f.actions.SetMnuBtnEnabled();
        // SetExitPrg(true) freezes the enabled states, so actTx stays disabled even though window
        // 1 is now active.
        QVERIFY(!f.actions.IsEnabled(A::actTx));
    }

    // Per prompt: mode buttons, HF layout and, for text modes, input mode and flag. Prompt 3 sets
    // no input mode, and prompt 10 does not call ShowModeButtons.
    void inputMask_data() {
        QTest::addColumn<int>("intPrompt");
        QTest::addColumn<QStringList>("strlExpected");
        QTest::newRow("dovrix") << 1
                                << QStringList{"modebuttons:Dovrix", "hflayout:1", "inputmode:1,1"};
        QTest::newRow("amtor") << 2
                               << QStringList{"modebuttons:Amtor", "hflayout:2", "inputmode:1,0"};
        QTest::newRow("amtor monitor")
            << 3 << QStringList{"modebuttons:Amtor,AmtorM", "hflayout:3"};
        QTest::newRow("rtty") << 4
                              << QStringList{"modebuttons:Rtty", "hflayout:4", "inputmode:1,0"};
        QTest::newRow("cw") << 5 << QStringList{"modebuttons:Cw", "hflayout:5", "inputmode:2,1"};
        QTest::newRow("psk31") << 6
                               << QStringList{"modebuttons:Psk31", "hflayout:6", "inputmode:1,1"};
        QTest::newRow("trx") << 7 << QStringList{"modebuttons:", "hflayout:7"};
        QTest::newRow("aud") << 9 << QStringList{"modebuttons:Audio", "hflayout:9"};
        QTest::newRow("packet radio") << 10 << QStringList{"hflayout:10"};
    }
    void inputMask() {
        QFETCH(int, intPrompt);
        QFETCH(QStringList, strlExpected);
        TFixture f;
        f.actions.SetInputMaskToPrompt(std::uint8_t(intPrompt));
        QCOMPARE(f.strlLog, strlExpected);
        // The same code again changes nothing; another one breaks a started line.
        f.strlLog.clear();
        f.actions.SetInputMaskToPrompt(std::uint8_t(intPrompt));
        QCOMPARE(f.strlLog, QStringList());
        f.host.bolCaretLineEmpty = false;
        // Prompt 8 shows an empty button list, and because the caret line is not empty, a line
        // break is appended.
        f.actions.SetInputMaskToPrompt(8);
        QCOMPARE(f.strlLog, (QStringList{"modebuttons:", "hflayout:8", "linebreak"}));
    }

    void activeChannelAndEcho() {
        TFixture f;
        // With no window activated, the channel is 0.
        QCOMPARE(f.actions.GetActiveChannel(), std::uint8_t(0));
        // Channels 5 and 11 come back unchanged, while 0 and 12 give 255, as does window 4 below.
        const QList<std::pair<int, int>> lisCases{{5, 5}, {11, 11}, {0, 255}, {12, 255}};
        for (const auto& [intChannel, intExpected] : lisCases) {
            f.ActivatePr(intChannel);
            QCOMPARE(int(f.actions.GetActiveChannel()), intExpected);
        }
        f.actions.SetActiveWindow(4);
        QCOMPARE(f.actions.GetActiveChannel(), std::uint8_t(255));
        // TxInput echoes into the HF editor at prompt 1 but not at prompt 10, even from window 4.
        f.actions.TxInput(QStringLiteral("abc"));
        f.state.bytPrompt = 10;
        f.actions.TxInput(QStringLiteral("def"));
        QCOMPARE(f.strlLog, QStringList{"echo:abc"});
    }

    // OnMainTimer is called by hand, one tick at a time, so tick counts and their effects can be
    // checked without the real timer.
    void mainTimer() {
        TFixture f;
        f.clock.SetScale(1.0); // frozen enough to read the minute
        // A fixed UTC time gives 21:07 as the UTC part of the time line; the local part is read
        // from the same clock.
        f.clock.SetNow(QDateTime(QDate(2024, 5, 1), QTime(21, 7, 30), Qt::UTC));
        f.setup.SetBool({kKeySetup, "QrgAutoPolling"}, true);
        f.actions.SetLastQrg(QStringLiteral(" 14074.000"));
        f.state.bolAmberMode = true;
        // The transfer started 3725 s ago, and 3725 = 1 h + 2 min + 5 s, logged as
        // rxtime:01:02:05.
        f.host.dtTransfer = f.clock.NowUtc().addSecs(-3725);
        f.strlLog.clear();
        f.actions.OnMainTimer();
        QCOMPARE(f.strlLog, (QStringList{"time:" + f.clock.NowLocal().toString("hh:mm") + "/21:07",
                                         "data:%1E", "rxtime:01:02:05"}));
        // The frequency is asked every 32nd tick.
        auto polls = [&](int intTicks) {
            f.strlLog.clear();
            for (int n = 0; n < intTicks; ++n) {
                f.actions.OnMainTimer();
            }
            return f.strlLog.count(QStringLiteral("trxqrg"));
        };
        QCOMPARE(polls(63), 2); // ticks 32 and 64
        // Each of these conditions alone stops the polling: prompt 7, a running start/stop, model
        // 11, paused timer work, kNoTrxCtrl as the last frequency, or QrgAutoPolling off.
        f.state.bytPrompt = 7;
        QCOMPARE(polls(64), 0);
        f.state.bytPrompt = 6;
        f.link.bolStartStop = true;
        QCOMPARE(polls(64), 0);
        f.link.bolStartStop = false;
        f.state.bytModel = 11;
        QCOMPARE(polls(64), 0);
        f.state.bytModel = 3;
        f.actions.SetTimerWorkAllowed(false);
        QCOMPARE(polls(64), 0);
        // While timer work is paused, no data goes out at all during 64 ticks.
        QCOMPARE(f.strlLog.filter(QStringLiteral("data:")), QStringList());
        f.actions.SetTimerWorkAllowed(true);
        f.actions.SetLastQrg(TMainActions::kNoTrxCtrl);
        QCOMPARE(polls(64), 0);
        f.setup.SetBool({kKeySetup, "QrgAutoPolling"}, false);
        f.actions.SetLastQrg(QStringLiteral(" 14074.000"));
        QCOMPARE(polls(64), 0);
        f.setup.SetBool({kKeySetup, "QrgAutoPolling"}, true);
        // With prompt 6 and every other condition restored, the count is 2 again.
        QCOMPARE(polls(64), 2);
        // The timer itself runs on the clock.
        f.clock.SetScale(0.01);
        // Once started, the timer runs OnMainTimer on its own, and QTRY_VERIFY waits until a time
        // line appears.
        f.actions.StartMainTimer();
        QVERIFY(f.actions.MainTimerRunning());
        f.strlLog.clear();
        QTRY_VERIFY(!f.strlLog.filter(QStringLiteral("time:")).isEmpty());
        f.actions.StopMainTimer();
        QVERIFY(!f.actions.MainTimerRunning());
    }

    void scanReminder() {
        TFixture f;
        const QString strWarn = QStringLiteral("reminder:SCANNER TURNED OFF NOW!");
        // Four calls alternate an empty reminder with the warning, starting with the empty one.
        for (int n = 0; n < 4; ++n) {
            f.actions.OnScanReminder();
        }
        QCOMPARE(f.strlLog, (QStringList{"reminder:", strWarn, "reminder:", strWarn}));
        f.strlLog.clear();
        f.link.bolHfConnected = true;
        f.actions.OnScanReminder();
        f.link.bolHfConnected = false;
        f.actions.SetChecked(A::actScan, true);
        f.actions.OnScanReminder();
        // With an HF connection only the empty reminder is shown. With the scan checked, the
        // checked mark is also sent to the host again.
        QCOMPARE(f.strlLog, (QStringList{"reminder:", "checked:actScan=1", "reminder:"}));
        // After the six calls above, the count reads 4.
        QCOMPARE(f.actions.ScanReminderCount(), 4);
        f.actions.StartScanReminder();
        QVERIFY(f.actions.ScanReminderRunning());
        f.actions.StopScanReminder();
        QVERIFY(!f.actions.ScanReminderRunning());
    }

    void setMyCall() {
        TFixture f;
        f.state.strMyCall = "DL1ABC";
        f.link.bolLoadingUser = true;
        // The starred value is shown but not stored. The message about it appears only while a
        // user profile loads.
        f.actions.SetMyCall("*RVQKTR*");
        QCOMPARE(f.strlLog,
                 (QStringList{"mycall:*RVQKTR*",
                              "info:Es befindet sich kein gültiges Rufzeichen im Controller !!!"}));
        f.strlLog.clear();
        f.link.bolLoadingUser = false;
        f.actions.SetMyCall("*RVQKTR*");
        QCOMPARE(f.strlLog, QStringList{"mycall:*RVQKTR*"});
        QCOMPARE(f.state.strMyCall, QByteArray("DL1ABC"));
        f.link.bolLoadingUser = true;
        // A valid call replaces state.strMyCall and is shown.
        f.actions.SetMyCall("OE3XYZ");
        QCOMPARE(f.state.strMyCall, QByteArray("OE3XYZ"));
        QCOMPARE(f.strlLog.last(), QStringLiteral("mycall:OE3XYZ"));
    }

    void ktrHint() {
        TFixture f;
        // Model 0 gives no hint at all.
        f.state.bytModel = 0;
        f.actions.UpdateKtrHint();
        QCOMPARE(f.strlLog, QStringList());
        f.state.bytModel = 3;
        f.state.strFirmware = QStringLiteral("3.7a");
        f.state.strBios = QStringLiteral("1.2");
        f.actions.AddLoadedProfile(TStartProfileKind::User, QStringLiteral("me.ini"));
        f.actions.AddLoadedProfile(TStartProfileKind::MyLevel, QStringLiteral("VeskaMylevel3.ini"));
        f.actions.UpdateKtrHint();
        // Firmware and BIOS get a V. prefix, and each loaded profile follows on its own line, all
        // joined by CR LF.
        QCOMPARE(f.strlLog,
                 QStringList{"hint:KTR-Ember|Firmware: V.3.7a " + kCrLf + "Bios: V.1.2" + kCrLf +
                             "Benutzer: me.ini" + kCrLf + "MyLevel: VeskaMylevel3.ini"});
        f.actions.ClearLoadedProfiles();
        // Clearing the profiles leaves firmware and BIOS only; the space after the firmware
        // version is kept.
        QCOMPARE(f.actions.KtrHintText(), "Firmware: V.3.7a " + kCrLf + "Bios: V.1.2");
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which is enough because the fakes replace all
// window calls. The moc include below is needed since the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TstMainActions)
#include "tst_TMainActions.moc"
