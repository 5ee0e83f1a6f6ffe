/*
 * Maps settings to compile-time indices in kTable and gives access to its indexed families: the
 * per-view Echo and DOSconv flags and the color entries. The static_asserts check that each family
 * lies consecutively in the table, which lets familyMember reach a member by adding an offset to
 * its first index.
 */
#include "config/TSettingsSchema.h"

#include <QtGlobal>

namespace {

using settings_schema::kTable;
using settings_schema::SameName;

// Table indices of the first members, computed at compile time.
constexpr int kPrEcho0 = TBoolSetting(kKeyPrChannels, "Echo0").Index();
constexpr int kPrDosConv0 = TBoolSetting(kKeyPrChannels, "DOSconv0").Index();
constexpr int kColor0 = TIntSetting(kKeyColor, "colHfInpBack").Index();

// The families lie in the table one after the other.
constexpr bool isFamily(int intFirst, std::string_view strKey, const char* const* pNames,
                        int intCount) {
    // Compares key and name of each of intCount consecutive entries starting at intFirst.
    for (int n = 0; n < intCount; ++n) {
        if (!SameName(kTable[intFirst + n].strKey, strKey) ||
            !SameName(kTable[intFirst + n].strName, pNames[n])) {
            return false;
        }
    }
    return true;
}
constexpr const char* kEchoNames[] = {"Echo0", "Echo1", "Echo2", "Echo3", "Echo4", "Echo5",
                                      "Echo6", "Echo7", "Echo8", "Echo9", "Echo10"};
constexpr const char* kDosConvNames[] = {"DOSconv0", "DOSconv1", "DOSconv2", "DOSconv3",
                                         "DOSconv4", "DOSconv5", "DOSconv6", "DOSconv7",
                                         "DOSconv8", "DOSconv9", "DOSconv10"};
// The build fails if the family is not consecutive with these names.
static_assert(isFamily(kPrEcho0, kKeyPrChannels, kEchoNames, TSettingsSchema::kPrViewCount));
static_assert(isFamily(kPrDosConv0, kKeyPrChannels, kDosConvNames, TSettingsSchema::kPrViewCount));
// The colors are the last kColorCount entries, ending with "colMsgPrg".
static_assert(kColor0 + TSettingsSchema::kColorCount == settings_schema::kCount &&
              SameName(kTable[settings_schema::kCount - 1].strName, "colMsgPrg"));

// Q_ASSERT only checks in debug builds; otherwise the member is clamped, so with a count of 11,
// member 20 gives intFirst + 10 and -1 gives intFirst.
int familyMember(int intFirst, int intCount, int intMember) {
    Q_ASSERT(intMember >= 0 && intMember < intCount);
    return intFirst + qBound(0, intMember, intCount - 1);
}

} // namespace

// The UTF-8 arrays outlive the call, so the views passed to Find stay valid.
int TSettingsSchema::Find(const QString& strKey, const QString& strName) {
    const QByteArray bytKey = strKey.toUtf8();
    const QByteArray bytName = strName.toUtf8();
    return settings_schema::Find(
        std::string_view(bytKey.constData(), std::size_t(bytKey.size())),
        std::string_view(bytName.constData(), std::size_t(bytName.size())));
}

// The clamped index always lies within the family checked above.
TBoolSetting TSettingsSchema::PrEcho(int intView) {
    return *TBoolSetting::FromIndex(familyMember(kPrEcho0, kPrViewCount, intView));
}

TBoolSetting TSettingsSchema::PrDosConv(int intView) {
    return *TBoolSetting::FromIndex(familyMember(kPrDosConv0, kPrViewCount, intView));
}

TIntSetting TSettingsSchema::ColorAt(int intIndex) {
    return *TIntSetting::FromIndex(familyMember(kColor0, kColorCount, intIndex));
}
