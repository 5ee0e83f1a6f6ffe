#include "app/TVeskaProgram.h"

#include "link/TRvDocument.h"
#include "support/CodePage.h"
#include "support/CommaText.h"
#include "terminal/ui/TfrmMakroEdit.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWindow>
#include <cstdio>

TVeskaProgram::TVeskaProgram(const TProgramOptions& options)
    : m_options(options), m_paths(options.strDataRoot, QCoreApplication::applicationDirPath()),
      m_protectedStore(m_settingsStore.KeyFilePath()), m_setup(m_settingsStore, m_protectedStore),
      m_frmMain(m_styles), m_frmHexDump(m_recorder, &m_frmMain), m_frmCmd(&m_frmMain),
      m_rs232(m_clock), m_host(m_frmMain, m_frmHexDump, m_recorder, m_setup, m_state,
                               m_paths.Folder(QStringLiteral("LBook")) + QStringLiteral("log.csv")),
      m_commands(m_state, m_rs232, m_clock, m_setup, m_host),
      m_interpreter(m_state, m_host, m_commands, m_clock, m_setup),
      m_dispatcher(m_state, m_interpreter, m_host),
      m_sequences(m_state, m_rs232, m_commands, m_clock, m_setup, m_host, m_host),
      m_mainHost(m_frmMain, m_frmCmd, m_frmEdit, m_host, m_interpreter, m_setup, m_state),
      m_expander(m_state, m_clock, m_mainHost), m_mainLink(m_commands, m_interpreter, m_sequences),
      m_actions(m_state, m_mainLink, m_mainHost, m_expander, m_setup, m_clock) {
    m_host.SetMainActions(&m_actions);
    m_actions.SetSaveFolder(m_paths.Folder(QStringLiteral("Save")));
    m_actions.SetProgramFolder(m_paths.ShippedDir());
    m_host.SetInterpreter(&m_interpreter);
    m_host.SetCmdInterpreter(&m_frmCmd);
    m_frmMain.SetCmdInterpreter(&m_frmCmd);
    m_commands.SetHexDumpRecorder(&m_recorder);
    m_rs232.SetRxBlockHandler(
        [this](const QByteArray& bytBlock) { m_dispatcher.DispatchRxBlock(bytBlock); });
    const auto fnPortOpen = [this] { return m_rs232.Rs232IsOpen(); };
    m_dispatcher.SetPortOpenQuery(fnPortOpen);
    m_dispatcher.SetMainWindowExists(true);
    m_interpreter.SetPortOpenQuery(fnPortOpen);
    const QString strSetupFolder = m_paths.Folder(QStringLiteral("Setup"));
    m_interpreter.SetSetupFolder(strSetupFolder);
    m_sequences.SetSetupFolder(strSetupFolder);
    m_frmHexDump.SetSaveFolder(m_paths.Folder(QStringLiteral("Save")));

    connect(&m_interpreter, &TKtrInterpreter::KtrStatusChanged, &m_frmMain,
            &TfrmMain::ShowKtrStatus);
    connect(&m_rs232, &TRs232::IndicatorsChanged, &m_frmMain, &TfrmMain::ShowIndicators);
    connect(&m_rs232, &TRs232::PortLost, &m_frmMain, [this](const QString& strMessage) {
        m_frmMain.AddPrgMsg(strMessage);
        m_host.ShowError(strMessage);
        m_interpreter.ShowKtrStatus();
    });
    connect(&m_rs232, &TRs232::PortClosed, &m_interpreter, &TKtrInterpreter::ShowKtrStatus);
    connect(&m_setup, &TSetupModel::ColorsChanged, this, &TVeskaProgram::ApplyColors);
    connect(&m_setup, &TSetupModel::SetupVersionUpdated, &m_frmMain,
            [this] { m_frmMain.AddPrgMsg(QStringLiteral("Setup Version wurde aktuallisiert!")); });
    connect(&m_frmMain, &TfrmMain::CloseRequested, this, &TVeskaProgram::OnWindowCloseRequested);
    connect(&m_frmMain, &TfrmMain::ActionTriggered, this, &TVeskaProgram::OnActionTriggered);
    connect(&m_frmMain, &TfrmMain::QsoMacroEditRequested, this, &TVeskaProgram::EditQsoMacro);
    connect(&m_frmMain, &TfrmMain::VelmarConnectClicked, this,
            [this] { m_actions.mbtnConnectClick(false); });
    connect(&m_frmMain, &TfrmMain::MenuItemClicked, this,
            [this](int intItem, const QString& strSelection) {
                m_actions.SetLastSelect(strSelection);
                m_actions.MenuClick(static_cast<TMainMenuItem>(intItem));
                m_interpreter.ShowKtrStatus();
            });
    connect(&m_interpreter, &TKtrInterpreter::KtrStatusChanged, this,
            [this](const TKtrStatusInfo& recStatus) {
                m_actions.SetMnuBtnEnabled();
                if (!recStatus.bolNoKtr) {
                    m_actions.SetInputMaskToPrompt(recStatus.bytPrompt);
                }
            });
    // The text editor is the active terminal window while it has the focus.
    connect(&m_frmEdit, &TfrmEdit::TerminalWindowActivated, this,
            [this](std::uint8_t bytWindow) { m_actions.SetActiveWindow(bytWindow); });
    connect(qApp, &QApplication::focusWindowChanged, this, [this](QWindow* pWindow) {
        if (pWindow != nullptr && pWindow == m_frmMain.windowHandle()) {
            m_actions.SetActiveWindow(1);
        }
    });
    connect(&m_frmCmd, &TfrmCmdInterpreter::CommandEntered, this, [this](const QString& strLine) {
        m_commands.TxCmdToKtr(CodePage::UnicodeToCp1252(strLine));
    });
    connect(&m_frmCmd, &TfrmCmdInterpreter::MainWindowWanted, &m_frmMain, [this] {
        m_frmMain.raise();
        m_frmMain.activateWindow();
    });
    connect(&m_sequences, &TKtrSequences::ShutdownFinished, this,
            &TVeskaProgram::OnShutdownFinished);
}

bool TVeskaProgram::Start() {
    QString strError;
    if (!m_paths.EnsureDataRoot(&strError)) {
        std::fprintf(stderr, "veska: %s\n", qPrintable(strError));
        return false;
    }
    const bool bolFoldersOk = m_paths.EnsureDataFolders(&strError);
    m_setup.SetDefaultMapFolder(m_paths.Folder(QStringLiteral("APRS-Karten")));
    m_setup.LoadSettings();
    m_setup.LoadColors();
    m_styles.SetFontSize(m_setup.Int({kKeySetup, "FontSize"}));
    m_state.bolVelmarLayout = m_setup.Int({kKeyButton, "PrgLay"}) == 1;
    m_frmEdit.SetWordWrap(m_setup.Int({kKeySetup, "WordWrap"}));
    m_frmCmd.SetHistory(FromCommaText(m_setup.Text({kKeyHistory, "HistoryCommand"})));
    m_frmMain.SetCmdOffset(QPoint(m_setup.Int({kKeyPosition, "frmCmdLeftToMain"}),
                                  m_setup.Int({kKeyPosition, "frmCmdTopToMain"})));
    m_frmMain.SetLocations(QDir::toNativeSeparators(m_paths.DataRoot()),
                           QDir::toNativeSeparators(m_settingsStore.Path()));

    // The port: the command line, else the configured device; without one, the simulator.
    QString strDevice = m_options.strPort;
    if (strDevice.isEmpty() && !m_options.bolSimulator) {
        strDevice = m_setup.Text({kKeySetup, "COM-Device"}).trimmed();
    }
    const int intBaudIndex = m_options.intBaudIndex > 0 ? m_options.intBaudIndex
                                                        : m_setup.Int({kKeySetup, "Baudrate"}) + 1;
    if (m_options.bolSimulator || strDevice.isEmpty()) {
        QStringList lisArgs;
        if (m_setup.Bool({kKeySetup, "Term4"})) {
            lisArgs << QStringLiteral("--amber");
        }
        if (!m_simulator.Start(TSimulatorProcess::DefaultProgram(), lisArgs, 10000, &strError)) {
            std::fprintf(stderr, "veska: %s\n", qPrintable(strError));
            return false;
        }
        strDevice = m_simulator.DevicePath();
        m_frmMain.SetSimulated(true, strDevice);
    }
    m_sequences.SetPortSettings(strDevice, intBaudIndex);

    // The message pane of the last run comes back when window contents are kept.
    if (m_setup.Bool({kKeySetup, "SaveWin"})) {
        m_frmMain.MsgDocument().LoadFromFile(MsgFile());
    }
    if (!bolFoldersOk) {
        m_frmMain.AddPrgMsg(strError);
    }
    m_frmMain.AddPrgMsg(QStringLiteral("Veska Version " VESKA_VERSION " wird geladen..."));
    m_frmMain.show();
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
    QTimer::singleShot(0, this, [this] {
        m_sequences.OpenInitialTerminalComPort();
        m_interpreter.ShowKtrStatus();
    });
    return true;
}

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
            m_styles.SetColor(n, QColor(int(colValue & 0xFF), int((colValue >> 8) & 0xFF),
                                        int((colValue >> 16) & 0xFF)));
        }
    }
}

void TVeskaProgram::OnActionTriggered(TMainActionId idAction) {
    m_actions.MainActionExecute(idAction);
    // A checkable action follows the logic (the controller's answer), not the click.
    QAction* act = m_frmMain.Action(idAction);
    if (act->isCheckable()) {
        const QSignalBlocker blocker(act);
        act->setChecked(m_actions.IsChecked(idAction));
    }
}

void TVeskaProgram::EditQsoMacro(const QString& strName) {
    const TTextSetting setting = strName == QLatin1String("Chov")  ? TTextSetting{kKeySetup, "Chov"}
                                 : strName == QLatin1String("Qrt") ? TTextSetting{kKeySetup, "Qrt"}
                                                                   : TTextSetting{kKeySetup, "Id"};
    TfrmMakroEdit frmMakro(m_expander, &m_frmMain);
    frmMakro.SetDescription(strName == QLatin1String("Chov")  ? QStringLiteral("Changeover")
                            : strName == QLatin1String("Qrt") ? QStringLiteral("QRT")
                                                              : QStringLiteral("Identifikation"));
    frmMakro.SetMakroText(m_setup.Text(setting));
    if (frmMakro.exec() == QDialog::Accepted) {
        // Kept as the setup dialog's OK keeps it.
        m_setup.SetText(setting, frmMakro.MakroText());
        m_setup.SaveSettings(true);
    }
}

void TVeskaProgram::RequestClose() {
    m_host.CancelQuestions();
    OnCloseRequested();
}

QString TVeskaProgram::MsgFile() const {
    return m_paths.Folder(QStringLiteral("Temp")) + QStringLiteral("Msg.dat");
}

void TVeskaProgram::OnWindowCloseRequested() {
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

void TVeskaProgram::OnShutdownFinished() {
    m_setup.SetBool({kKeyPosition, "frmHexDump"}, m_frmHexDump.isVisible());
    m_setup.SetBool({kKeyMenue, "ShowAutoCmdInter"},
                    m_actions.IsChecked(TMainActionId::actShowAutoCmdInter));
    m_setup.SetBool({kKeyMenue, "ShowKtrMsg"}, m_actions.IsChecked(TMainActionId::actShowKtrMsg));
    m_setup.SetText({kKeyHistory, "HistoryCommand"}, ToCommaText(m_frmCmd.History()));
    m_setup.SetInt({kKeyPosition, "frmCmdLeftToMain"}, m_frmMain.CmdOffset().x());
    m_setup.SetInt({kKeyPosition, "frmCmdTopToMain"}, m_frmMain.CmdOffset().y());
    m_setup.SetInt({kKeyPosition, "frmCmdLeft"}, m_frmMain.x() + m_frmMain.CmdOffset().x());
    m_setup.SetInt({kKeyPosition, "frmCmdTop"}, m_frmMain.y() + m_frmMain.CmdOffset().y());
    m_frmCmd.close();
    m_actions.SetExitPrg(true);
    m_actions.StopMainTimer();
    m_setup.SaveSettings(false);
    m_frmMain.AddPrgMsg(QStringLiteral("Veska Version " VESKA_VERSION " wird beendet."));
    if (m_setup.Bool({kKeySetup, "SaveWin"}) && !m_frmMain.MsgDocument().SaveToFile(MsgFile())) {
        std::fprintf(stderr, "veska: the message pane could not be saved to %s\n",
                     qPrintable(MsgFile()));
    }
    m_clock.SetEnding(true);
    m_frmHexDump.close();
    m_frmMain.ConfirmClose();
    m_simulator.Stop();
    Q_EMIT Finished();
}
