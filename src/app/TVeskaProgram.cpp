/*
 * Builds every object and window of the program as members and wires them together in the
 * constructor through setters, callbacks and Qt connections. Start loads the settings and the
 * language, picks or simulates the serial device, shows the windows and queues the controller
 * start. A close from the window or from RequestClose sets the closing flag and asks the sequences
 * to shut down. Their ShutdownFinished leads to OnShutdownFinished, which stores window state,
 * saves the settings and emits Finished.
 */
#include "app/TVeskaProgram.h"

#include "link/KtrTables.h"
#include "link/TRvDocument.h"
#include "support/CodePage.h"
#include "support/CommaText.h"
#include "support/SafeFormat.h"
#include "terminal/ui/TfrmMakroEdit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>

// Members are constructed in their declaration order in the header, not in this list's order. Each
// argument passed here is declared earlier, so reordering the header could hand an object one that
// is not yet built.
TVeskaProgram::TVeskaProgram(const TProgramOptions& options)
    : m_options(options), m_paths(options.strDataRoot, QCoreApplication::applicationDirPath()),
      m_frmSpeak(m_paths, m_prgMsg), m_protectedStore(m_settingsStore.KeyFilePath()),
      m_setup(m_settingsStore, m_protectedStore), m_frmMain(m_styles),
      m_frmHexDump(m_recorder, &m_frmMain), m_frmCmd(&m_frmMain),
      m_frmHf(m_styles, m_state, m_setup, m_clock), m_rs232(m_clock),
      m_host(m_frmMain, m_frmHexDump, m_recorder, m_setup, m_state,
             m_paths.Folder(QStringLiteral("LBook")) + QStringLiteral("log.csv")),
      m_commands(m_state, m_rs232, m_clock, m_setup, m_host),
      m_interpreter(m_state, m_host, m_commands, m_clock, m_setup),
      m_dispatcher(m_state, m_interpreter, m_host),
      m_sequences(m_state, m_rs232, m_commands, m_clock, m_setup, m_host, m_host),
      m_mainHost(m_frmMain, m_frmCmd, m_frmEdit, m_host, m_interpreter, m_setup, m_state),
      m_expander(m_state, m_clock, m_mainHost), m_mainLink(m_commands, m_interpreter, m_sequences),
      m_actions(m_state, m_mainLink, m_mainHost, m_expander, m_setup, m_clock),
      m_aprsHost(m_setup, m_state, m_paths, m_clock, &m_frmMain) {
    // Back-references that cannot be constructor arguments, such as the actions that are built
    // after the host, are set here before any event can arrive.
    m_host.SetMainActions(&m_actions);
    // Both queries read the setting and the timer state at each call, so later changes apply
    // without rewiring.
    m_sounds.SetEnabledQuery([this] { return m_setup.Bool({kKeySetup, "Sound"}); });
    m_sounds.SetMainTimerQuery([this] { return m_actions.MainTimerRunning(); });
    m_host.SetSoundQueue(&m_sounds);
    m_host.SetPrgMsg(&m_prgMsg);
    m_mainHost.SetPrgMsg(&m_prgMsg);
    m_frmMain.SetPrgMsg(&m_prgMsg);
    m_frmEdit.SetPrgMsg(&m_prgMsg);
    m_actions.SetSaveFolder(m_paths.Folder(QStringLiteral("Save")));
    m_actions.SetProgramFolder(m_paths.ShippedDir());
    m_host.SetInterpreter(&m_interpreter);
    m_host.SetCmdInterpreter(&m_frmCmd);
    m_frmMain.SetCmdInterpreter(&m_frmCmd);
    m_commands.SetHexDumpRecorder(&m_recorder);
    // Every block read from the port goes straight to the dispatcher.
    m_rs232.SetRxBlockHandler(
        [this](const QByteArray& bytBlock) { m_dispatcher.DispatchRxBlock(bytBlock); });
    // One query is shared by the dispatcher and the interpreter, so both see the port's live open
    // state.
    const auto fnPortOpen = [this] { return m_rs232.Rs232IsOpen(); };
    m_dispatcher.SetPortOpenQuery(fnPortOpen);
    m_dispatcher.SetMainWindowExists(true);
    m_interpreter.SetPortOpenQuery(fnPortOpen);
    const QString strSetupFolder = m_paths.Folder(QStringLiteral("Setup"));
    m_interpreter.SetSetupFolder(strSetupFolder);
    m_sequences.SetSetupFolder(strSetupFolder);
    m_frmHexDump.SetSaveFolder(m_paths.Folder(QStringLiteral("Save")));
    m_frmHexDump.SetPrgMsg(&m_prgMsg);

    // Three slots hang on KtrStatusChanged: the window, the actions and the APRS host. Direct
    // connections run in the order they were made, so the window shows the status before the menus
    // are re-enabled.
    connect(&m_interpreter, &TKtrInterpreter::KtrStatusChanged, &m_frmMain,
            &TfrmMain::ShowKtrStatus);
    connect(&m_rs232, &TRs232::IndicatorsChanged, &m_frmMain, &TfrmMain::ShowIndicators);
    // A lost port is reported in the message pane and as an error, then the status display is
    // refreshed.
    connect(&m_rs232, &TRs232::PortLost, &m_frmMain, [this](const QString& strMessage) {
        m_frmMain.AddPrgMsg(strMessage);
        m_host.ShowError(strMessage);
        m_interpreter.ShowKtrStatus();
    });
    connect(&m_rs232, &TRs232::PortClosed, &m_interpreter, &TKtrInterpreter::ShowKtrStatus);
    connect(&m_setup, &TSetupModel::ColorsChanged, this, &TVeskaProgram::ApplyColors);
    // Queued: the settings are loaded before the language file, and the note is to be read in
    // the chosen language.
    connect(
        &m_setup, &TSetupModel::SetupVersionUpdated, &m_frmMain,
        [this] {
            m_frmMain.AddPrgMsg(
                m_prgMsg.GetMsg(QStringLiteral("lblInfSetupVersion"),
                                QStringLiteral("Setup Version wurde aktuallisiert!")));
        },
        Qt::QueuedConnection);
    // Window closes go through the optional confirmation; RequestClose bypasses it.
    connect(&m_frmMain, &TfrmMain::CloseRequested, this, &TVeskaProgram::OnWindowCloseRequested);
    connect(&m_frmMain, &TfrmMain::ActionTriggered, this, &TVeskaProgram::OnActionTriggered);
    connect(&m_frmMain, &TfrmMain::QsoMacroEditRequested, this, &TVeskaProgram::EditQsoMacro);
    connect(&m_frmMain, &TfrmMain::VelmarConnectClicked, this,
            [this] { m_actions.mbtnConnectClick(false); });
    connect(&m_frmMain, &TfrmMain::MenuItemClicked, this,
            [this](int intItem, const QString& strSelection) {
                m_actions.SetLastSelect(strSelection);
                // The menu item arrives as an int and is cast back to TMainMenuItem; the status is
                // refreshed after every menu action.
                m_actions.MenuClick(static_cast<TMainMenuItem>(intItem));
                m_interpreter.ShowKtrStatus();
            });
    connect(&m_interpreter, &TKtrInterpreter::KtrStatusChanged, this,
            [this](const TKtrStatusInfo& recStatus) {
                m_actions.SetMnuBtnEnabled();
                // The input mask follows the controller's prompt only while a controller answers.
                if (!recStatus.bolNoKtr) {
                    m_actions.SetInputMaskToPrompt(recStatus.bytPrompt);
                }
            });
    // The text editor is the active terminal window while it has the focus.
    connect(&m_frmEdit, &TfrmEdit::TerminalWindowActivated, this,
            [this](std::uint8_t bytWindow) { m_actions.SetActiveWindow(bytWindow); });
    connect(&m_frmCmd, &TfrmCmdInterpreter::CommandEntered, this, [this](const QString& strLine) {
        // Typed commands are converted to code-page bytes before they are sent.
        m_commands.TxCmdToKtr(CodePage::UnicodeToCp1252(strLine));
    });
    connect(&m_frmCmd, &TfrmCmdInterpreter::MainWindowWanted, &m_frmMain, [this] {
        m_frmMain.raise();
        m_frmMain.activateWindow();
    });
    // The end of the shutdown sequence, not the close request, is what finishes the program.
    connect(&m_sequences, &TKtrSequences::ShutdownFinished, this,
            &TVeskaProgram::OnShutdownFinished);
    ConnectHfWindow();
    m_mainHost.SetAprsWindowShower([this] { m_aprsHost.ShowWindow(); });
    m_mainHost.SetAprsWindowHider([this] { m_aprsHost.Window().hide(); });
    m_aprsHost.Window().SetPrgMsg(&m_prgMsg);
    // Activating the APRS window makes window 4 the active one, just as activating the HF window
    // makes it 1.
    connect(&m_aprsHost, &TAprsHost::Activated, this, [this] { m_actions.SetActiveWindow(4); });
    connect(&m_aprsHost, &TAprsHost::AnnounceStation, this, [this](const QString& strCall) {
        // A newly announced station plays NewRx.wav and then its call, spoken from the talk
        // folder.
        m_sounds.AddFile(QStringLiteral("Sound/NewRx.wav"));
        m_sounds.AddStrAsSound(strCall, false, TSpelling::TalkFolder);
    });
    connect(&m_interpreter, &TKtrInterpreter::KtrStatusChanged, &m_aprsHost,
            &TAprsHost::OwnCallMayHaveChanged);
}

// Hands the HF window the callbacks it needs for macros, messages, questions and activity, and
// routes its outgoing text and commands to the controller.
void TVeskaProgram::ConnectHfWindow() {
    m_host.SetHfWindow(&m_frmHf);
    m_mainHost.SetHfWindow(&m_frmHf);
    m_frmHf.SetSaveFolder(m_paths.Folder(QStringLiteral("Save")));
    m_frmHf.SetMacroExpander([this](const QString& strText) {
        // The text is expanded first, and StripTxMacros then removes what it treats as transmit
        // macros from the result.
        return TMacroExpander::StripTxMacros(m_expander.ExpandMacros(strText, 0));
    });
    m_frmHf.SetMsgSource([this](const QString& strEntry, const QString& strDefault) {
        return m_mainHost.GetMsg(strEntry, strDefault);
    });
    m_frmHf.SetQuestion([this](const QString& strText) { return m_host.AskYesNo(strText); });
    // The HF window counts as active while window 1 is active, the number set when it is activated
    // below.
    m_frmHf.SetActiveQuery([this] { return m_actions.ActiveWindow() == 1; });
    connect(&m_frmHf, &TfrmMainHf::TxData, this,
            [this](const QByteArray& bytText) { m_commands.TxDataToKtr(bytText); });
    connect(&m_frmHf, &TfrmMainHf::TxCmd, this,
            [this](const QByteArray& bytLine) { m_commands.TxCmdToKtr(bytLine); });
    connect(&m_frmHf, &TfrmMainHf::MainActionWanted, this, &TVeskaProgram::OnActionTriggered);
    // During AMTOR traffic the call typed into the HF window is the one the log entry records.
    connect(&m_frmHf, &TfrmMainHf::CallChanged, this, [this](const QString& strCall) {
        if (m_state.bytPrompt == 2 && LinkState(m_state.bytStatus) == kLinkTraffic) {
            m_interpreter.SetLogEntryCall(strCall);
        }
    });
    connect(&m_frmHf, &TfrmMainHf::ConnectionAlertStopWanted, this,
            [this] { m_interpreter.StopConnectionAlert(); });
    connect(&m_frmHf, &TfrmMainHf::Activated, this, [this] {
        m_actions.SetActiveWindow(1);
        m_actions.SetMnuBtnEnabled();
    });
    connect(&m_frmHf, &TfrmMainHf::LastSelectChanged, this,
            [this](const QString& strSelect) { m_actions.SetLastSelect(strSelect); });
    connect(&m_frmHf, &TfrmMainHf::EditWanted, this,
            [this](const QString& strText) { m_actions.StrToEdit(strText); });
    // Every settings load refreshes the HF window and re-applies WordWrap as its automatic line
    // feed.
    connect(&m_setup, &TSetupModel::SettingsLoaded, this, [this] {
        m_frmHf.RefreshFromSettings();
        m_frmHf.SetAutoLineFeed(m_setup.Int({kKeySetup, "WordWrap"}));
    });
}

QString TVeskaProgram::TempFolder() const {
    return m_paths.Folder(QStringLiteral("Temp"));
}

bool TVeskaProgram::Start() {
    QString strError;
    // A missing data root is fatal. Missing data folders are not, and their message stays in
    // strError until the message pane can show it.
    if (!m_paths.EnsureDataRoot(&strError)) {
        std::fprintf(stderr, "veska: %s\n", qPrintable(strError));
        return false;
    }
    const bool bolFoldersOk = m_paths.EnsureDataFolders(&strError);
    m_setup.SetDefaultMapFolder(m_paths.Folder(QStringLiteral("APRS-Karten")));
    // LoadLanguage reads the Speak setting, so the settings must be loaded first.
    m_setup.LoadSettings();
    m_setup.LoadColors();
    if (!LoadLanguage()) {
        return false;
    }
    m_styles.SetFontSize(m_setup.Int({kKeySetup, "FontSize"}));
    m_state.bolVelmarLayout = m_setup.Int({kKeyButton, "PrgLay"}) == 1;
    m_frmEdit.SetWordWrap(m_setup.Int({kKeySetup, "WordWrap"}));
    m_frmCmd.SetHistory(FromCommaText(m_setup.Text({kKeyHistory, "HistoryCommand"})));
    m_frmMain.SetCmdOffset(QPoint(m_setup.Int({kKeyPosition, "frmCmdLeftToMain"}),
                                  m_setup.Int({kKeyPosition, "frmCmdTopToMain"})));
    m_aprsHost.Start();
    m_frmMain.SetLocations(QDir::toNativeSeparators(m_paths.DataRoot()),
                           QDir::toNativeSeparators(m_settingsStore.Path()));

    // The port: the command line, else the configured device; without one, the simulator.
    QString strDevice = m_options.strPort;
    // With the simulator option the configured device is ignored; an empty device also falls back
    // to the simulator.
    if (strDevice.isEmpty() && !m_options.bolSimulator) {
        strDevice = m_setup.Text({kKeySetup, "COM-Device"}).trimmed();
    }
    // A baud index above 0 from the command line wins. Otherwise the stored Baudrate is
    // zero-based, so a stored 0 becomes index 1.
    const int intBaudIndex = m_options.intBaudIndex > 0 ? m_options.intBaudIndex
                                                        : m_setup.Int({kKeySetup, "Baudrate"}) + 1;
    if (m_options.bolSimulator || strDevice.isEmpty()) {
        QStringList lisArgs;
        // The Term4 setting makes the simulator run with --amber.
        if (m_setup.Bool({kKeySetup, "Term4"})) {
            lisArgs << QStringLiteral("--amber");
        }
        // The simulator gets 10 s to start and name its device; if it fails, the program does not
        // start.
        if (!m_simulator.Start(TSimulatorProcess::DefaultProgram(), lisArgs, 10000, &strError)) {
            std::fprintf(stderr, "veska: %s\n", qPrintable(strError));
            return false;
        }
        strDevice = m_simulator.DevicePath();
        m_frmMain.SetSimulated(true, strDevice);
    }
    // The port is only recorded here; it is opened from the event loop below.
    m_sequences.SetPortSettings(strDevice, intBaudIndex);

    // The message pane of the last run comes back when window contents are kept.
    if (m_setup.Bool({kKeySetup, "SaveWin"})) {
        m_frmMain.MsgDocument().LoadFromFile(MsgFile());
        m_frmHf.LoadContents(TempFolder());
    }
    // The folder error from earlier goes to the pane now that the pane exists.
    if (!bolFoldersOk) {
        m_frmMain.AddPrgMsg(strError);
    }
    m_frmMain.AddPrgMsg(ProgramInfoLine(QStringLiteral("lblInfPrgLoading"),
                                        QStringLiteral("%s Version %s wird geladen...")));
    m_frmHf.SetAutoLineFeed(m_setup.Int({kKeySetup, "WordWrap"}));
    m_frmMain.show();
    m_frmHf.show();
    // The stored states of the message pane and the automatic interpreter.
    const bool bolShowKtrMsg = m_setup.Bool({kKeyMenue, "ShowKtrMsg"});
    m_actions.SetChecked(TMainActionId::actShowKtrMsg, bolShowKtrMsg);
    m_frmMain.SetMsgPaneVisible(bolShowKtrMsg);
    const bool bolAutoCmd = m_setup.Bool({kKeyMenue, "ShowAutoCmdInter"});
    m_actions.SetChecked(TMainActionId::actShowAutoCmdInter, bolAutoCmd);
    m_frmCmd.SetAutomatic(bolAutoCmd);
    m_actions.SetPrgLayout(static_cast<std::uint8_t>(m_setup.Int({kKeyButton, "PrgLay"})));
    m_actions.SetMnuBtnEnabled();
    m_actions.StartMainTimer();
    // The hex-dump window was open at the last end: recording goes on.
    if (m_setup.Bool({kKeyPosition, "frmHexDump"})) {
        m_recorder.SetRecording(true);
        m_frmHexDump.show();
        m_frmMain.AddPrgMsg(QStringLiteral("HEX DUMP RECORD RUNNING!"));
    }
    // A zero-delay timer runs the port opening once the event loop has started, after the windows
    // are shown.
    QTimer::singleShot(0, this, [this] {
        m_sequences.OpenInitialTerminalComPort();
        m_interpreter.ShowKtrStatus();
    });
    return true;
}

// Copies the colour settings into the style sheet, with the setting name of style n at
// kStyleColors[n]. Index 0 has no name, so the loop starts at 1, and names the schema does not
// know are skipped.
void TVeskaProgram::ApplyColors() {
    static const char* const kStyleColors[TRvStyleSheet::kStyleCount] = {
        nullptr,          "colMsgPrg",    "colMsgKtr",      "colHfRx",      "colHfTx",
        "colPrMonHeadP1", "colPrMonRxP1", "colPrMonHeadP2", "colPrMonRxP2", "colPrChnLinkinfoRx",
        "colPrChnRx",     "colPrChnTx",   "colPrDxAll",     "colPrDxRx",    "colPrDxDxcc"};
    for (int n = 1; n < TRvStyleSheet::kStyleCount; ++n) {
        const int intIndex = TSettingsSchema::Find(kKeyColor, kStyleColors[n]);
        if (intIndex < 0) {
            continue;
        }
        const quint32 colValue = static_cast<quint32>(m_setup.ValueAt(intIndex).toInt());
        // 0x00BBGGRR; the button-face marker has no text colour of its own.
        if ((colValue & 0xFF000000u) == 0) {
            // For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33. A value with its
            // high byte set leaves that style's colour unchanged.
            m_styles.SetColor(n, QColor(int(colValue & 0xFF), int((colValue >> 8) & 0xFF),
                                        int((colValue >> 16) & 0xFF)));
        }
    }
}

// Runs the action, then sets the menu action's check mark to the state the logic reports.
void TVeskaProgram::OnActionTriggered(TMainActionId idAction) {
    m_actions.MainActionExecute(idAction);
    // A checkable action follows the logic (the controller's answer), not the click.
    QAction* act = m_frmMain.Action(idAction);
    if (act->isCheckable()) {
        // Signals are blocked so that setting the check mark is not passed to connected slots as a
        // new toggle.
        const QSignalBlocker blocker(act);
        act->setChecked(m_actions.IsChecked(idAction));
    }
}

// Opens the modal macro editor for one QSO text. "Chov" and "Qrt" pick their own settings and any
// other name edits Id; the setting changes only when the dialog is accepted.
void TVeskaProgram::EditQsoMacro(const QString& strName) {
    const TTextSetting setting = strName == QLatin1String("Chov")  ? TTextSetting{kKeySetup, "Chov"}
                                 : strName == QLatin1String("Qrt") ? TTextSetting{kKeySetup, "Qrt"}
                                                                   : TTextSetting{kKeySetup, "Id"};
    TfrmMakroEdit frmMakro(m_expander, &m_frmMain);
    frmMakro.SetPrgMsg(&m_prgMsg);
    m_frmSpeak.ApplyTo(&frmMakro);
    frmMakro.SetDescription(strName == QLatin1String("Chov") ? QStringLiteral("Changeover")
                            : strName == QLatin1String("Qrt")
                                ? QStringLiteral("QRT")
                                : m_prgMsg.GetMsg(QStringLiteral("lblWordIdentification"),
                                                  QStringLiteral("Identifikation")));
    frmMakro.SetMakroText(m_setup.Text(setting));
    if (frmMakro.exec() == QDialog::Accepted) {
        // Kept as the setup dialog's OK keeps it.
        m_setup.SetText(setting, frmMakro.MakroText());
        m_setup.SaveSettings(true);
    }
}

// Pending questions to the operator are cancelled first, and the window's close confirmation is
// skipped.
void TVeskaProgram::RequestClose() {
    m_host.CancelQuestions();
    OnCloseRequested();
}

QString TVeskaProgram::MsgFile() const {
    return m_paths.Folder(QStringLiteral("Temp")) + QStringLiteral("Msg.dat");
}

void TVeskaProgram::OnWindowCloseRequested() {
    // A close request while the shutdown already runs is ignored.
    if (m_bolClosing) {
        return;
    }
    // "Hinweis beim Programmende": the operator confirms first.
    if (m_setup.Bool({kKeySetup, "AskClose"}) && !m_frmMain.AskClose()) {
        return;
    }
    OnCloseRequested();
}

void TVeskaProgram::OnCloseRequested() {
    if (m_bolClosing) {
        return;
    }
    // The flag is set before any step, so a second request from the window or a signal during the
    // asynchronous shutdown does nothing. The program ends only when the sequences emit
    // ShutdownFinished.
    m_bolClosing = true;
    // In the Velmar layout a running scan stops first.
    if (m_actions.PrgLayout() == 1 && m_actions.IsChecked(TMainActionId::actScan)) {
        m_actions.MainActionExecute(TMainActionId::actScan);
    }
    // An open log entry is closed first, then the controller is given back its own mode.
    m_interpreter.LogEnd();
    m_interpreter.StopConnectionAlert();
    m_sequences.RequestShutdown();
}

// Stores window and menu states for the next start and saves the settings. It then closes the
// windows and stops the simulator before Finished lets the event loop end.
void TVeskaProgram::OnShutdownFinished() {
    m_setup.SetBool({kKeyPosition, "frmHexDump"}, m_frmHexDump.isVisible());
    m_setup.SetBool({kKeyMenue, "ShowAutoCmdInter"},
                    m_actions.IsChecked(TMainActionId::actShowAutoCmdInter));
    m_setup.SetBool({kKeyMenue, "ShowKtrMsg"}, m_actions.IsChecked(TMainActionId::actShowKtrMsg));
    m_setup.SetText({kKeyHistory, "HistoryCommand"}, ToCommaText(m_frmCmd.History()));
    m_setup.SetInt({kKeyPosition, "frmCmdLeftToMain"}, m_frmMain.CmdOffset().x());
    m_setup.SetInt({kKeyPosition, "frmCmdTopToMain"}, m_frmMain.CmdOffset().y());
    // The absolute position is the main window's position plus the offset; for example, the main
    // window at x 100 with an offset of 20 stores 120.
    m_setup.SetInt({kKeyPosition, "frmCmdLeft"}, m_frmMain.x() + m_frmMain.CmdOffset().x());
    m_setup.SetInt({kKeyPosition, "frmCmdTop"}, m_frmMain.y() + m_frmMain.CmdOffset().y());
    m_frmCmd.close();
    m_actions.SetExitPrg(true);
    m_actions.StopMainTimer();
    m_setup.SaveSettings(false);
    // The closing line is added before the pane is saved below, so it is part of the saved pane.
    m_frmMain.AddPrgMsg(ProgramInfoLine(QStringLiteral("lblInfPrgClosing"),
                                        QStringLiteral("%s Version %s wird beendet.")));
    if (m_setup.Bool({kKeySetup, "SaveWin"})) {
        m_frmHf.SaveContents(TempFolder());
    }
    if (m_setup.Bool({kKeySetup, "SaveWin"}) && !m_frmMain.MsgDocument().SaveToFile(MsgFile())) {
        std::fprintf(stderr, "veska: the message pane could not be saved to %s\n",
                     qPrintable(MsgFile()));
    }
    m_clock.SetEnding(true);
    m_frmHexDump.close();
    m_frmHf.close();
    m_frmMain.ConfirmClose();
    m_simulator.Stop();
    Q_EMIT Finished();
}

// Fills the two %s of the catalogue entry with the program name and VESKA_VERSION through
// SafeFormat.
QString TVeskaProgram::ProgramInfoLine(const QString& strEntry, const QString& strDefault) const {
    return SafeFormat::Format(m_prgMsg.GetMsg(strEntry, strDefault),
                              {QStringLiteral("Veska"), QStringLiteral(VESKA_VERSION)});
}

// Tries the configured file, then english.spk, then deutsch.spk, where a result of 0 means loaded.
// Each fallback name is written into the Speak setting before it is tried, so the setting keeps
// the last name tried. Every failure prints to standard error, and only a final result of 1 also
// shows a message box.
bool TVeskaProgram::LoadLanguage() {
    const TTextSetting setSpeak{kKeySetup, "Speak"};
    quint16 intResult = m_frmSpeak.LoadSpeakFile(m_setup.Text(setSpeak), false);
    for (const char* pchrFallback : {"english.spk", "deutsch.spk"}) {
        if (intResult == 0) {
            return true;
        }
        m_setup.SetText(setSpeak, QString::fromLatin1(pchrFallback));
        intResult = m_frmSpeak.LoadSpeakFile(m_setup.Text(setSpeak), false);
    }
    if (intResult == 0) {
        return true;
    }
    std::fprintf(stderr, "veska: no valid language file found\n");
    if (intResult == 1) {
        QMessageBox::critical(
            nullptr, m_prgMsg.GetMsg(QStringLiteral("lblCapError"), QStringLiteral("Fehler")),
            QStringLiteral("No valid speakfile found, Veska loading abort!"));
    }
    return false;
}
