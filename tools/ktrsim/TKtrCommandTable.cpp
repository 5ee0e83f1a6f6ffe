/*
 * Maps a controller command word, in any letter case, to its command code by scanning a fixed
 * table of entries. Each entry gives the shortest accepted form, the full word and the code; a
 * word matches when it begins with the short form and is itself a beginning of the full word.
 * Settings that are only remembered share one code, and the full word handed back tells them
 * apart.
 */
#include "ktrsim/TKtrCommandTable.h"

#include <iterator>

namespace {

using C = TKtrCommandTable;

// Order matters only where two entries accept the same word; none do.
const C::TEntryRec g_arrEntries[] = {
    // Prompt levels and their entry commands.
    {"DV", "DV", C::cmdEnterDv},
    {"A", "AMTOR", C::cmdEnterAmtor},
    {"MON", "MONITOR", C::cmdEnterMonitor},
    {"BAUD", "BAUDOT", C::cmdEnterRtty},
    {"CWT", "CWTERM", C::cmdEnterCw},
    {"PSKT", "PSKTERM", C::cmdEnterPsk31},
    {"TRX", "TRX", C::cmdTrx},
    {"SYS", "SYSTEM", C::cmdEnterSys},
    {"AUD", "AUDIO", C::cmdEnterAud},
    {"PAC", "PACKET", C::cmdPac},
    {"RCU", "RCU", C::cmdEnterRcu},
    {"FAX", "FAX", C::cmdEnterFax},
    {"Q", "QUIT", C::cmdQuit},
    // Links.
    {"C", "CONNECT", C::cmdConnect},
    {"D", "DISCONNECT", C::cmdDisconnect},
    {"U", "UNPROTO", C::cmdUnproto},
    {"FEC", "FEC", C::cmdFec},
    {"CLR", "CLR", C::cmdClear},
    // Identification.
    {"VER", "VERSION", C::cmdVersion},
    {"V", "V", C::cmdVersionFields},
    {"MY", "MYCALL", C::cmdMyCall},
    {"MYL", "MYLEVEL", C::cmdMyLevel},
    {"MYS", "MYSELC", C::cmdMySelcall},
    // Switches answered with their state.
    {"L", "LISTEN", C::cmdListen},
    {"B", "BOX", C::cmdBox},
    {"VD", "VDUPLEX", C::cmdDuplex},
    // Terminal mode and control characters.
    {"TE", "TERM", C::cmdTerm},
    {"BK", "BKCHR", C::cmdBkChr},
    {"CHO", "CHOCHR", C::cmdChoChr},
    {"CTR", "CTRLCH", C::cmdCtrlChr},
    {"QRT", "QRTCHR", C::cmdQrtChr},
    // Tool commands of the keyboard modes: RTTY shift, CW speed display.
    {"TR", "TR", C::cmdShift},
    {"SH", "SHOW", C::cmdShow},
    // Parameters that are only remembered.
    {"ST", "STATUS", C::cmdSetting},
    {"TNC", "TNC", C::cmdSetting},
    {"RL", "RLE", C::cmdSetting},
    {"AC", "ACHECK", C::cmdSetting},
    {"AP", "APOWER", C::cmdSetting},
    {"BR", "BRIGHTN", C::cmdSetting},
    {"CS", "CSDELAY", C::cmdSetting},
    {"TXD", "TXDELAY", C::cmdSetting},
    {"CWW", "CWWEIGHT", C::cmdSetting},
    {"CWS", "CWSPEED", C::cmdSetting},
    {"LIN", "LIN", C::cmdSetting},
    {"SQ", "SQUELCH", C::cmdSetting},
    {"DVC", "DVCHN", C::cmdSetting},
    {"MAXD", "MAXDOWN", C::cmdSetting},
    {"MAXE", "MAXERROR", C::cmdSetting},
    {"MAXS", "MAXSUM", C::cmdSetting},
    {"MAXT", "MAXTRY", C::cmdSetting},
    {"MAXU", "MAXUP", C::cmdSetting},
    {"PSKA", "PSKAMPL", C::cmdSetting},
    {"FSKA", "FSKAMPL", C::cmdSetting},
    {"MAR", "MARK", C::cmdSetting},
    {"SPA", "SPACE", C::cmdSetting},
    {"VDT", "VDTIMER", C::cmdSetting},
    {"AQ", "AQRG", C::cmdSetting},
    {"ARX", "ARX", C::cmdSetting},
    {"BC", "BC", C::cmdSetting},
    {"BE", "BELL", C::cmdSetting},
    {"BM", "BMSG", C::cmdSetting},
    {"CHOB", "CHOBELL", C::cmdSetting},
    {"CM", "CMSG", C::cmdSetting},
    {"HC", "HCR", C::cmdSetting},
    {"LF", "LFIGNORE", C::cmdSetting},
    {"MA", "MAIL", C::cmdSetting},
    {"NU", "NULL", C::cmdSetting},
    {"UM", "UMLAUTS", C::cmdSetting},
    {"US", "USOS", C::cmdSetting},
    {"AD", "ADDLF", C::cmdSetting},
    {"DA", "DATE", C::cmdSetting},
    {"TI", "TIME", C::cmdSetting},
    {"CWI", "CWID", C::cmdSetting},
    {"CWM", "CWMONI", C::cmdSetting},
    {"MO", "MODE", C::cmdSetting},
    {"SER", "SERBAUD", C::cmdSetting},
    {"REM", "REMOTE", C::cmdSetting},
    {"CY", "CYCLE", C::cmdSetting},
    {"TO", "TONES", C::cmdSetting},
    {"CTE", "CTEXT", C::cmdSetting},
    {"NAV", "NAVTEX", C::cmdSetting},
};

} // namespace

TKtrCommandTable::TCmd TKtrCommandTable::Lookup(const QByteArray& strWord, QByteArray* pstrFull) {
    // Upper-casing the input lets the table hold only upper-case words.
    const QByteArray strUpper = strWord.toUpper();
    // An empty word returns cmdNone without scanning.
    if (!strUpper.isEmpty()) {
        // Entries are tried in table order and the first that accepts the word wins.
        for (const TEntryRec& recEntry : g_arrEntries) {
            const QByteArray strFull(recEntry.strFull);
            // Both tests must hold: "MYL" passes the first test of the "MY" entry, but "MYCALL"
            // does not begin with "MYL", so the scan goes on to the "MYL" entry and yields
            // cmdMyLevel. "MYCALLX" fails because it is longer than the full word, and "M" fails
            // because no short form is that short.
            if (strUpper.startsWith(recEntry.strRequired) && strFull.startsWith(strUpper)) {
                // The caller may pass null when only the code is needed.
                if (pstrFull) {
                    *pstrFull = strFull;
                }
                return recEntry.enuCmd;
            }
        }
    }
    // Also reached when no entry accepts the word, as with "M".
    return cmdNone;
}
