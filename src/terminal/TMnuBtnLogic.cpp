/*
 * Computes the enabled states of the main window's actions from one snapshot of window and
 * controller state, with no side effects. Evaluate sets only the actions that some rule decides.
 * For the HF window it copies one row from HfRow, which checks the mode before the prompt.
 */
#include "terminal/TMnuBtnLogic.h"

namespace {

using A = TMainActionId;

// One row of the HF mode table.
struct TRow {
    // Each field decides the action of the same name; bolRx also decides actRxText.
    bool bolTx, bolRx, bolBreak, bolConnect, bolDisc, bolDiscText, bolAbort, bolAutoCq;
    // Empty leaves the fixed-text menu as it is, as in the FEC and ARQ rows.
    std::optional<bool> bolFix;
    bool bolTxId;
};

// The mode is tested first, so mode 4 with prompt 5 gives the FEC row, not the CW row.
TRow HfRow(const TMnuBtnInputRec& in) {
    const bool T = in.bolTx;
    const bool D = in.bolDuplex;
    const std::uint8_t P = in.bytPrompt;
    const std::uint8_t M = in.bytMode;
    if (M == 4 || M == 5) { // FEC
        return {!T, true, false, false, T, T, T, false, std::nullopt, true};
    }
    if (M == 2 || M == 3) { // ARQ
        // Duplex makes Rx, Break and Disc all true whatever the TX flag is. Without duplex and
        // with TX off: Rx false, Break true, Disc false.
        return {false, T || D, !T || D, false, T || D, T || D, true, false, std::nullopt, true};
    }
    if (P == 5) { // CW
        return {false, true, true, false, true, true, T, true, true, true};
    }
    if (P == 3) { // AMTOR monitor
        return {false, false, false, false, false, false, false, false, false, false};
    }
    // Connect is offered only at prompts 1 and 2, where Disc also needs the HF link. For example,
    // prompt 1 with TX on and no link gives Disc false, while prompt 0 with TX on gives Disc true.
    const bool bolArqPrompt = P == 1 || P == 2;
    const bool bolDisc = bolArqPrompt ? (T && in.bolHfConnected) : T;
    return {!T,
            T,
            !T && in.bolConverse && bolArqPrompt,
            bolArqPrompt,
            bolDisc,
            bolDisc,
            T,
            !T,
            true,
            in.bolConverse};
}

} // namespace

TMnuBtnStateRec TMnuBtnLogic::Evaluate(const TMnuBtnInputRec& in) {
    TMnuBtnStateRec rec;
    // An empty map and two empty optionals, so nothing changes.
    if (in.bolExitPrg) {
        return rec;
    }
    auto& map = rec.mapActions;
    const bool bolHf = in.enuWindow == TTermWindow::Hf;
    map[A::actListen] = bolHf;
    map[A::actScan] = bolHf;
    map[A::actBox] = bolHf;
    map[A::actDovrixDuplex] = bolHf;
    map[A::actDovrixL3] = bolHf && !in.bolHfConnected;

    if (in.enuWindow == TTermWindow::Pr) {
        for (A id : {A::actTx, A::actRx, A::actRxText, A::actBreak, A::actAbort, A::actAutoCq,
                     A::actTxId}) {
            map[id] = false;
        }
        // Monitor 0 and DX 11 fall outside this range, so a connected flag there is ignored.
        const bool bolPrChannel = in.intPrChannel >= 1 && in.intPrChannel <= 10;
        const bool bolConnected = bolPrChannel && in.bolPrChannelConnected;
        map[A::actConnect] = bolPrChannel && !bolConnected;
        map[A::actDisc] = bolConnected || in.bolConverse;
        map[A::actDiscText] = bolConnected;
        rec.bolFixMenu = true;
        rec.bolCallbookButtons = false;
    } else if (bolHf) {
        const TRow row = HfRow(in);
        map[A::actTx] = row.bolTx;
        map[A::actRx] = row.bolRx;
        map[A::actRxText] = row.bolRx;
        map[A::actBreak] = row.bolBreak;
        map[A::actConnect] = row.bolConnect;
        map[A::actDisc] = row.bolDisc;
        map[A::actDiscText] = row.bolDiscText;
        map[A::actAbort] = row.bolAbort;
        map[A::actAutoCq] = row.bolAutoCq;
        map[A::actTxId] = row.bolTxId;
        rec.bolFixMenu = row.bolFix;
        rec.bolCallbookButtons = true;
    }
    return rec;
}
