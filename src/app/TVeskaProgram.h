#pragma once
// The composition root: creates every object and window of the program once, connects them,
// runs the controller start sequence after the main window is shown, and runs the shutdown
// sequence at a close request or a termination signal before the program ends.

#include "app/TAprsHost.h"
#include "app/TLinkHost.h"
#include "app/TMainHost.h"
#include "app/TSimulatorProcess.h"
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "link/THexDumpRecorder.h"
#include "link/TKtrCommands.h"
#include "link/TKtrInterpreter.h"
#include "link/TKtrSequences.h"
#include "link/TKtrState.h"
#include "link/TRs232.h"
#include "link/TRvStyleSheet.h"
#include "link/TRxDispatcher.h"
#include "link/ui/TfrmHexDump.h"
#include "sound/TQtSoundPlayer.h"
#include "sound/TSoundQueue.h"
#include "support/TAfuClock.h"
#include "support/TDataPaths.h"
#include "support/TPrgMsg.h"
#include "support/ui/TfrmSpeak.h"
#include "terminal/TMacroExpander.h"
#include "terminal/TMainActions.h"
#include "terminal/TMainLinkAdapter.h"
#include "terminal/ui/TfrmCmdInterpreter.h"
#include "terminal/ui/TfrmEdit.h"
#include "terminal/ui/TfrmMain.h"
#include "terminal/ui/TfrmMainHf.h"

#include <QObject>
#include <QString>

struct TProgramOptions {
    QString strDataRoot;
    QString strPort;      // --port: overrides the configured device for this run
    int intBaudIndex = 0; // --baud as index 1..14; 0: the configured rate
    bool bolSimulator = false;
    // A player in place of the system's audio output (tests); not owned.
    ISoundPlayer* pSoundPlayer = nullptr;
};

class TVeskaProgram : public QObject {
    Q_OBJECT
public:
    explicit TVeskaProgram(const TProgramOptions& options);

    // Creates the data root, loads the settings, starts the simulator when needed and shows
    // the main window; the start sequence follows from the event loop. False with a message
    // on standard error when the program cannot start.
    bool Start();
    // A close request from outside the window (SIGTERM, SIGINT).
    void RequestClose();

Q_SIGNALS:
    // The shutdown has run and the settings are written: the event loop may end.
    void Finished();

private:
    void ApplyColors();
    void OnCloseRequested();
    void OnWindowCloseRequested();
    QString MsgFile() const;
    void OnShutdownFinished();
    void OnActionTriggered(TMainActionId idAction);
    void EditQsoMacro(const QString& strName);
    // The configured language file, else "english.spk", else "deutsch.spk"; false when none
    // loads (the program then ends).
    bool LoadLanguage();
    // A program information line ("%s Version %s ...") from the catalogue, with name and version.
    QString ProgramInfoLine(const QString& strEntry, const QString& strDefault) const;
    void ConnectHfWindow();
    QString TempFolder() const;

    TProgramOptions m_options;
    TDataPaths m_paths;
    // The message catalogue and the language files applied to the windows.
    TPrgMsg m_prgMsg;
    TfrmSpeak m_frmSpeak;
    TAfuClock m_clock;
    TSettingsStore m_settingsStore;
    TProtectedStore m_protectedStore;
    TSetupModel m_setup;
    // The sound queue and, when the system has an audio output, its player.
    std::unique_ptr<TQtSoundPlayer> m_pSoundPlayer =
        m_options.pSoundPlayer != nullptr ? nullptr : TQtSoundPlayer::Create();
    TSoundQueue m_sounds{m_paths, m_options.pSoundPlayer != nullptr ? m_options.pSoundPlayer
                                                                    : m_pSoundPlayer.get()};
    TRvStyleSheet m_styles;
    TfrmMain m_frmMain;
    THexDumpRecorder m_recorder;
    TfrmHexDump m_frmHexDump;
    TfrmCmdInterpreter m_frmCmd;
    TfrmEdit m_frmEdit;
    TKtrState m_state;
    TfrmMainHf m_frmHf;
    TRs232 m_rs232;
    TLinkHost m_host;
    TKtrCommands m_commands;
    TKtrInterpreter m_interpreter;
    TRxDispatcher m_dispatcher;
    TKtrSequences m_sequences;
    TMainHost m_mainHost;
    TMacroExpander m_expander;
    TMainLinkAdapter m_mainLink;
    TMainActions m_actions;
    TSimulatorProcess m_simulator;
    TAprsHost m_aprsHost;
    bool m_bolClosing = false;
};
