/*
 * Runs the controller start and stop sequences on top of the serial port, the command layer and
 * the profile loader. OpenInitialTerminalComPort loops over opening the port, autobaud, the
 * command level search and the terminal mode. When a prompt level 1..6 came with received bytes it
 * runs RunStartSteps; otherwise it asks whether to search again, closing the port and pausing 2 s
 * between tries. Steps after a wait check Alive, so a closed port or an ending clock cuts a
 * sequence short. TSequenceScope keeps m_intSequenceDepth, which TryShutdown reads before it runs
 * the stop sequence a single time.
 */
#include "link/TKtrSequences.h"

#include "config/TSetupModel.h"
#include "link/IKtrHost.h"
#include "link/IProfileLoader.h"
#include "link/TKtrCommands.h"
#include "link/TKtrState.h"
#include "link/TRs232.h"
#include "link/TxLog.h"
#include "support/TAfuClock.h"
#include "support/TDataPaths.h"

#include <QFileInfo>

namespace {
// Setting keys naming the port, the baud list index and the profile files of the start (Start*)
// and stop (Stop*) steps; LoadProfile reads each by key and skips an empty value.
constexpr TTextSetting kComDevice{kKeySetup, "COM-Device"};
constexpr TIntSetting kBaudrate{kKeySetup, "Baudrate"};
constexpr TTextSetting kStartUser{kKeySetup, "StartUser"};
constexpr TTextSetting kStartHf{kKeySetup, "StartHf"};
constexpr TTextSetting kStartNavtex{kKeySetup, "StartNavtex"};
constexpr TTextSetting kStartPr{kKeySetup, "StartPr"};
constexpr TTextSetting kStartParameter{kKeySetup, "StartParameter"};
constexpr TTextSetting kStopHf{kKeySetup, "StopHf"};
constexpr TTextSetting kStopNavtex{kKeySetup, "StopNavtex"};
constexpr TTextSetting kStopPr{kKeySetup, "StopPr"};
constexpr TTextSetting kStopParameter{kKeySetup, "StopParameter"};
// Master profiles loaded after the start profiles and near the end of the stop sequence; a missing
// file is skipped without a message.
const QString kMasterStartup = QStringLiteral("MasterStartup.ini");
const QString kMasterShutdown = QStringLiteral("MasterShutdown.ini");
// Real milliseconds between two looks whether a queued shutdown may run now.
constexpr int kShutdownRetryMs = 10;
} // namespace

// Counts a running sequence for the re-entry rule, also when it ends early.
class TKtrSequences::TSequenceScope {
public:
    // Raising the depth here and lowering it in the destructor keeps the count balanced on every
    // break or early return of a sequence, so TryShutdown is not held off for ever.
    explicit TSequenceScope(TKtrSequences& seq) : m_seq(seq) { ++m_seq.m_intSequenceDepth; }
    ~TSequenceScope() { --m_seq.m_intSequenceDepth; }
    TSequenceScope(const TSequenceScope&) = delete;
    TSequenceScope& operator=(const TSequenceScope&) = delete;

private:
    TKtrSequences& m_seq;
};

TKtrSequences::TKtrSequences(TKtrState& state, TRs232& rs232, TKtrCommands& commands,
                             TAfuClock& clock, TSetupModel& setup, IKtrHost& host,
                             IProfileLoader& loader, QObject* pParent)
    : QObject(pParent), m_state(state), m_rs232(rs232), m_commands(commands), m_clock(clock),
      m_setup(setup), m_host(host), m_loader(loader) {
    // Single-shot: TryShutdown arms each retry itself, and the timeout runs TryShutdown again,
    // which rechecks every condition.
    m_timShutdown.setSingleShot(true);
    connect(&m_timShutdown, &QTimer::timeout, this, &TKtrSequences::TryShutdown);
}

// The override holds until ClearPortSettings; the index is passed to OpenRs232 as given, without
// the +1 applied to the setting.
void TKtrSequences::SetPortSettings(const QString& strDevice, int intBaudIndex) {
    m_bolPortOverride = true;
    m_strDevice = strDevice;
    m_intBaudIndex = intBaudIndex;
}

QString TKtrSequences::PortDevice() const {
    return m_bolPortOverride ? m_strDevice : m_setup.Text(kComDevice);
}

// Example: a stored "Baudrate" of 4 gives index 5, which the port's table maps to 9600 baud.
int TKtrSequences::PortBaudIndex() const {
    // The setting holds the list index 0..13; the table counts from 1.
    return m_bolPortOverride ? m_intBaudIndex : m_setup.Int(kBaudrate) + 1;
}

void TKtrSequences::SetStartStop(bool bolRunning) {
    // Emits only on a real change, so nested or repeated calls within a sequence give no duplicate
    // signals.
    if (m_bolStartStop != bolRunning) {
        m_bolStartStop = bolRunning;
        Q_EMIT StartStopChanged(bolRunning);
    }
}

bool TKtrSequences::Alive() const {
    // A port closed by the port-lost handling or a program that is ending both make every later
    // step of a sequence stop.
    return m_rs232.Rs232IsOpen() && !m_clock.IsEnding();
}

bool TKtrSequences::Wait(int intMs) {
    if (!Alive()) {
        return false;
    }
    // The second Alive catches a port lost during the delay even when the delay itself ran to its
    // end.
    return m_clock.DelayMs(intMs) && Alive();
}

void TKtrSequences::LoadProfile(const TTextSetting& setting) {
    // Example: a setting "profiles/Start.ini" looks for "Start.ini" in the setup folder, letter
    // case ignored.
    const QString strName = m_setup.Text(setting).trimmed();
    if (strName.isEmpty() || m_strSetupFolder.isEmpty()) {
        return;
    }
    // A plain file name inside the setup folder; a name without a file loads nothing.
    const QString strPath =
        TDataPaths::FindCaseInsensitive(m_strSetupFolder, QFileInfo(strName).fileName());
    if (strPath.isEmpty() || !QFileInfo(strPath).isFile()) {
        qCInfo(lcLinkTx) << "profile not found:" << strName;
        return;
    }
    m_loader.LoadIniToKtr(strPath);
}

void TKtrSequences::LoadMasterIni(const QString& strName) {
    if (m_strSetupFolder.isEmpty()) {
        return;
    }
    const QString strPath = TDataPaths::FindCaseInsensitive(m_strSetupFolder, strName);
    if (!strPath.isEmpty() && QFileInfo(strPath).isFile()) {
        m_loader.LoadIniToKtr(strPath);
    }
}

void TKtrSequences::OpenInitialTerminalComPort() {
    // The scope also covers the retry question, so a close request made while the dialog is open
    // is deferred until the loop ends.
    const TSequenceScope scope(*this);
    for (;;) {
        // Each pass starts from reset scan state and flags, so a failed retry cannot inherit an
        // answer from the pass before.
        m_host.ResetScanState();
        SetStartStop(true);
        m_bolLoadUserIni = false;
        m_bolKtrAnswerOnStart = false;

        // An error is only shown here; whether the loop goes on is decided by Rs232IsOpen below,
        // so a failed open ends the sequence without a retry offer.
        const QString strError = m_rs232.OpenRs232(PortDevice(), PortBaudIndex());
        if (!strError.isEmpty()) {
            m_host.ShowError(strError + QStringLiteral("\n\r") +
                             m_host.GetMsg(QStringLiteral("lblErrRs232Setup"),
                                           QStringLiteral("Bitte die COM-Port Einstellungen "
                                                          "überprüfen!")));
        }
        if (!m_rs232.Rs232IsOpen()) {
            break;
        }
        // These four steps run back to back with no check between them; Alive is looked at once
        // they have all run.
        m_commands.AutobaudCheck();
        m_commands.InitTerminalMode();
        m_commands.SearchCmdLevel();
        m_commands.InitTerminalMode();
        if (!Alive()) {
            break;
        }
        // A prompt level 1..6 that arrived during these steps: a level left over from an
        // earlier run does not count when nothing at all was received.
        m_bolKtrAnswerOnStart =
            m_state.bytPrompt >= 1 && m_state.bytPrompt <= 6 && m_rs232.RxByteCount() > 0;
        // The loop ends after RunStartSteps whatever it returns; false only means its remaining
        // steps were skipped.
        if (m_bolKtrAnswerOnStart) {
            RunStartSteps();
            break;
        }
        // The operator is closing the program: do not offer another search.
        if (m_bolShutdownRequested) {
            break;
        }
        if (!m_host.AskYesNo(m_host.GetMsg(
                QStringLiteral("lblQueNoControllerFound"),
                QStringLiteral("Keine Antwort vom Controller.%cr%Suche wiederholen ?")))) {
            break;
        }
        // The port is closed before the pause so the next pass opens it afresh; the pause's result
        // is not used, the flags checked next decide.
        m_rs232.CloseRs232();
        m_clock.DelayMs(2000);
        if (m_bolShutdownRequested || m_clock.IsEnding()) {
            break;
        }
    }
    m_host.CloseStatus();
    SetStartStop(false);
    qCInfo(lcLinkTx) << "start sequence ended; controller answered:" << m_bolKtrAnswerOnStart;
    Q_EMIT StartSequenceFinished(m_bolKtrAnswerOnStart);
    // The request was deferred because this scope is still alive; a zero-delay timer runs
    // TryShutdown after this function has returned and the depth has dropped.
    if (m_bolShutdownRequested) {
        m_timShutdown.start(0);
    }
}

bool TKtrSequences::RunStartSteps() {
    // Amber mode is read once, so every step of this run uses the same value even if the setting
    // changes meanwhile.
    const bool bolAmber = m_state.bolAmberMode;
    m_rs232.DrainRs232();
    // The model is cleared before the version query so that one known from an earlier run does not
    // stay.
    m_state.bytModel = 0;
    m_commands.TxCmdToKtr("VER");
    if (!Wait(500)) {
        return false;
    }
    m_rs232.DrainRs232();

    // Each drain reads and dispatches what has arrived, so answers are interpreted before the next
    // group of commands goes out.
    m_commands.QueryKtrVersion();
    m_rs232.DrainRs232();
    if (!Alive()) {
        return false;
    }
    if (!bolAmber) {
        m_commands.TxCmdToKtr("pac s 0");
        m_commands.TxCmdToKtr("pac cs s");
    }
    m_commands.TxCmdToKtr("MY");
    m_commands.SetCtrlChars();
    m_rs232.DrainRs232();
    if (!Alive()) {
        return false;
    }

    // User profile first, then the HF, NAVTEX and PR profiles (not in Amber mode), then the
    // parameter profile; any of them may be unset or missing.
    LoadProfile(kStartUser);
    if (!bolAmber) {
        LoadProfile(kStartHf);
        LoadProfile(kStartNavtex);
        LoadProfile(kStartPr);
    }
    LoadProfile(kStartParameter);
    m_rs232.DrainRs232();
    if (!Alive()) {
        return false;
    }

    m_host.ExecuteRemoteAction();
    m_host.HfQrgSelectorChanged();
    m_rs232.DrainRs232();
    if (!Wait(250)) {
        return false;
    }
    LoadMasterIni(kMasterStartup);
    if (!Alive()) {
        return false;
    }
    if (m_state.bolVelmarLayout) {
        m_host.HfModeSelectorChanged();
        m_host.StartScanReminder();
    }
    // The last commands go out without a wait; the sequence reports success before their answers
    // are in.
    m_commands.TxCmdToKtr("L");
    m_commands.TxCmdToKtr("B");
    if (!bolAmber) {
        m_commands.TxCmdToKtr("RLE 0");
        m_commands.TxCmdToKtr("VD");
        m_commands.TrxQueryScan();
        m_commands.TrxQueryOffset();
        m_commands.TxCmdToKtr("MYL");
    }
    return true;
}

void TKtrSequences::CloseTerminalComPort() {
    const TSequenceScope scope(*this);
    // Without a start answer nothing is sent; only the port is closed. The lambda lets an early
    // return skip the remaining talk while CloseStatus, the flag and the close below still run.
    if (m_rs232.Rs232IsOpen() && m_bolKtrAnswerOnStart) {
        SetStartStop(true);
        const bool bolAmber = m_state.bolAmberMode;
        // Each step only while the controller is still there; the port is closed below in
        // any case.
        [&] {
            m_commands.AutobaudCheck();
            m_commands.SearchCmdLevel();
            if (!Alive()) {
                return;
            }
            if (!bolAmber) {
                LoadProfile(kStopHf);
                LoadProfile(kStopNavtex);
                LoadProfile(kStopPr);
            }
            if (!Alive()) {
                return;
            }
            m_commands.DeinitTerminalMode();
            if (!Alive()) {
                return;
            }
            LoadProfile(kStopParameter);
            if (!Wait(250)) {
                return;
            }
            LoadMasterIni(kMasterShutdown);
            m_host.ShowStatus(
                m_host.GetMsg(QStringLiteral("lblInfKtrLeave"),
                              QStringLiteral("[TERMINAL] Controller wird verlassen - 73!")));
            // The wait's result is not needed: only the drain follows before the port closes.
            Wait(500);
            m_rs232.DrainRs232();
        }();
        m_host.CloseStatus();
        SetStartStop(false);
    }
    // Runs also for a port that is not open; CloseRs232 then only clears its open flag.
    m_rs232.CloseRs232();
}

void TKtrSequences::RequestShutdown() {
    // Only the first request counts; later ones return here.
    if (m_bolShutdownRequested) {
        return;
    }
    m_bolShutdownRequested = true;
    TryShutdown();
}

void TKtrSequences::TryShutdown() {
    // The done flag is set before the stop sequence, so a timer tick or a request arriving during
    // its waits returns here.
    if (!m_bolShutdownRequested || m_bolShutdownDone) {
        return;
    }
    if (m_intSequenceDepth > 0 || m_clock.WaitDepth() > 0) {
        // A sequence or a wait is on the stack: look again once it may have ended.
        if (!m_timShutdown.isActive()) {
            // An active timer is left running, so repeated checks do not keep pushing the retry
            // further back.
            m_timShutdown.start(kShutdownRetryMs);
        }
        return;
    }
    m_bolShutdownDone = true;
    CloseTerminalComPort();
    qCInfo(lcLinkTx) << "shutdown sequence ended";
    Q_EMIT ShutdownFinished();
}
