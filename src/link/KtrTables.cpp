/*
 * Maps the controller's numeric codes to the texts the program shows and sends: model codes to
 * names, "#0:" letters and banner lines back to model codes, prompt codes to names, entry commands
 * and prompt bytes, and status bytes to link state, mode and TX. Two constant tables indexed by
 * code hold the model and prompt rows, so a code must stay below kModelCount or kPromptCount; the
 * lookups by code check that range first. The Velmar flag only swaps AMTOR for SITOR in the names.
 */
#include "link/KtrTables.h"

#include "link/KtrMessages.h"

#include <QByteArray>

#include <array>

namespace {

// One row per model code. Row 0 has the letter 'X', so an "#0:X" answer gives code 0, which
// ModelName shows as unknown; KTR-Amber has no letter and is never found from one, and KTR-Kite
// and KTR-Jade are never found from a banner.
struct TModelRec {
    const char* strName;
    char chrLetter; // letter of the "#0:" answer; 0 when the model has none
    bool bolBanner; // the "VER" banner begins with the name and a blank
    bool bolTrx;    // radio control through the controller
};

// Indexed by model code; code 0 takes its name from the message catalogue.
constexpr std::array<TModelRec, kModelCount> kModels{{
    {"", 'X', false, false},
    {"KTR-Birch", 'A', true, true},
    {"KTR-Cedar", 'C', true, false},
    {"KTR-Ember", 'B', true, true},
    {"KTR-Delta", 'D', true, false},
    {"KTR-Fjord", 'E', true, true},
    {"KTR-Heron", 'F', true, true},
    {"KTR-Iris", 'T', true, true},
    {"KTR-Kite", 'I', false, true},
    {"KTR-Jade", 'H', false, true},
    {"KTR-Garnet", 'L', true, true},
    {"KTR-Amber", 0, true, false},
}};

struct TPromptRec {
    const char* strName;
    const char* strEnter;
    std::uint8_t bytMask; // prompt byte mask; see PromptFromByte
};

constexpr std::array<TPromptRec, kPromptCount> kPrompts{{
    {"", "", 0x00},
    {"CMD", "DV", 0x20},
    {"AMTOR", "A", 0x21},
    {"MONITOR", "MON", 0x22},
    {"RTTY", "BAUD", 0x23},
    {"CW", "CWT", 0x24},
    {"PSK31", "PSKT", 0x25},
    {"TRX", "TRX", 0x40},
    {"SYS", "SYS", 0x60},
    {"AUD", "AUD", 0x80},
    {"PAC", "PAC", 0xA0},
    {"RCU", "RCU", 0xC0},
    {"FAX", "FAX", 0xE0},
}};

constexpr std::array<const char*, 8> kLinkStates{"ERROR", "REQUEST", "TRAFFIC", "IDLE",
                                                 "OVER",  "PHASE",   "SYNCH",   "STBY"};

QString AmtorWord(bool bolVelmar) {
    return bolVelmar ? QStringLiteral("SITOR") : QStringLiteral("AMTOR");
}

} // namespace

QString ModelName(std::uint8_t bytModel) {
    return ModelName(bytModel, KtrMsg(kMsgWordUnknown));
}

// Code 0 and every code from kModelCount up give strUnknown, so row 0's empty name is never shown.
QString ModelName(std::uint8_t bytModel, const QString& strUnknown) {
    if (bytModel == 0 || bytModel >= kModelCount) {
        return strUnknown;
    }
    return QString::fromLatin1(kModels[bytModel].strName);
}

// The first row whose letter equals the upper-cased input wins, so 'b' gives 3 (KTR-Ember); only
// letters absent from the table give -1.
int ModelFromLetter(QChar chrLetter) {
    const QChar chrUpper = chrLetter.toUpper();
    for (int n = 0; n < kModelCount; ++n) {
        if (kModels[n].chrLetter != 0 && chrUpper == QLatin1Char(kModels[n].chrLetter)) {
            return n;
        }
    }
    return -1;
}

// The blank after the name keeps a longer word from matching: "KTR-Iris 2.1" gives 7, "KTR-Irisx"
// gives 0. Row 0 is not tried.
std::uint8_t ModelFromBanner(const QByteArray& strLine) {
    for (int n = 1; n < kModelCount; ++n) {
        if (!kModels[n].bolBanner) {
            continue;
        }
        const QByteArray strBanner = QByteArray(kModels[n].strName) + ' ';
        if (strLine.startsWith(strBanner)) {
            return static_cast<std::uint8_t>(n);
        }
    }
    return 0;
}

bool IsTrxModel(std::uint8_t bytModel) {
    return bytModel < kModelCount && kModels[bytModel].bolTrx;
}

bool HasTwoPrPorts(std::uint8_t bytModel) {
    return bytModel == 1 || bytModel == 3;
}

QString PromptName(std::uint8_t bytPrompt, bool bolVelmar) {
    if (bytPrompt >= kPromptCount) {
        return QString();
    }
    if (bytPrompt == 2) {
        return AmtorWord(bolVelmar);
    }
    return QString::fromLatin1(kPrompts[bytPrompt].strName);
}

QString PromptEnterCommand(std::uint8_t bytPrompt) {
    return bytPrompt < kPromptCount ? QString::fromLatin1(kPrompts[bytPrompt].strEnter) : QString();
}

std::uint8_t PromptFromByte(std::uint8_t bytPromptByte) {
    // Every mask whose bits are all set assigns its code; the last one wins.
    std::uint8_t bytCode = 0;
    // The masks overlap, so the order matters: 0x25 has all bits of 0x20, 0x21, 0x24 and 0x25 and
    // ends at 6 (PSK31); 0xE0 has those of 0x20 and of every mask from 0x40 to 0xE0 and ends at 12
    // (FAX).
    for (int n = 1; n < kPromptCount; ++n) {
        const std::uint8_t bytMask = kPrompts[n].bytMask;
        if ((bytPromptByte & bytMask) == bytMask) {
            bytCode = static_cast<std::uint8_t>(n);
        }
    }
    return bytCode;
}

std::uint8_t PromptByte(std::uint8_t bytPrompt) {
    // 0x10 is payload and matches no mask: it stands for "unknown".
    return (bytPrompt > 0 && bytPrompt < kPromptCount) ? kPrompts[bytPrompt].bytMask : 0x10;
}

std::uint8_t LinkState(std::uint8_t bytStatus) {
    return bytStatus & 0x07;
}

QString LinkStateName(std::uint8_t bytStatus) {
    return QString::fromLatin1(kLinkStates[LinkState(bytStatus)]);
}

// Example: 0x35 gives (3 & 7) + 1 = 4, which ModeName shows as AMTOR-FEC; any byte gives 1..8.
std::uint8_t ModeCode(std::uint8_t bytStatus) {
    return static_cast<std::uint8_t>(((bytStatus >> 4) & 0x07) + 1);
}

QString ModeName(std::uint8_t bytModeCode, bool bolVelmar) {
    switch (bytModeCode) {
    case 1:
        return QStringLiteral("STANDBY");
    case 2:
        return AmtorWord(bolVelmar) + QStringLiteral("-ARQ");
    case 3:
        return QStringLiteral("DOVRIX-ARQ");
    case 4:
        return AmtorWord(bolVelmar) + QStringLiteral("-FEC");
    case 5:
        return QStringLiteral("DOVRIX-FEC");
    case 6:
        return QStringLiteral("RTTY/CW");
    case 7:
        return QStringLiteral("LISTEN");
    case 8:
        return QStringLiteral("BUSY");
    default:
        return QString();
    }
}

bool IsTx(std::uint8_t bytStatus) {
    return (bytStatus & 0x88) == 0x88;
}

// Unlike ModeName the words are mixed case, and prompts 7, 8, 9 and 11 have no case, so their base
// stays empty.
QString OperatingModeText(std::uint8_t bytPrompt, std::uint8_t bytModeCode, bool bolVelmar) {
    const QString strWord = bolVelmar ? QStringLiteral("Sitor") : QStringLiteral("Amtor");
    QString strBase;
    switch (bytPrompt) {
    case 0:
        strBase = QStringLiteral("ERROR");
        break;
    case 1:
        strBase = QStringLiteral("Dovrix");
        break;
    case 2:
        strBase = strWord;
        break;
    case 3:
        strBase = strWord + QStringLiteral("-Monitor");
        break;
    case 4:
        strBase = QStringLiteral("RTTY");
        break;
    case 5:
        strBase = QStringLiteral("CW");
        break;
    case 6:
        strBase = QStringLiteral("PSK31");
        break;
    case 10:
        strBase = QStringLiteral("Packet Radio");
        break;
    case 12:
        strBase = QStringLiteral("FAX");
        break;
    default:
        break;
    }
    // Only the ARQ and FEC codes add a suffix: prompt 1 with mode 3 gives "Dovrix-ARQ", prompt 2
    // with mode 4 in the Velmar layout "Sitor-FEC", prompt 4 with mode 6 just "RTTY".
    if (bytModeCode == 2 || bytModeCode == 3) {
        strBase += QStringLiteral("-ARQ");
    } else if (bytModeCode == 4 || bytModeCode == 5) {
        strBase += QStringLiteral("-FEC");
    }
    return strBase.trimmed();
}
