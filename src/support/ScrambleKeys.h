#pragma once
// Fixed constants of the scrambled file formats. Writer and reader must use the same values:
// a file can only be read with the keys it was made with. They protect nothing secret.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ScrambleKeys {

// Multiplier and modulus of the key setup's accumulator. P lies less than 255 * M below 2^31,
// so the key setup meets both the remainder and the 32-bit wrap-around.
inline constexpr std::int32_t cKeySetupMultiplier = 48271;
inline constexpr std::int32_t cKeySetupModulus = 2146435069;

// Language files: 136 Windows-1252 characters (accented letters as octal escapes), used as
// their bytes.
inline constexpr char cLanguageFileKey[] =
    "Zw\366lf M\366wen kreisen \374ber dem Leuchtturm; der Funker tippt "
    "\"QRV?\" & wartet, bis Se\361ora \307elik antwortet: 73 de \305sa, Bj\370rn + Zo\353 "
    "(#47)~R\351mi";
static_assert(sizeof(cLanguageFileKey) - 1 == 136);

// Channel files (wide form).
inline constexpr char16_t cChannelFileKey[] =
    u"Kanalliste/Zeitplan: Frequenzen hinter Gitterst\u00E4ben, 18.07.2003 -- Bitte nicht "
    u"ver\u00E4ndern!";

// DXCC prefix file (wide form).
inline constexpr char16_t cDxccFileKey[] =
    u"Pr\u00E4fixe aller L\u00E4nder {DXCC} :: Inseln, Riffe & Atolle / 339 Gebiete";

// Seed of the filler generator.
inline constexpr unsigned char cFillerSeed[16] = {0x5B, 0xE2, 0x17, 0x90, 0x3C, 0xA8, 0x71, 0x0D,
                                                  0xC4, 0x2F, 0x96, 0x4E, 0xB3, 0x68, 0x0A, 0xDD};

inline QByteArray LanguageFileKey() {
    return QByteArray(cLanguageFileKey, sizeof(cLanguageFileKey) - 1);
}
inline QString ChannelFileKey() {
    return QString::fromUtf16(cChannelFileKey);
}
inline QString DxccFileKey() {
    return QString::fromUtf16(cDxccFileKey);
}
inline QByteArray FillerSeed() {
    return QByteArray(reinterpret_cast<const char*>(cFillerSeed), sizeof(cFillerSeed));
}

} // namespace ScrambleKeys
