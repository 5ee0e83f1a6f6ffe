#pragma once
// The controller state: what the program knows of the KTR controller at this moment. One
// instance lives for the whole run; the command layer and the receive side write it, every
// other part reads it.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

struct TKtrState {
    // Model code 0..11 (0 unknown); see KtrTables.
    std::uint8_t bytModel = 0;
    QString strFirmware = QStringLiteral("unknown");
    QString strBios = QStringLiteral("unknown");
    QString strVersion3 = QStringLiteral("-");
    // One character per packet-radio port, from the version answer.
    QString strModemEquipment;
    // The controller's own call (8-bit text); empty when unknown.
    QByteArray strMyCall;

    // Last status byte, and what it says.
    std::uint8_t bytStatus = 0;
    std::uint8_t bytModeCode = 1; // 1..8
    bool bolTx = false;

    // Current prompt level 0..12 (0 unknown), the last non-empty prompt text, and whether the
    // last prompt was empty (the controller is in text mode, not at a command prompt).
    std::uint8_t bytPrompt = 0;
    QByteArray strPromptText;
    bool bolConverse = false;

    // Dovrix link level 0..3 of the current or last link.
    std::uint8_t bytLinkLevel = 0;
    // The extra command last sent when switching prompt levels.
    QString strLastExtraCmd;
    // Set while a terminal (de)initialisation or a profile load runs: command lines pass
    // while Box Access is on.
    bool bolInitRunning = false;

    // Control characters BKchr, CHOchr, CTrlchr, QRTChr (1..127), from the settings.
    std::array<std::uint8_t, 4> arrCtrlChars{25, 25, 22, 4};

    // While the version query collects, complete command lines go to this buffer (each
    // followed by LF CR) instead of the message pane; collecting ends when the own call is
    // known.
    bool bolVersionCollecting = false;
    QByteArray strVersionBuffer;

    // The controller's switches as its answers report them; the main window's actions and the
    // HF window's buttons mirror them.
    bool bolListen = false;       // actListen
    bool bolBoxAccess = false;    // actBox: only "B 0" may be sent
    bool bolDovrixDuplex = false; // actDovrixDuplex
    bool bolScan = false;         // actScan
    bool bolDovrixL3 = false;     // actDovrixL3

    // Settings the link consults (copied from the setup when it changes).
    bool bolAmberMode = false; // "Term4": restricted operation with a KTR-Amber
    bool bolVelmarLayout = false;
};

enum TCtrlChar { kBkChr = 0, kChoChr = 1, kCtrlChr = 2, kQrtChr = 3 };
