#pragma once
// Which of the main window's actions are available in which controller state: a pure function
// of the state the main window sees (active terminal window, TX flag, duplex, prompt, mode,
// converse flag, HF link, packet-radio channel). Rules in order: the HF switches by the
// active window; with the packet-radio window active its own set; with the HF window active the
// first row of the mode table that holds. Whatever a rule does not name stays as it is.

#include "terminal/TMainActionId.h"

#include <cstdint>
#include <map>
#include <optional>

// The active terminal window as far as the enabled states care.
enum class TTermWindow : std::uint8_t { Hf, Pr, Other };

struct TMnuBtnInputRec {
    TTermWindow enuWindow = TTermWindow::Hf;
    bool bolTx = false;         // TX flag of the status byte
    bool bolDuplex = false;     // actDovrixDuplex checked
    std::uint8_t bytPrompt = 0; // prompt code
    std::uint8_t bytMode = 1;   // mode code
    bool bolConverse = false;
    bool bolHfConnected = false;
    // The packet-radio window's active channel (0 monitor, 1..10 channels, 11 DX) and whether
    // it is connected.
    int intPrChannel = 0;
    bool bolPrChannelConnected = false;
    bool bolExitPrg = false; // the program is ending: nothing changes
};

struct TMnuBtnStateRec {
    // The actions whose enabled state is decided; an action not listed keeps its state.
    std::map<TMainActionId, bool> mapActions;
    // The menu "Fixtexte senden".
    std::optional<bool> bolFixMenu;
    // The callbook window's buttons atbtnSetQrg, atbtnRobust and atbtnLongPath.
    std::optional<bool> bolCallbookButtons;
};

class TMnuBtnLogic {
public:
    static TMnuBtnStateRec Evaluate(const TMnuBtnInputRec& recIn);
};
