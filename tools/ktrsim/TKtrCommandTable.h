#pragma once
// The simulated controller's command words. A word may be abbreviated down to its required
// part, as the controller allows: "MYcall" is written "MY", "MYC" or "MYCALL", matched without
// regard to letter case.

#include <QByteArray>

class TKtrCommandTable {
public:
    enum TCmd {
        cmdNone,
        cmdEnterDv,
        cmdEnterAmtor,
        cmdEnterMonitor,
        cmdEnterRtty,
        cmdEnterCw,
        cmdEnterPsk31,
        cmdTrx,
        cmdEnterSys,
        cmdEnterAud,
        cmdPac,
        cmdEnterRcu,
        cmdEnterFax,
        cmdQuit,
        cmdConnect,
        cmdDisconnect,
        cmdUnproto,
        cmdFec,
        cmdVersion,
        cmdVersionFields,
        cmdMyCall,
        cmdMyLevel,
        cmdMySelcall,
        cmdListen,
        cmdBox,
        cmdDuplex,
        cmdClear,
        cmdTerm,
        cmdBkChr,
        cmdChoChr,
        cmdCtrlChr,
        cmdQrtChr,
        cmdShift,
        cmdShow,
        cmdSetting
    };

    struct TEntryRec {
        const char* strRequired; // the shortest accepted form
        const char* strFull;     // the full word, upper case
        TCmd enuCmd;
    };

    // The command for a word (any case), cmdNone when no entry accepts it. strFull receives
    // the entry's full word, under which a setting is remembered.
    static TCmd Lookup(const QByteArray& strWord, QByteArray* pstrFull = nullptr);
};
