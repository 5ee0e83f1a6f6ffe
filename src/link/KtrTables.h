#pragma once
// The controller's code tables: models, prompt levels, link states and modes, and the names the
// program shows for them.

#include <QString>

#include <cstdint>

struct TKtrState;

inline constexpr int kModelCount = 12;  // codes 0..11
inline constexpr int kPromptCount = 13; // codes 0..12
inline constexpr std::uint8_t kModelAmber = 11;
inline constexpr std::uint8_t kPromptCmd = 1;
inline constexpr std::uint8_t kPromptPacket = 10;

// Model name for a code ("KTR-Ember"); code 0 gives the text for "unknown".
QString ModelName(std::uint8_t bytModel);
// The same with the text for "unknown" given (the catalogue's current lblWordUnknown).
QString ModelName(std::uint8_t bytModel, const QString& strUnknown);
// Model code for a "#0:" letter (case-insensitive); -1 when the letter is not in the table.
int ModelFromLetter(QChar chrLetter);
// Model code whose banner begins the line ("KTR-Ember " ...); 0 when none.
std::uint8_t ModelFromBanner(const QByteArray& strLine);
// KTR-Birch, KTR-Ember, KTR-Fjord, KTR-Heron, KTR-Iris, KTR-Kite, KTR-Jade, KTR-Garnet.
bool IsTrxModel(std::uint8_t bytModel);
// KTR-Birch and KTR-Ember have two packet-radio ports.
bool HasTwoPrPorts(std::uint8_t bytModel);

// Prompt name shown in the main window ("CMD", "AMTOR"/"SITOR", ...); empty for 0.
QString PromptName(std::uint8_t bytPrompt, bool bolVelmar);
// Command that enters a prompt level ("DV", "A", "MON", ...); empty for 0.
QString PromptEnterCommand(std::uint8_t bytPrompt);
// Prompt code from a prompt byte: the last mask of the table whose bits are all set.
std::uint8_t PromptFromByte(std::uint8_t bytPromptByte);
// The byte the controller sends for a prompt level (the inverse of PromptFromByte).
std::uint8_t PromptByte(std::uint8_t bytPrompt);

// Link state 0..7 from a status byte (bits 0-2) and its name ("ERROR" ... "STBY").
std::uint8_t LinkState(std::uint8_t bytStatus);
QString LinkStateName(std::uint8_t bytStatus);
inline constexpr std::uint8_t kLinkTraffic = 2;
inline constexpr std::uint8_t kLinkStby = 7;
// Mode code 1..8 from a status byte (bits 4-6 plus one) and its name.
std::uint8_t ModeCode(std::uint8_t bytStatus);
QString ModeName(std::uint8_t bytModeCode, bool bolVelmar);
// TX when bits 7 and 3 are both set.
bool IsTx(std::uint8_t bytStatus);
inline QString TxRxName(bool bolTx) {
    return bolTx ? QStringLiteral("TX") : QStringLiteral("RX");
}

// Operating-mode text for the log and macros ("Dovrix-ARQ", "RTTY", "Packet Radio", ...).
QString OperatingModeText(std::uint8_t bytPrompt, std::uint8_t bytModeCode, bool bolVelmar);
