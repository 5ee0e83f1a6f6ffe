#pragma once
// The main window's actions: one id per action, and the table of each action's object name,
// default caption, default key and whether it is checkable. The window creates its actions
// from this table; the action logic speaks of them by id.

#include <QString>

#include <cstdint>
#include <optional>

enum class TMainActionId : std::uint8_t {
    actTxFile,
    actRxFile,
    actPrgExit,
    actCmd,
    actListen,
    actDovrix,
    actAmtor,
    actAmtorM,
    actRtty,
    actPsk31,
    actCw,
    actAudio,
    actPrM,
    actPrChn1,
    actPrChn2,
    actPrChn3,
    actPrChn4,
    actPrChn5,
    actPrChn6,
    actPrChn7,
    actPrChn8,
    actPrChn9,
    actPrChn10,
    actPrDx,
    actPrAprs,
    actBox,
    actAutoCq,
    actDovrixDuplex,
    actDovrixL3,
    actScan,
    actTxId,
    actFix1,
    actFix2,
    actFix3,
    actFix4,
    actFix5,
    actFix6,
    actFix7,
    actFix8,
    actFix9,
    actFix10,
    actFix11,
    actFix12,
    actFixNext,
    actFixPrev,
    actTx,
    actRx,
    actRxText,
    actBreak,
    actConnect,
    actDisc,
    actDiscText,
    actAbort,
    actShowFix,
    actShowCBook,
    actShowCBookInfo,
    actShowLBook,
    actShowNcdxf,
    actShowKtrMsg,
    actShowAutoCmdInter,
    actCfgManager,
    actChnManager,
    actMbxManager,
    actTextEditor,
    actFlashUpdate,
    actSetup,
    actTrashQso,
    actTrashAllWin,
    actTrashTxHf,
    actTrashRxHf,
    actTrashTxPr,
    actTrashRxPr,
    actTrashKtrMsg,
    actWinV,
    actWinH,
    actWinC,
    actWinD,
    actHelpFile,
    actShowInfo,
    actRemote,
};

inline constexpr int kMainActionCount = static_cast<int>(TMainActionId::actRemote) + 1;

struct TMainActionInfo {
    TMainActionId idAction;
    const char* strName;    // objectName
    const char* strCaption; // default (German) caption, UTF-8
    const char* strKey;     // default key in QKeySequence's portable text form; "" for none
    bool bolCheckable;
};

// The entry of an action (every id has one).
const TMainActionInfo& MainActionInfo(TMainActionId idAction);
// The action with this object name (exact spelling).
std::optional<TMainActionId> MainActionByName(const QString& strName);

inline int MainActionIndex(TMainActionId idAction) {
    return static_cast<int>(idAction);
}
inline TMainActionId MainActionAt(int intIndex) {
    return static_cast<TMainActionId>(intIndex);
}
// actPrChn1 .. actPrChn10 for 1..10, actFix1 .. actFix12 for 1..12.
TMainActionId PrChnAction(int intChannel);
TMainActionId FixAction(int intButton);
