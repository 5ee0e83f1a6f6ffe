/*
 * Describes every setting in one constexpr table, kTable, built from small factory functions
 * (Text, Int, Range, Geometry, Selection, Color and others) that fill each TSettingInfo field. The
 * modifiers With, Presence, Protected and ProgramDefault take such a record by value and override
 * single fields. TSetting<T> turns a key and value name into a table index while compiling: its
 * consteval constructor calls IndexOf, and an unknown name or a wrong type stops compilation. At
 * run time, TSettingsSchema::Find with TSetting::FromIndex does the same lookup and returns no
 * value instead. Table order is the order of the setup dialog, so indexes shift when entries are
 * inserted.
 */
#pragma once
// Every program setting of the settings store: its key, name, type, default and range. The
// table is the one place that knows them; the setup model holds a value for each entry, and
// the setup dialog lists them in this order.
//
// A setting is named in code by its key and value name, checked when compiling:
//     setup.Int({kKeySetup, "Baudrate"})       // TIntSetting
//     setup.Bool({kKeyPrChannels, "SMon"})     // TBoolSetting
// A misspelt name or a wrong type does not compile. Names compare without regard to case,
// as in the store.

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// Keys below the root "Software\Veska4.0", spelled as the program writes them.
inline constexpr char kKeyRoot[] = "";
inline constexpr char kKeySetup[] = "Programm\\Setup";
inline constexpr char kKeyTrx[] = "Programm\\TRX";
inline constexpr char kKeyPrChannels[] = "Programm\\PR\\Channels";
inline constexpr char kKeyHfChannel[] = "Programm\\Hf\\Channel";
inline constexpr char kKeyAudio[] = "Programm\\Audio";
inline constexpr char kKeyCBook[] = "Programm\\CBook";
inline constexpr char kKeyLBook[] = "Programm\\LBook";
inline constexpr char kKeyButton[] = "Programm\\Button";
inline constexpr char kKeyMenue[] = "Programm\\Menue";
inline constexpr char kKeyPosition[] = "Programm\\Position";
inline constexpr char kKeyHistory[] = "Programm\\History";
inline constexpr char kKeyAutoCq[] = "Programm\\AutoCq";
inline constexpr char kKeyAprs[] = "Programm\\Aprs";
inline constexpr char kKeyColor[] = "Color";

// The layout version the program writes, and its own version.
inline constexpr char kSetupVersion[] = "4.0";
inline constexpr char kProgramVersion[] = "4.0.0";

// The type that IndexOf and FromIndex compare, so a TSetting<T> can only stand for an entry of
// that same type.
enum class TSettingType { Text, Int, Bool };

// How a stored integer outside [intMin, intMax] is taken.
enum class TRangeRule {
    None,           // any 32-bit integer
    Clamp,          // raised or lowered into the range; the default is always taken
    DefaultOutside, // the default instead
    AbsentOutside,  // no value ("none selected")
};

// When a value is read and written, beyond the rules of its key.
enum class TPresenceRule {
    Always,
    WhenStateNormal, // window geometry: only while the window's state value is 0 (normal)
    WhenStateStored, // read only when the state value is in the store
    WriteOnly,       // written when held, never read
};

// A plain aggregate: each factory below fills it positionally, so the field order here must match
// those brace lists. The strings point to literals, so records can be copied freely and used in
// constant expressions.
struct TSettingInfo {
    const char* strKey;
    const char* strName;
    TSettingType typType;
    // False for TextNoDefault, Geometry and Selection entries; intDefault and strDefault are then
    // only 0 and "" and carry no meaning.
    bool bolHasDefault;
    std::int32_t intDefault; // Int, and Bool as 0/1
    const char* strDefault;  // Text, UTF-8
    TRangeRule rulRange;
    // The bounds used by rulRange; with TRangeRule::None they stay 0 and are not a range.
    std::int32_t intMin;
    std::int32_t intMax;
    TPresenceRule rulPresence;
    const char* strStateName; // the state value of the same key that rulPresence consults
    bool bolProtected;        // kept in the protected form (TProtectedStore)
    bool bolProgramDefault;   // the default text is supplied by the program (map folder)
};

namespace settings_schema {

// The largest int32, used as an open upper bound, for example by the CqNr counters and by
// Selection.
inline constexpr std::int32_t kIntMax = 2147483647;

// A text setting with a default, no range and no presence condition.
constexpr TSettingInfo Text(const char* strKey, const char* strName, const char* strDefault) {
    return {strKey, strName, TSettingType::Text,    true,    0,     strDefault, TRangeRule::None,
            0,      0,       TPresenceRule::Always, nullptr, false, false};
}
// strDefault is "" rather than null, so the field can always be read as a string; only
// bolHasDefault tells that there is no default.
constexpr TSettingInfo TextNoDefault(const char* strKey, const char* strName) {
    return {strKey, strName, TSettingType::Text,    false,   0,     "",   TRangeRule::None,
            0,      0,       TPresenceRule::Always, nullptr, false, false};
}
// The default is kept as 0 or 1 in intDefault, the same form the store writes for a boolean.
constexpr TSettingInfo Bool(const char* strKey, const char* strName, bool bolDefault) {
    return {strKey,
            strName,
            TSettingType::Bool,
            true,
            bolDefault ? 1 : 0,
            "",
            TRangeRule::None,
            0,
            0,
            TPresenceRule::Always,
            nullptr,
            false,
            false};
}
// Any 32-bit value is accepted (TRangeRule::None).
constexpr TSettingInfo Int(const char* strKey, const char* strName, std::int32_t intDefault) {
    return {strKey, strName, TSettingType::Int,     true,    intDefault, "",   TRangeRule::None,
            0,      0,       TPresenceRule::Always, nullptr, false,      false};
}
// Clamp rule with the given bounds; for example, Range(kKeySetup, "Baudrate", 11, 0, 13) gives
// default 11 and range 0 to 13.
constexpr TSettingInfo Range(const char* strKey, const char* strName, std::int32_t intDefault,
                             std::int32_t intMin, std::int32_t intMax) {
    return {strKey, strName, TSettingType::Int,     true,    intDefault, "",   TRangeRule::Clamp,
            intMin, intMax,  TPresenceRule::Always, nullptr, false,      false};
}
// A window's geometry value: no default (the design geometry), read and written only while
// its state value is 0.
constexpr TSettingInfo Geometry(const char* strKey, const char* strName, const char* strState) {
    // strState names the state value of the same key; entries such as frmMainTop name
    // "frmMainState", which the table lists as an Int entry just before them.
    return {strKey,
            strName,
            TSettingType::Int,
            false,
            0,
            "",
            TRangeRule::None,
            0,
            0,
            TPresenceRule::WhenStateNormal,
            strState,
            false,
            false};
}
// An index whose absence means "none selected"; a negative stored value is none as well.
constexpr TSettingInfo Selection(const char* strKey, const char* strName) {
    // AbsentOutside over 0 to kIntMax: any negative stored value lies outside that range, which is
    // how "negative is none" is expressed.
    return {strKey, strName, TSettingType::Int,     false,   0,     "",   TRangeRule::AbsentOutside,
            0,      kIntMax, TPresenceRule::Always, nullptr, false, false};
}
// 0x00BBGGRR.
constexpr std::int32_t Rgb(int intRed, int intGreen, int intBlue) {
    // Each part is shifted into its own byte, with red lowest; Rgb(0, 128, 0) gives 128 << 8 =
    // 32768 (0x00008000), and Rgb(232, 230, 255) gives 232 + 58880 + 16711680 = 16770792. The
    // parts are not masked, so each must lie in 0 to 255 or it spills into the next byte.
    return std::int32_t(std::uint32_t(intRed) | std::uint32_t(intGreen) << 8 |
                        std::uint32_t(intBlue) << 16);
}
// The platform's button-face colour.
inline constexpr std::int32_t kButtonFace = std::int32_t(0xFF00000Fu);
// Every colour lives under kKeyColor as a plain Int with no range, so only the value name and
// default differ.
constexpr TSettingInfo Color(const char* strName, std::int32_t colDefault) {
    return Int(kKeyColor, strName, colDefault);
}
// Works on a copy, so the record passed in is unchanged; it adds a range rule to an entry made by
// Int or Geometry, as with NcdxfBand (DefaultOutside 0 to 4) or mimmemHfHeight (Clamp 30 to
// kIntMax).
constexpr TSettingInfo With(TSettingInfo recInfo, TRangeRule rulRange, std::int32_t intMin,
                            std::int32_t intMax) {
    recInfo.rulRange = rulRange;
    recInfo.intMin = intMin;
    recInfo.intMax = intMax;
    return recInfo;
}
// strStateName is always overwritten, so calling this without strState clears a state name that
// Geometry had set; WriteOnly entries need none.
constexpr TSettingInfo Presence(TSettingInfo recInfo, TPresenceRule rulPresence,
                                const char* strState = nullptr) {
    recInfo.rulPresence = rulPresence;
    recInfo.strStateName = strState;
    return recInfo;
}
// Only TcpValidNr is marked this way in the table.
constexpr TSettingInfo Protected(TSettingInfo recInfo) {
    recInfo.bolProtected = true;
    return recInfo;
}
// Only CrdDir is marked; its table default stays "", and the flag says the text comes from the
// program instead.
constexpr TSettingInfo ProgramDefault(TSettingInfo recInfo) {
    recInfo.bolProgramDefault = true;
    return recInfo;
}

// The default text of LBookDefault; being a raw string literal, its quotes and semicolons are
// stored exactly as written, with no escapes.
inline constexpr char kLBookDefault[] =
    R"("";".  .";":";":";"14095,000";"---";"599";"599";"N";"N";"10";"10";"Noname";)"
    R"("NonameCity";"";"KEIN";"")";

// clang-format off
inline constexpr TSettingInfo kTable[] = {
    TextNoDefault(kKeyRoot, "SetVer"),
    TextNoDefault(kKeyRoot, "PrgVer"),

    Range(kKeySetup, "COM-Port", 0, 0, 63),
    Text(kKeySetup, "COM-Device", ""),
    Range(kKeySetup, "Baudrate", 11, 0, 13),
    Bool(kKeySetup, "Term4", false),
    Text(kKeySetup, "StartUser", ""),
    Text(kKeySetup, "StartHf", ""),
    Text(kKeySetup, "StartNavtex", ""),
    Text(kKeySetup, "StartPr", ""),
    Text(kKeySetup, "StartParameter", ""),
    Text(kKeySetup, "StopHf", ""),
    Text(kKeySetup, "StopNavtex", ""),
    Text(kKeySetup, "StopPr", ""),
    Text(kKeySetup, "StopParameter", ""),
    Range(kKeySetup, "ChrBk", 25, 1, 127),
    Range(kKeySetup, "ChrChov", 25, 1, 127),
    Range(kKeySetup, "ChrCtrl", 22, 1, 127),
    Range(kKeySetup, "ChrQrt", 4, 1, 127),
    Text(kKeySetup, "Id", "%hiscall% de %mycall%%cr%"),
    Text(kKeySetup, "Chov", "ok btu %hisname%, %hiscall% de %mycall%%cr%"),
    Text(kKeySetup, "Qrt", "73's and good luck %hiscall% de %mycall% sk sk sk%cr%"),
    Bool(kKeySetup, "OneForAll", true),
    Text(kKeySetup, "DovrixFixText", ""),
    Text(kKeySetup, "AmtorFixText", ""),
    Text(kKeySetup, "RttyFixText", ""),
    Text(kKeySetup, "Psk31FixText", ""),
    Text(kKeySetup, "CwFixText", ""),
    Range(kKeySetup, "DovrixCqNr", 0, 0, kIntMax),
    Range(kKeySetup, "AmtorCqNr", 0, 0, kIntMax),
    Range(kKeySetup, "RttyCqNr", 0, 0, kIntMax),
    Range(kKeySetup, "Psk31CqNr", 0, 0, kIntMax),
    Range(kKeySetup, "CwCqNr", 0, 0, kIntMax),
    Range(kKeySetup, "WordWrap", 78, 10, 80),
    Range(kKeySetup, "FontSize", 10, 8, 30),
    Range(kKeySetup, "UTC-Offset", 12, 0, 24),
    Range(kKeySetup, "PR-Chn", 5, 1, 10),
    Text(kKeySetup, "Speak", "english.spk"),
    Bool(kKeySetup, "Sound", true),
    Bool(kKeySetup, "Flash", false),
    Bool(kKeySetup, "ToAllMsg", true),
    Bool(kKeySetup, "AskClose", true),
    Bool(kKeySetup, "QrgAutoPolling", false),
    Bool(kKeySetup, "TxId", true),
    Bool(kKeySetup, "SaveWin", true),
    Bool(kKeySetup, "QrgChkOnConnect", false),
    Bool(kKeySetup, "AutoCqAbort", true),
    Text(kKeySetup, "MyCbkPath", ""),
    Text(kKeySetup, "SearchList", ""),
    Bool(kKeySetup, "CallbookSearch", false),
    Text(kKeySetup, "CallbookPath", ""),
    Bool(kKeySetup, "AutoPopup", true),
    Bool(kKeySetup, "DXBF160", false),
    Bool(kKeySetup, "DXBF80", false),
    Bool(kKeySetup, "DXBF40", false),
    Bool(kKeySetup, "DXBF30", false),
    Bool(kKeySetup, "DXBF20", false),
    Bool(kKeySetup, "DXBF17", false),
    Bool(kKeySetup, "DXBF15", false),
    Bool(kKeySetup, "DXBF12", false),
    Bool(kKeySetup, "DXBF10", false),
    Bool(kKeySetup, "DXBF10Plus", false),

    Range(kKeyTrx, "Typ", 0, 0, 32),
    Range(kKeyTrx, "Access", 0, 0, 2),
    Range(kKeyTrx, "Baud", 0, 0, 7),
    Range(kKeyTrx, "Level", 0, 0, 2),
    Range(kKeyTrx, "Port", 2, 1, 255),
    Range(kKeyTrx, "Vcc", 0, 0, 3),
    Range(kKeyTrx, "Civ", 0, 1, 255),
    Bool(kKeyTrx, "TrxIni", false),

    Bool(kKeyPrChannels, "SMon", true),
    Bool(kKeyPrChannels, "Echo0", true),
    Bool(kKeyPrChannels, "Echo1", true),
    Bool(kKeyPrChannels, "Echo2", true),
    Bool(kKeyPrChannels, "Echo3", true),
    Bool(kKeyPrChannels, "Echo4", true),
    Bool(kKeyPrChannels, "Echo5", true),
    Bool(kKeyPrChannels, "Echo6", true),
    Bool(kKeyPrChannels, "Echo7", true),
    Bool(kKeyPrChannels, "Echo8", true),
    Bool(kKeyPrChannels, "Echo9", true),
    Bool(kKeyPrChannels, "Echo10", true),
    Bool(kKeyPrChannels, "DOSconv0", false),
    Bool(kKeyPrChannels, "DOSconv1", false),
    Bool(kKeyPrChannels, "DOSconv2", false),
    Bool(kKeyPrChannels, "DOSconv3", false),
    Bool(kKeyPrChannels, "DOSconv4", false),
    Bool(kKeyPrChannels, "DOSconv5", false),
    Bool(kKeyPrChannels, "DOSconv6", false),
    Bool(kKeyPrChannels, "DOSconv7", false),
    Bool(kKeyPrChannels, "DOSconv8", false),
    Bool(kKeyPrChannels, "DOSconv9", false),
    Bool(kKeyPrChannels, "DOSconv10", false),

    Bool(kKeyHfChannel, "Echo", true),
    Bool(kKeyHfChannel, "DOSconv", false),
    Text(kKeyHfChannel, "Counter", "0"),

    Range(kKeyAudio, "Center", 1400, 300, 2700),
    Range(kKeyAudio, "BWidth", 300, 30, 1000),
    Range(kKeyAudio, "Delay", 100, 0, 1500),
    Range(kKeyAudio, "Invert", 3000, 3000, 4500),

    Text(kKeyCBook, "CBookPath", ""),
    Range(kKeyCBook, "SelectedTab", 0, 0, kIntMax),
    Text(kKeyCBook, "CallMask", ""),
    Text(kKeyCBook, "SoftMask", ""),
    Bool(kKeyCBook, "BM160", false),
    Bool(kKeyCBook, "BM80", false),
    Bool(kKeyCBook, "BM40", false),
    Bool(kKeyCBook, "BM30", false),
    Bool(kKeyCBook, "BM20", false),
    Bool(kKeyCBook, "BM17", false),
    Bool(kKeyCBook, "BM15", false),
    Bool(kKeyCBook, "BM12", false),
    Bool(kKeyCBook, "BM10", false),
    Bool(kKeyCBook, "BM10Plus", false),
    Bool(kKeyCBook, "FilterOn", false),
    Int(kKeyCBook, "Offset", 1400),
    Bool(kKeyCBook, "Add", false),
    Bool(kKeyCBook, "Dec", true),
    Bool(kKeyCBook, "AntSwitchUse", false),
    Range(kKeyCBook, "Ant160m", 0, 0, 3),
    Range(kKeyCBook, "Ant80m", 0, 0, 3),
    Range(kKeyCBook, "Ant40m", 0, 0, 3),
    Range(kKeyCBook, "Ant30m", 0, 0, 3),
    Range(kKeyCBook, "Ant20m", 0, 0, 3),
    Range(kKeyCBook, "Ant17m", 0, 0, 3),
    Range(kKeyCBook, "Ant15m", 0, 0, 3),
    Range(kKeyCBook, "Ant12m", 0, 0, 3),
    Range(kKeyCBook, "Ant10m", 0, 0, 3),

    Text(kKeyLBook, "LBookDefault", kLBookDefault),

    Bool(kKeyButton, "ShowCaption", false),
    Selection(kKeyButton, "ActualFixCard"),
    Range(kKeyButton, "PrgLay", 0, 0, 1),

    Bool(kKeyMenue, "ShowFix", false),
    Bool(kKeyMenue, "ShowCBook", false),
    Bool(kKeyMenue, "ShowCBookInfo", false),
    Bool(kKeyMenue, "ShowLBook", false),
    Bool(kKeyMenue, "ShowNcdxf", false),
    Bool(kKeyMenue, "ShowKtrMsg", true),
    Bool(kKeyMenue, "ShowAutoCmdInter", true),

    Int(kKeyPosition, "frmMainState", 0),
    Geometry(kKeyPosition, "frmMainTop", "frmMainState"),
    Geometry(kKeyPosition, "frmMainLeft", "frmMainState"),
    Geometry(kKeyPosition, "frmMainHeight", "frmMainState"),
    Geometry(kKeyPosition, "frmMainWidth", "frmMainState"),
    Int(kKeyPosition, "frmMainHfState", 0),
    Geometry(kKeyPosition, "frmMainHfTop", "frmMainHfState"),
    Geometry(kKeyPosition, "frmMainHfLeft", "frmMainHfState"),
    Geometry(kKeyPosition, "frmMainHfHeight", "frmMainHfState"),
    Geometry(kKeyPosition, "frmMainHfWidth", "frmMainHfState"),
    Presence(With(Geometry(kKeyPosition, "mimmemHfHeight", nullptr), TRangeRule::Clamp, 30,
                  kIntMax),
             TPresenceRule::WhenStateStored, "frmMainHfState"),
    Int(kKeyPosition, "frmMainPrState", 0),
    Geometry(kKeyPosition, "frmMainPrTop", "frmMainPrState"),
    Geometry(kKeyPosition, "frmMainPrLeft", "frmMainPrState"),
    Geometry(kKeyPosition, "frmMainPrHeight", "frmMainPrState"),
    Geometry(kKeyPosition, "frmMainPrWidth", "frmMainPrState"),
    Int(kKeyPosition, "frmFixTop", 100),
    Int(kKeyPosition, "frmFixLeft", 50),
    Int(kKeyPosition, "frmCBookTop", 120),
    Int(kKeyPosition, "frmCBookLeft", 70),
    Int(kKeyPosition, "frmCBookInfoTop", 120),
    Int(kKeyPosition, "frmCBookInfoLeft", 70),
    Int(kKeyPosition, "frmLBookTop", 220),
    Int(kKeyPosition, "frmLBookLeft", 140),
    Int(kKeyPosition, "frmLBookWidth", 420),
    Int(kKeyPosition, "frmLBookHeight", 230),
    Int(kKeyPosition, "frmNcdxfTop", 150),
    Int(kKeyPosition, "frmNcdxfLeft", 50),
    With(Int(kKeyPosition, "NcdxfBand", 0), TRangeRule::DefaultOutside, 0, 4),
    Int(kKeyPosition, "frmCmdTopToMain", 50),
    Int(kKeyPosition, "frmCmdLeftToMain", 50),
    Presence(Geometry(kKeyPosition, "frmCmdTop", nullptr), TPresenceRule::WriteOnly),
    Presence(Geometry(kKeyPosition, "frmCmdLeft", nullptr), TPresenceRule::WriteOnly),
    Int(kKeyPosition, "SplRxTx", 80),
    Int(kKeyPosition, "SplMsg", 80),
    Bool(kKeyPosition, "frmHexDump", false),

    Text(kKeyHistory, "HistoryCommand", ""),
    Text(kKeyHistory, "HistoryHf", ""),
    Text(kKeyHistory, "HistoryPr", ""),

    Range(kKeyAutoCq, "RxWait", 2, 0, 14),

    Text(kKeyAprs, "AprsMapFile", ""),
    Range(kKeyAprs, "TimStnDel", 120, 0, 240),
    ProgramDefault(Text(kKeyAprs, "CrdDir", "")),
    Text(kKeyAprs, "Lati", "00\u00b000.00 N"),
    Text(kKeyAprs, "Long", "000\u00b000.00 E"),
    Bool(kKeyAprs, "ShowLock", false),
    Bool(kKeyAprs, "ShowAx25", false),
    Bool(kKeyAprs, "FollowRx", false),
    Range(kKeyAprs, "UnitSpeed", 0, 0, 2),
    Range(kKeyAprs, "UnitTemp", 0, 0, 1),
    Range(kKeyAprs, "UnitHeight", 0, 0, 1),
    Range(kKeyAprs, "UnitWindSpeed", 0, 0, 3),
    Range(kKeyAprs, "UnitRain", 0, 0, 2),
    Protected(Range(kKeyAprs, "TcpValidNr", 0, 0, 65535)),
    Selection(kKeyAprs, "TcpServer"),
    Text(kKeyAprs, "TcpFilter", "filter r/51/10/2000"),
    Bool(kKeyAprs, "HfToTcpDigipeat", false),
    Bool(kKeyAprs, "NoTcpAnalysis", false),
    Bool(kKeyAprs, "NoTcpMonitor", false),

    Color("colHfInpBack", Rgb(255, 255, 255)),
    Color("colHfInpInp", Rgb(0, 0, 0)),
    Color("colHfOut", Rgb(232, 230, 255)),
    Color("colHfRx", Rgb(0, 128, 0)),
    Color("colHfTx", Rgb(149, 0, 0)),
    Color("colDMBack", Rgb(0, 0, 0)),
    Color("colDMSegOff", Rgb(95, 95, 95)),
    Color("colDMSegOn", Rgb(204, 218, 255)),
    Color("colPrgStatus", Rgb(0, 0, 0)),
    Color("colPrMonInpBack", Rgb(255, 255, 255)),
    Color("colPrMonInpIn", Rgb(0, 0, 0)),
    Color("colPrMonBack", kButtonFace),
    Color("colPrMonHeadP1", Rgb(0, 0, 128)),
    Color("colPrMonRxP1", Rgb(0, 128, 255)),
    Color("colPrMonHeadP2", Rgb(0, 94, 0)),
    Color("colPrMonRxP2", Rgb(0, 145, 0)),
    Color("colPrChnInpBack", Rgb(255, 255, 255)),
    Color("colPrChnInpIn", Rgb(0, 0, 0)),
    Color("colPrChnBack", kButtonFace),
    Color("colPrChnLinkinfoRx", Rgb(255, 0, 0)),
    Color("colPrChnRx", Rgb(0, 128, 0)),
    Color("colPrChnTx", Rgb(149, 0, 0)),
    Color("colPrDxBack", Rgb(0, 128, 0)),
    Color("colPrDxAll", Rgb(0, 255, 0)),
    Color("colPrDxRx", Rgb(0, 255, 0)),
    Color("colPrDxDxcc", Rgb(255, 255, 0)),
    Color("colMsgBack", Rgb(210, 224, 255)),
    Color("colMsgKtr", Rgb(0, 0, 128)),
    Color("colMsgPrg", Rgb(0, 128, 192)),
};
// clang-format on

inline constexpr int kCount = int(sizeof kTable / sizeof kTable[0]);

// Folds only ASCII A to Z; other bytes, including those of UTF-8 text, pass unchanged. Every key
// and name in the table is ASCII.
constexpr char FoldAscii(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch;
}

// Key paths with "\" or "/", names, both without regard to letter case.
constexpr bool SameName(std::string_view strA, std::string_view strB) {
    // Folding and the slash mapping change no lengths, so strings of different length can never
    // match.
    if (strA.size() != strB.size()) {
        return false;
    }
    for (std::size_t n = 0; n < strA.size(); ++n) {
        char chA = FoldAscii(strA[n]);
        char chB = FoldAscii(strB[n]);
        // Either separator is accepted on both sides, so "Programm/Setup" matches kKeySetup,
        // "Programm\\Setup".
        chA = chA == '/' ? '\\' : chA;
        chB = chB == '/' ? '\\' : chB;
        if (chA != chB) {
            return false;
        }
    }
    return true;
}

// A linear search returning the first entry whose key and name both match, or -1. Being constexpr,
// it serves IndexOf while compiling and can also run at run time.
constexpr int Find(std::string_view strKey, std::string_view strName) {
    for (int n = 0; n < kCount; ++n) {
        if (SameName(kTable[n].strKey, strKey) && SameName(kTable[n].strName, strName)) {
            return n;
        }
    }
    return -1;
}

// A throw reached during constant evaluation makes the call no constant expression, so compilation
// fails; the thrown text only shows up in the compiler message. For example, setup.Int({kKeySetup,
// "baudrate"}) compiles, because case is ignored, while setup.Bool({kKeySetup, "Baudrate"}) fails
// with "setting has another type".
consteval int IndexOf(std::string_view strKey, std::string_view strName, TSettingType typType) {
    const int intIndex = Find(strKey, strName);
    if (intIndex < 0) {
        throw "unknown setting";
    }
    if (kTable[intIndex].typType != typType) {
        throw "setting has another type";
    }
    return intIndex;
}

} // namespace settings_schema

// A setting of one type, named by key and value name.
template <TSettingType T> class TSetting {
public:
    // Being consteval, this needs both names to be constants; a name known only at run time must
    // go through TSettingsSchema::Find and FromIndex.
    consteval TSetting(std::string_view strKey, std::string_view strName)
        : m_intIndex(settings_schema::IndexOf(strKey, strName, T)) {}

    // The setting at a schema index, when it has this type.
    static constexpr std::optional<TSetting> FromIndex(int intIndex) {
        // Both the bounds and the type are checked, so an index from Find for another type gives
        // nullopt rather than a wrongly typed setting.
        if (intIndex < 0 || intIndex >= settings_schema::kCount ||
            settings_schema::kTable[intIndex].typType != T) {
            return std::nullopt;
        }
        // Calls the private constructor, whose unused int only sets it apart from the public one
        // taking names.
        return TSetting(intIndex, 0);
    }

    constexpr int Index() const { return m_intIndex; }
    // No bounds check is needed, since both constructors only store an index already checked.
    constexpr const TSettingInfo& Info() const { return settings_schema::kTable[m_intIndex]; }
    // Compares only the index, so two settings are equal exactly when they name the same table
    // entry.
    constexpr bool operator==(const TSetting&) const = default;

private:
    constexpr TSetting(int intIndex, int) : m_intIndex(intIndex) {}
    int m_intIndex;
};

using TTextSetting = TSetting<TSettingType::Text>;
using TIntSetting = TSetting<TSettingType::Int>;
using TBoolSetting = TSetting<TSettingType::Bool>;

class TSettingsSchema {
public:
    static constexpr int Count() { return settings_schema::kCount; }
    // Unchecked: the caller must keep 0 <= intIndex < Count().
    static constexpr const TSettingInfo& Info(int intIndex) {
        return settings_schema::kTable[intIndex];
    }
    // The index of a setting named at run time (the dialog, tests); -1 when there is none.
    static int Find(const QString& strKey, const QString& strName);

    // Numbered families.
    static constexpr int kPrViewCount = 11; // packet-radio views 0 (monitor) to 10
    // Matches the 29 Color entries at the end of kTable; adding a colour means raising this count
    // too.
    static constexpr int kColorCount = 29;
    // "Echo0".."Echo10" and "DOSconv0".."DOSconv10" of "Programm\PR\Channels".
    static TBoolSetting PrEcho(int intView);
    // intView runs from 0 to kPrViewCount - 1, like PrEcho just above.
    static TBoolSetting PrDosConv(int intView);
    // The colours in the order of the dialog's list, "colHfInpBack" (0) to "colMsgPrg" (28).
    static TIntSetting ColorAt(int intIndex);
};
