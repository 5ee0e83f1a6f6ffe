/*
 * Holds one constant entry per TMainActionId and the lookups over it. The table must list the
 * actions in the enum's order, and a compile-time check enforces this, so MainActionInfo reads an
 * entry by using the id as the index. MainActionByName searches the table by object name.
 * PrChnAction and FixAction turn a channel or button number into an id by counting from the first
 * id of its run, so they rely on actPrChn1..actPrChn10 and actFix1..actFix12 being consecutive in
 * the enum.
 */
#include "terminal/TMainActionId.h"

#include <array>

namespace {

using A = TMainActionId;

// The array has exactly kMainActionCount entries, so an extra entry fails to compile. If an entry
// is left out, the remaining slots are value-initialised to id 0 with null strings, and
// TableInOrder then rejects them.
constexpr std::array<TMainActionInfo, kMainActionCount> kActions{{
    {A::actTxFile, "actTxFile", "Datei aussenden...", "", false},
    {A::actRxFile, "actRxFile", "RX in Datei speichern...", "", false},
    {A::actPrgExit, "actPrgExit", "Programm beenden...", "Alt+F4", false},
    {A::actCmd, "actCmd", "Kommando Interpreter", "Esc", false},
    {A::actListen, "actListen", "Listen Mode", "Alt+L", true},
    {A::actDovrix, "actDovrix", "DOVRIX", "F1", false},
    {A::actAmtor, "actAmtor", "AMTOR", "F2", false},
    {A::actAmtorM, "actAmtorM", "AMTOR MONITOR", "F3", false},
    {A::actRtty, "actRtty", "RTTY", "F4", false},
    {A::actPsk31, "actPsk31", "PSK31", "F5", false},
    {A::actCw, "actCw", "CW", "F6", false},
    {A::actAudio, "actAudio", "AUDIO", "F8", false},
    {A::actPrM, "actPrM", "Monitor", "Alt+M", false},
    {A::actPrChn1, "actPrChn1", "Kanal 1", "Alt+1", false},
    {A::actPrChn2, "actPrChn2", "Kanal 2", "Alt+2", false},
    {A::actPrChn3, "actPrChn3", "Kanal 3", "Alt+3", false},
    {A::actPrChn4, "actPrChn4", "Kanal 4", "Alt+4", false},
    {A::actPrChn5, "actPrChn5", "Kanal 5", "Alt+5", false},
    {A::actPrChn6, "actPrChn6", "Kanal 6", "Alt+6", false},
    {A::actPrChn7, "actPrChn7", "Kanal 7", "Alt+7", false},
    {A::actPrChn8, "actPrChn8", "Kanal 8", "Alt+8", false},
    {A::actPrChn9, "actPrChn9", "Kanal 9", "Alt+9", false},
    {A::actPrChn10, "actPrChn10", "Kanal 10", "Alt+0", false},
    {A::actPrDx, "actPrDx", "DX-Meldungen", "Alt+X", false},
    {A::actPrAprs, "actPrAprs", "APRS", "", false},
    {A::actBox, "actBox", "Box Access", "Alt+S", true},
    {A::actAutoCq, "actAutoCq", "Auto CQ...", "", false},
    {A::actDovrixDuplex, "actDovrixDuplex", "DOVRIX Duplex", "", true},
    {A::actDovrixL3, "actDovrixL3", "DOVRIX Level III", "", true},
    {A::actScan, "actScan", "Kontroller Kanäle scannen", "F12", true},
    {A::actTxId, "actTxId", "Identifikation senden", "Alt+I", false},
    {A::actFix1, "actFix1", "q1", "Shift+F1", false},
    {A::actFix2, "actFix2", "q2", "Shift+F2", false},
    {A::actFix3, "actFix3", "q3", "Shift+F3", false},
    {A::actFix4, "actFix4", "q4", "", false},
    {A::actFix5, "actFix5", "q5", "Shift+F5", false},
    {A::actFix6, "actFix6", "q6", "Shift+F6", false},
    {A::actFix7, "actFix7", "q7", "Shift+F7", false},
    {A::actFix8, "actFix8", "q8", "Shift+F8", false},
    {A::actFix9, "actFix9", "q9", "Shift+F9", false},
    {A::actFix10, "actFix10", "q10", "Ctrl+F10", false},
    {A::actFix11, "actFix11", "q11", "Shift+F11", false},
    {A::actFix12, "actFix12", "q12", "Shift+F12", false},
    {A::actFixNext, "actFixNext", "nächste Karte", "Alt+N", false},
    {A::actFixPrev, "actFixPrev", "vorherige Karte", "Alt+P", false},
    {A::actTx, "actTx", "Sender einschalten", "Alt+T", false},
    {A::actRx, "actRx", "Tastenübergabe", "Alt+R", false},
    {A::actRxText, "actRxText", "Tastenübergabe + Text", "Ctrl+Alt+R", false},
    {A::actBreak, "actBreak", "Tastenübernahme", "Alt+B", false},
    {A::actConnect, "actConnect", "Verbindung herstellen...", "Alt+C", false},
    {A::actDisc, "actDisc", "Verbindung trennen", "Alt+D", false},
    {A::actDiscText, "actDiscText", "Verbindung trennen + Text", "Ctrl+Alt+D", false},
    {A::actAbort, "actAbort", "Ausendung abbrechen", "Alt+A", false},
    {A::actShowFix, "actShowFix", "Standardtexte", "Alt+F", true},
    {A::actShowCBook, "actShowCBook", "Verbindungsbuch", "Alt+V", true},
    {A::actShowCBookInfo, "actShowCBookInfo", "Verbindungsinformationen", "Ctrl+Alt+V", true},
    {A::actShowLBook, "actShowLBook", "Logbuch", "Ctrl+Alt+L", true},
    {A::actShowNcdxf, "actShowNcdxf", "NCDXF Baken", "Alt+O", true},
    {A::actShowKtrMsg, "actShowKtrMsg", "KTR Meldungen anzeigen", "", true},
    {A::actShowAutoCmdInter, "actShowAutoCmdInter", "Auto Kommando Interpreter", "", true},
    {A::actCfgManager, "actCfgManager", "Konfigurations - Manager", "", false},
    {A::actChnManager, "actChnManager", "Kanal - Manager", "", false},
    {A::actMbxManager, "actMbxManager", "Mailbox - Manager", "", false},
    {A::actTextEditor, "actTextEditor", "Texteditor", "", false},
    {A::actFlashUpdate, "actFlashUpdate", "Firmwareupdate", "", false},
    {A::actSetup, "actSetup", "Einstellungen", "", false},
    {A::actTrashQso, "actTrashQso", "QSO-Informationen löschen", "", false},
    {A::actTrashAllWin, "actTrashAllWin", "Alle Fenster löschen", "", false},
    {A::actTrashTxHf, "actTrashTxHf", "HF Eingabe löschen", "", false},
    {A::actTrashRxHf, "actTrashRxHf", "HF Empfang löschen", "", false},
    {A::actTrashTxPr, "actTrashTxPr", "PR Eingabe löschen", "", false},
    {A::actTrashRxPr, "actTrashRxPr", "PR Empfang löschen", "", false},
    {A::actTrashKtrMsg, "actTrashKtrMsg", "KTR Meldungen löschen", "", false},
    {A::actWinV, "actWinV", "Horizontal anordnen", "", false},
    {A::actWinH, "actWinH", "Vertikal anordnen", "", false},
    {A::actWinC, "actWinC", "Überlappend anordnen", "", false},
    {A::actWinD, "actWinD", "Standardanordnung", "", false},
    {A::actHelpFile, "actHelpFile", "Hilfe", "", false},
    {A::actShowInfo, "actShowInfo", "Info", "", false},
    {A::actRemote, "actRemote", "Remote", "F11", true},
}};

// The table is in the order of the enum, so an id is its own index.
constexpr bool TableInOrder() {
    // This runs at compile time. Entry n must carry the id whose numeric value is n; for example,
    // entry 13 must be actPrChn1.
    for (int n = 0; n < kMainActionCount; ++n) {
        if (static_cast<int>(kActions[static_cast<size_t>(n)].idAction) != n) {
            return false;
        }
    }
    return true;
}
// Moving a line in either the enum or the table stops the build here instead of giving wrong
// captions or keys at run time.
static_assert(TableInOrder(), "action table out of the enum's order");

} // namespace

// The index is not checked. The id must be one of the enum's values, which MainActionAt does not
// guarantee for an arbitrary int.
const TMainActionInfo& MainActionInfo(TMainActionId idAction) {
    return kActions[static_cast<size_t>(idAction)];
}

// This is a linear, case-sensitive comparison against the ASCII object names. The first match
// wins, and an unknown or empty name gives nullopt.
std::optional<TMainActionId> MainActionByName(const QString& strName) {
    for (const TMainActionInfo& info : kActions) {
        if (strName == QLatin1String(info.strName)) {
            return info.idAction;
        }
    }
    return std::nullopt;
}

// The channel number is counted from actPrChn1 at index 13: channel 3 gives 13 + 3 - 1 = 15, which
// is actPrChn3. The range is not checked, so 0 lands on actPrM and 11 on actPrDx.
TMainActionId PrChnAction(int intChannel) {
    return MainActionAt(MainActionIndex(TMainActionId::actPrChn1) + intChannel - 1);
}

// The button number is counted from actFix1 at index 31: button 12 gives 31 + 12 - 1 = 42, which
// is actFix12. Numbers outside 1..12 are not checked.
TMainActionId FixAction(int intButton) {
    return MainActionAt(MainActionIndex(TMainActionId::actFix1) + intButton - 1);
}
