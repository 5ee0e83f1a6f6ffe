/*
 * Holds one value record per settings-schema index and moves those values between memory and the
 * settings store. Every change, whether from the dialog, the typed setters or loading, goes
 * through Assign. Assign drops unchanged values, recomputes the own position when "Lati" or "Long"
 * changes, and emits ValueChanged. Loading reads whole keys in kLoadOrder; each value passes
 * presence rules, decryption of protected integers and range normalisation, and falls back to its
 * default. Saving first snapshots the stored protected forms, may replace an outdated tree, writes
 * the keys in kSaveOrder and ends with one Sync, whose outcome and any protection failure are kept
 * in m_errLastSave.
 */
#include "config/TSetupModel.h"

#include "config/ConfigLog.h"
#include "config/DisplayUnits.h"
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "support/GeoCalc.h"

#include <QStringList>

namespace {

using settings_schema::SameName;

// The order in which LoadSettings reads the keys and SaveSettings writes them.
constexpr const char* kLoadOrder[] = {
    kKeyRoot,  kKeySetup,  kKeyTrx,   kKeyPrChannels, kKeyHfChannel, kKeyAudio,  kKeyCBook,
    kKeyLBook, kKeyButton, kKeyMenue, kKeyPosition,   kKeyHistory,   kKeyAutoCq, kKeyAprs};
// Has no root key: SaveSettings writes "SetVer" and "PrgVer" itself. "Color" is in neither list
// and is handled by the colour methods.
constexpr const char* kSaveOrder[] = {
    kKeySetup,  kKeyTrx,   kKeyPrChannels, kKeyHfChannel, kKeyAudio,    kKeyCBook,  kKeyLBook,
    kKeyButton, kKeyMenue, kKeyAutoCq,     kKeyAprs,      kKeyPosition, kKeyHistory};

// Layout version of the stored tree; SaveSettings compares it with kSetupVersion and rewrites it
// when the tree is replaced.
const TTextSetting kSetVer{kKeyRoot, "SetVer"};
const TTextSetting kPrgVer{kKeyRoot, "PrgVer"};
// Assign recomputes the own position whenever either of these two values changes.
const TTextSetting kLati{kKeyAprs, "Lati"};
const TTextSetting kLong{kKeyAprs, "Long"};

// DX-cluster band filter: a spot passes a checked band when low < f < high.
struct TBandRec {
    // The dialog check box; an unset value counts as unchecked, because Bool reads unset as false.
    TBoolSetting setBox;
    double extLow;
    // 0 means no upper edge, as for "DXBF10Plus": 35000 passes because only 35000 > 30000 is
    // tested.
    double extHigh;
};
// Edges are in kHz and exclusive: 14200 passes "DXBF20", but 14000 and 14350 do not.
const TBandRec kDxBands[] = {
    {{kKeySetup, "DXBF160"}, 1800, 2000},  {{kKeySetup, "DXBF80"}, 3500, 3800},
    {{kKeySetup, "DXBF40"}, 7000, 7100},   {{kKeySetup, "DXBF30"}, 10100, 10150},
    {{kKeySetup, "DXBF20"}, 14000, 14350}, {{kKeySetup, "DXBF17"}, 18068, 18168},
    {{kKeySetup, "DXBF15"}, 21000, 21450}, {{kKeySetup, "DXBF12"}, 24890, 24990},
    {{kKeySetup, "DXBF10"}, 28000, 29700}, {{kKeySetup, "DXBF10Plus"}, 30000, 0},
};

// One version part without leading zeros, compared by length and then by digits.
int compareNumberTexts(QString strA, QString strB) {
    // At least one character is kept, so "000" becomes "0" and still compares equal to "0".
    while (strA.size() > 1 && strA.startsWith(QLatin1Char('0'))) {
        strA.remove(0, 1);
    }
    while (strB.size() > 1 && strB.startsWith(QLatin1Char('0'))) {
        strB.remove(0, 1);
    }
    // Without leading zeros, the longer digit run is the larger number ("10" against "4" gives 1).
    // No integer conversion is made, so parts of any length compare without overflow.
    if (strA.size() != strB.size()) {
        return strA.size() < strB.size() ? -1 : 1;
    }
    // For equal lengths, comparing character by character matches numeric order because only
    // digits remain.
    const int intCompare = strA.compare(strB);
    return intCompare < 0 ? -1 : (intCompare > 0 ? 1 : 0);
}

// The parts of a version "4.0.1"; empty when it is not digits separated by points.
QStringList versionParts(const QString& strVersion) {
    // "" splits into one empty part and so gives an empty list, like "4..1" or "4.0a";
    // CompareVersions treats that as unreadable.
    const QStringList strlParts = strVersion.trimmed().split(QLatin1Char('.'));
    for (const QString& strPart : strlParts) {
        if (strPart.isEmpty()) {
            return {};
        }
        for (const QChar chr : strPart) {
            if (chr < QLatin1Char('0') || chr > QLatin1Char('9')) {
                return {};
            }
        }
    }
    return strlParts;
}

} // namespace

// Values are filled directly rather than through Assign, so no ValueChanged is emitted during
// construction. The vector then holds an entry for every schema index.
TSetupModel::TSetupModel(TSettingsStore& store, TProtectedStore& protectedStore, QObject* pParent)
    : QObject(pParent), m_store(store), m_protectedStore(protectedStore) {
    m_vecValues.reserve(std::size_t(TSettingsSchema::Count()));
    for (int n = 0; n < TSettingsSchema::Count(); ++n) {
        m_vecValues.push_back(DefaultValue(n));
    }
    // The position starts from whatever defaults "Lati" and "Long" have; Assign is not called
    // here.
    UpdateOwnPosition();
}

void TSetupModel::SetDefaultMapFolder(const QString& strFolder) {
    const int intIndex = TTextSetting(kKeyAprs, "CrdDir").Index();
    // Must be computed before the folder changes, because DefaultValue reads
    // m_strDefaultMapFolder. Only a value still equal to the old default follows the new folder; a
    // value the user chose stays.
    const bool bolWasDefault = m_vecValues[std::size_t(intIndex)] == DefaultValue(intIndex);
    m_strDefaultMapFolder = strFolder;
    if (bolWasDefault) {
        Assign(intIndex, DefaultValue(intIndex));
    }
}

// A setting without a default yields an unset record, which means "none". bolProgramDefault text
// takes the folder given to SetDefaultMapFolder, which is empty until that call.
TSetupModel::TValueRec TSetupModel::DefaultValue(int intIndex) const {
    const TSettingInfo& recInfo = TSettingsSchema::Info(intIndex);
    TValueRec recValue;
    if (!recInfo.bolHasDefault) {
        return recValue;
    }
    recValue.bolSet = true;
    if (recInfo.typType == TSettingType::Text) {
        recValue.strValue = recInfo.bolProgramDefault ? m_strDefaultMapFolder
                                                      : QString::fromUtf8(recInfo.strDefault);
    } else {
        recValue.intValue = recInfo.intDefault;
    }
    return recValue;
}

// Starts from a set record, so rule None and any in-range value pass unchanged. With Clamp and
// range 1..10, 15 becomes 10 and -3 becomes 1. DefaultOutside may give an unset record when there
// is no default. AbsentOutside always gives unset, so a negative index becomes "none".
TSetupModel::TValueRec TSetupModel::Normalized(int intIndex, int intValue) const {
    const TSettingInfo& recInfo = TSettingsSchema::Info(intIndex);
    TValueRec recValue;
    recValue.bolSet = true;
    recValue.intValue = intValue;
    const bool bolInRange = intValue >= recInfo.intMin && intValue <= recInfo.intMax;
    switch (recInfo.rulRange) {
    case TRangeRule::None:
        break;
    case TRangeRule::Clamp:
        // The default is taken even where it lies outside the range ("Civ" 0: not set).
        if (!bolInRange && !(recInfo.bolHasDefault && intValue == recInfo.intDefault)) {
            recValue.intValue = intValue < recInfo.intMin ? recInfo.intMin : recInfo.intMax;
        }
        break;
    case TRangeRule::DefaultOutside:
        if (!bolInRange) {
            recValue = DefaultValue(intIndex);
        }
        break;
    case TRangeRule::AbsentOutside:
        if (!bolInRange) {
            recValue = TValueRec();
        }
        break;
    }
    return recValue;
}

// The only place values change. The equality test covers presence, number and text, so rewriting
// an equal value emits nothing.
void TSetupModel::Assign(int intIndex, const TValueRec& recValue) {
    TValueRec& recCurrent = m_vecValues[std::size_t(intIndex)];
    if (recCurrent == recValue) {
        return;
    }
    recCurrent = recValue;
    // The position is updated before the signal, so slots see the new extMyQthB and extMyQthL.
    if (intIndex == kLati.Index() || intIndex == kLong.Index()) {
        UpdateOwnPosition();
    }
    emit ValueChanged(intIndex);
}

// No bounds check here or in Int and Bool; an unset text reads as empty.
QString TSetupModel::Text(TTextSetting setting) const {
    return m_vecValues[std::size_t(setting.Index())].strValue;
}

int TSetupModel::Int(TIntSetting setting) const {
    const TValueRec& recValue = m_vecValues[std::size_t(setting.Index())];
    // An unset integer reads as -1, so -1 cannot be told apart from a stored -1 without HasValue.
    return recValue.bolSet ? recValue.intValue : -1;
}

bool TSetupModel::Bool(TBoolSetting setting) const {
    const TValueRec& recValue = m_vecValues[std::size_t(setting.Index())];
    return recValue.bolSet && recValue.intValue != 0;
}

void TSetupModel::SetText(TTextSetting setting, const QString& strValue) {
    // Text is taken as given, with no range rule.
    Assign(setting.Index(), TValueRec{true, 0, strValue});
}

void TSetupModel::SetInt(TIntSetting setting, int intValue) {
    Assign(setting.Index(), Normalized(setting.Index(), intValue));
}

void TSetupModel::SetBool(TBoolSetting setting, bool bolValue) {
    Assign(setting.Index(), TValueRec{true, bolValue ? 1 : 0, QString()});
}

// The only bounds-checked reader: an index outside the schema reports no value.
bool TSetupModel::HasValueAt(int intIndex) const {
    return intIndex >= 0 && intIndex < TSettingsSchema::Count() &&
           m_vecValues[std::size_t(intIndex)].bolSet;
}

QVariant TSetupModel::ValueAt(int intIndex) const {
    if (!HasValueAt(intIndex)) {
        return QVariant();
    }
    const TValueRec& recValue = m_vecValues[std::size_t(intIndex)];
    switch (TSettingsSchema::Info(intIndex).typType) {
    case TSettingType::Text:
        return recValue.strValue;
    case TSettingType::Int:
        return recValue.intValue;
    case TSettingType::Bool:
        return recValue.intValue != 0;
    }
    // Reached only for a type value outside the three cases.
    return QVariant();
}

QVariant TSetupModel::DefaultAt(int intIndex) const {
    if (intIndex < 0 || intIndex >= TSettingsSchema::Count()) {
        return QVariant();
    }
    const TValueRec recDefault = DefaultValue(intIndex);
    if (!recDefault.bolSet) {
        return QVariant();
    }
    switch (TSettingsSchema::Info(intIndex).typType) {
    case TSettingType::Text:
        return recDefault.strValue;
    case TSettingType::Int:
        return recDefault.intValue;
    case TSettingType::Bool:
        return recDefault.intValue != 0;
    }
    return QVariant();
}

void TSetupModel::SetValueAt(int intIndex, const QVariant& varValue) {
    // An invalid QVariant is ignored rather than clearing the value; ClearValueAt does that.
    if (intIndex < 0 || intIndex >= TSettingsSchema::Count() || !varValue.isValid()) {
        return;
    }
    switch (TSettingsSchema::Info(intIndex).typType) {
    case TSettingType::Text:
        if (varValue.canConvert<QString>()) {
            Assign(intIndex, TValueRec{true, 0, varValue.toString()});
        }
        break;
    case TSettingType::Int: {
        bool bolOk = false;
        // A text such as "abc" fails toInt and leaves the value as it was; a number passes the
        // same range rules as SetInt.
        const int intValue = varValue.toInt(&bolOk);
        if (bolOk) {
            Assign(intIndex, Normalized(intIndex, intValue));
        }
        break;
    }
    case TSettingType::Bool:
        // Any variant is converted by toBool, so a non-empty text other than "false" or "0"
        // becomes true.
        Assign(intIndex, TValueRec{true, varValue.toBool() ? 1 : 0, QString()});
        break;
    }
}

void TSetupModel::ClearValueAt(int intIndex) {
    if (intIndex >= 0 && intIndex < TSettingsSchema::Count()) {
        // Restores the default, which for a setting without one is the unset state.
        Assign(intIndex, DefaultValue(intIndex));
    }
}

// The state setting shares the value's key and is found under strStateName; -1 when there is none.
// Callers use the result as an index, so a WhenStateNormal setting needs a state name that Find
// resolves.
int TSetupModel::StateIndex(int intIndex) const {
    const TSettingInfo& recInfo = TSettingsSchema::Info(intIndex);
    return recInfo.strStateName ? TSettingsSchema::Find(QString::fromLatin1(recInfo.strKey),
                                                        QString::fromLatin1(recInfo.strStateName))
                                : -1;
}

// Missing, unreadable or undecryptable values end at the default. Integers pass through
// Normalized.
TSetupModel::TValueRec TSetupModel::ReadFromStore(int intIndex) const {
    const TSettingInfo& recInfo = TSettingsSchema::Info(intIndex);
    const QString strKey = QString::fromLatin1(recInfo.strKey);
    const QString strName = QString::fromLatin1(recInfo.strName);
    // Reads the state as already held in memory, so within LoadKey the state must come before the
    // value in schema order to be current.
    if (recInfo.rulPresence == TPresenceRule::WhenStateNormal) {
        const TValueRec& recState = m_vecValues[std::size_t(StateIndex(intIndex))];
        if (recState.bolSet && recState.intValue != 0) {
            return TValueRec();
        }
    } else if (recInfo.rulPresence == TPresenceRule::WhenStateStored &&
               !m_store.Contains(strKey, QString::fromLatin1(recInfo.strStateName))) {
        return TValueRec();
    }
    switch (recInfo.typType) {
    case TSettingType::Text:
        if (const std::optional<QString> optText = m_store.ReadText(strKey, strName)) {
            return TValueRec{true, 0, *optText};
        }
        break;
    case TSettingType::Bool:
        if (const std::optional<bool> optBool = m_store.ReadBool(strKey, strName)) {
            return TValueRec{true, *optBool ? 1 : 0, QString()};
        }
        break;
    case TSettingType::Int: {
        std::optional<qint32> optInt;
        const std::optional<QString> optText = m_store.ReadText(strKey, strName);
        // Only a sealed text is decrypted; a plain number is read directly below. A sealed text
        // that fails to decrypt or to parse falls through to the default.
        if (recInfo.bolProtected && optText && TProtectedStore::IsProtectedText(*optText)) {
            if (const std::optional<QString> optPlain = m_protectedStore.UnprotectText(*optText)) {
                bool bolOk = false;
                const int intValue = optPlain->toInt(&bolOk);
                if (bolOk) {
                    optInt = intValue;
                }
            }
        } else {
            // For a protected value this is the plain form of older trees.
            optInt = m_store.ReadInt(strKey, strName);
        }
        if (optInt) {
            return Normalized(intIndex, *optInt);
        }
        break;
    }
    }
    return DefaultValue(intIndex);
}

void TSetupModel::LoadKey(const char* strKey) {
    for (int n = 0; n < TSettingsSchema::Count(); ++n) {
        const TSettingInfo& recInfo = TSettingsSchema::Info(n);
        // WriteOnly settings are never read and keep their value in memory.
        if (SameName(recInfo.strKey, strKey) && recInfo.rulPresence != TPresenceRule::WriteOnly) {
            Assign(n, ReadFromStore(n));
        }
    }
    // Emitted after every value of the key is assigned, so a slot sees the whole key.
    emit KeyLoaded(QString::fromLatin1(strKey));
}

void TSetupModel::LoadSettings() {
    // Without Reload, edits made to the file since the last read would be missed.
    m_store.Reload();
    for (const char* strKey : kLoadOrder) {
        LoadKey(strKey);
    }
    emit SettingsLoaded();
}

void TSetupModel::LoadColors() {
    // Reads from the store as it is held, without a Reload.
    LoadKey(kKeyColor);
    emit ColorsChanged();
}

void TSetupModel::SaveValue(int intIndex) {
    const TSettingInfo& recInfo = TSettingsSchema::Info(intIndex);
    const QString strKey = QString::fromLatin1(recInfo.strKey);
    const QString strName = QString::fromLatin1(recInfo.strName);
    const TValueRec& recValue = m_vecValues[std::size_t(intIndex)];
    // The stored value is left untouched while its state is nonzero, matching ReadFromStore, which
    // ignores it then.
    if (recInfo.rulPresence == TPresenceRule::WhenStateNormal) {
        const TValueRec& recState = m_vecValues[std::size_t(StateIndex(intIndex))];
        if (recState.bolSet && recState.intValue != 0) {
            return;
        }
    }
    if (!recValue.bolSet) {
        // "None selected" must not leave the former selection in the store; a geometry the
        // window did not report keeps its stored value.
        if (recInfo.rulPresence == TPresenceRule::Always) {
            m_store.DeleteValue(strKey, strName);
        }
        return;
    }
    switch (recInfo.typType) {
    case TSettingType::Text:
        m_store.WriteText(strKey, strName, recValue.strValue);
        break;
    case TSettingType::Bool:
        m_store.WriteBool(strKey, strName, recValue.intValue != 0);
        break;
    case TSettingType::Int:
        // An unprotected integer is written as a number; a protected one is written as the sealed
        // text that ReadFromStore recognises.
        if (!recInfo.bolProtected) {
            m_store.WriteInt(strKey, strName, recValue.intValue);
        } else if (const std::optional<QString> optSealed =
                       m_protectedStore.ProtectText(QString::number(recValue.intValue))) {
            m_store.WriteText(strKey, strName, *optSealed);
        } else {
            // Without a usable key the stored form stays as it was, so that nothing is lost.
            m_errLastSave = TSaveError::Protection;
            qCWarning(lcConfig) << "protected value not saved:" << strName;
            // The snapshot was taken before a possible DeleteKey of the root, so the old sealed
            // form survives even a replaced tree.
            for (const auto& [intKept, strKept] : m_vecKeptProtected) {
                if (intKept == intIndex) {
                    m_store.WriteText(strKey, strName, strKept);
                }
            }
        }
        break;
    }
}

void TSetupModel::SaveKey(const char* strKey) {
    for (int n = 0; n < TSettingsSchema::Count(); ++n) {
        if (SameName(TSettingsSchema::Info(n).strKey, strKey)) {
            SaveValue(n);
        }
    }
}

// Returns true only when the Sync succeeds and no protected value failed.
bool TSetupModel::SaveSettings(bool bolWithSetup) {
    m_errLastSave = TSaveError::None;
    m_vecKeptProtected.clear();
    // Must happen before the discard below deletes the tree; SaveValue falls back on these forms.
    for (int n = 0; n < TSettingsSchema::Count(); ++n) {
        const TSettingInfo& recInfo = TSettingsSchema::Info(n);
        if (recInfo.bolProtected) {
            if (const std::optional<QString> optStored = m_store.ReadText(
                    QString::fromLatin1(recInfo.strKey), QString::fromLatin1(recInfo.strName))) {
                m_vecKeptProtected.emplace_back(n, *optStored);
            }
        }
    }

    const QString strStoredVersion =
        m_store.ReadText(QString::fromLatin1(kKeyRoot), QStringLiteral("SetVer"))
            .value_or(QString());
    // A missing or unreadable "SetVer" compares as older, so the tree is discarded. "3.9" against
    // "4.0" also gives -1.
    const bool bolDiscard =
        CompareVersions(strStoredVersion, QString::fromLatin1(kSetupVersion)) < 0;
    if (bolDiscard) {
        // An older (or unversioned) tree is replaced as a whole; everything held in memory,
        // the setup and the colours included, is written into the new one.
        m_store.DeleteKey(QString::fromLatin1(kKeyRoot));
        m_store.WriteText(QString::fromLatin1(kKeyRoot), QStringLiteral("SetVer"),
                          QString::fromLatin1(kSetupVersion));
        Assign(kSetVer.Index(), TValueRec{true, 0, QString::fromLatin1(kSetupVersion)});
        // Stays pending until a save whose Sync succeeds, so a failed write shows the message on a
        // later save.
        m_bolVersionMessagePending = true;
    }
    m_store.WriteText(QString::fromLatin1(kKeyRoot), QStringLiteral("PrgVer"),
                      QString::fromLatin1(kProgramVersion));
    Assign(kPrgVer.Index(), TValueRec{true, 0, QString::fromLatin1(kProgramVersion)});

    for (const char* strKey : kSaveOrder) {
        // Setup and TRX are written only when the dialog closed with OK, or when the tree was
        // wiped and would otherwise lose them.
        const bool bolSetupKey = SameName(strKey, kKeySetup) || SameName(strKey, kKeyTrx);
        if (!bolSetupKey || bolWithSetup || bolDiscard) {
            SaveKey(strKey);
        }
    }
    if (bolDiscard) {
        // The colours live under the deleted root but are not in kSaveOrder, so they are written
        // here.
        SaveKey(kKeyColor);
    }
    m_vecKeptProtected.clear();

    if (!m_store.Sync()) {
        m_errLastSave = TSaveError::File;
        return false;
    }
    if (m_bolVersionMessagePending) {
        m_bolVersionMessagePending = false;
        emit SetupVersionUpdated();
    }
    return m_errLastSave == TSaveError::None;
}

bool TSetupModel::SaveColors() {
    m_errLastSave = TSaveError::None;
    // Deleting first removes stored entries that SaveKey would not overwrite, such as unset ones.
    m_store.DeleteKey(QString::fromLatin1(kKeyColor));
    SaveKey(kKeyColor);
    const bool bolWritten = m_store.Sync();
    if (!bolWritten) {
        m_errLastSave = TSaveError::File;
    }
    // Emitted even when Sync fails.
    emit ColorsChanged();
    return bolWritten;
}

bool TSetupModel::ResetColors() {
    m_errLastSave = TSaveError::None;
    m_store.DeleteKey(QString::fromLatin1(kKeyColor));
    const bool bolWritten = m_store.Sync();
    if (!bolWritten) {
        m_errLastSave = TSaveError::File;
    }
    // The key is now absent, so every colour reads back as its default. LoadColors emits
    // ColorsChanged.
    LoadColors();
    return bolWritten;
}

int TSetupModel::CompareVersions(const QString& strA, const QString& strB) {
    const QStringList strlA = versionParts(strA);
    const QStringList strlB = versionParts(strB);
    if (strlA.isEmpty() || strlB.isEmpty()) {
        // Two unreadable versions are equal; one unreadable version is older than any readable
        // one.
        return strlA.isEmpty() == strlB.isEmpty() ? 0 : (strlA.isEmpty() ? -1 : 1);
    }
    for (qsizetype n = 0; n < qMax(strlA.size(), strlB.size()); ++n) {
        // Missing parts count as "0", so "4" equals "4.0.0".
        const int intCompare = compareNumberTexts(strlA.value(n, QStringLiteral("0")),
                                                  strlB.value(n, QStringLiteral("0")));
        if (intCompare != 0) {
            return intCompare;
        }
    }
    return 0;
}

// Examples: "52°30.00 N" gives "52:30.00N", and "013°20.00 E" gives "013:20.00E".
QString TSetupModel::OwnPositionText(const QString& strLati, const QString& strLong) {
    // Blanks stand for zeros; the "°" and the blank before the hemisphere go; an unknown
    // hemisphere letter becomes "N" or "E"; ":" follows the degrees.
    const auto convert = [](QString strText, qsizetype intDegrees, QChar chrFirst,
                            QChar chrSecond) {
        // This also turns the blank before the hemisphere into "0": "52°30.00 N" becomes
        // "52°30.000N".
        strText.replace(QLatin1Char(' '), QLatin1Char('0'));
        const qsizetype intDegree = strText.indexOf(QChar(0x00B0));
        if (intDegree >= 0) {
            strText.remove(intDegree, 1);
        }
        // The degree digits plus the five characters of "MM.mm": for latitude, index 7, where that
        // former blank now sits. Removing it turns "5230.000N" into "5230.00N".
        const qsizetype intBlank = intDegrees + 5;
        if (strText.size() > intBlank) {
            strText.remove(intBlank, 1);
        }
        // Any letter other than the two, such as "x", becomes "N" or "E". A text too short for
        // that position is left as it is.
        if (strText.size() > intBlank && strText.at(intBlank) != chrFirst &&
            strText.at(intBlank) != chrSecond) {
            strText[intBlank] = chrFirst;
        }
        // Uses >= so that a text of exactly the degree digits still gets its ":".
        if (strText.size() >= intDegrees) {
            strText.insert(intDegrees, QLatin1Char(':'));
        }
        return strText;
    };
    return convert(strLati, 2, QLatin1Char('N'), QLatin1Char('S')) + QLatin1Char('/') +
           convert(strLong, 3, QLatin1Char('E'), QLatin1Char('W'));
}

void TSetupModel::UpdateOwnPosition() {
    const TPlaceInfo recPlace = ParseDegMinPosition(OwnPositionText(Text(kLati), Text(kLong)));
    m_bolMyQthValid = recPlace.bolValid;
    // An unreadable position gives 0,0 with MyQthValid false, not the last valid one.
    m_extMyQthB = recPlace.bolValid ? recPlace.extLat : 0.0;
    m_extMyQthL = recPlace.bolValid ? recPlace.extLon : 0.0;
}

bool TSetupModel::GetQrbTo(double extB, double extL, double& extQrb, double& extDir) const {
    // Each coordinate text is built with the longitude first and the latitude second.
    const TQrbInfo recQrb = QrbBetween(FormatCoordinateText(m_extMyQthL, m_extMyQthB),
                                       FormatCoordinateText(extL, extB));
    extQrb = recQrb.bolValid ? recQrb.extKm : 0.0;
    extDir = recQrb.bolValid ? recQrb.extBearing : -1.0;
    return recQrb.bolValid;
}

// With no band checked, every spot passes; otherwise a spot must lie inside at least one checked
// band.
bool TSetupModel::QrgInDxBandFilter(double extQrg) const {
    bool bolAnyChecked = false;
    for (const TBandRec& recBand : kDxBands) {
        if (!Bool(recBand.setBox)) {
            continue;
        }
        bolAnyChecked = true;
        const bool bolAboveLow = extQrg > recBand.extLow;
        const bool bolBelowHigh = recBand.extHigh <= 0.0 || extQrg < recBand.extHigh;
        if (bolAboveLow && bolBelowHigh) {
            return true;
        }
    }
    return !bolAnyChecked;
}

int TSetupModel::GetWindSpeedMphInUnit(double extMph) const {
    // An unset unit reads as -1 and is passed on to DisplayUnits as it is.
    return DisplayUnits::GetWindSpeedMphInUnit(extMph, Int({kKeyAprs, "UnitWindSpeed"}));
}
QString TSetupModel::GetWindSpeedUnitAsStr() const {
    return DisplayUnits::GetWindSpeedUnitAsStr(Int({kKeyAprs, "UnitWindSpeed"}));
}
int TSetupModel::GetSpeedMpInUnit(double extMph) const {
    return DisplayUnits::GetSpeedMpInUnit(extMph, Int({kKeyAprs, "UnitSpeed"}));
}
int TSetupModel::GetSpeedKntInUnit(double extKnots) const {
    return DisplayUnits::GetSpeedKntInUnit(extKnots, Int({kKeyAprs, "UnitSpeed"}));
}
QString TSetupModel::GetSpeedUnitAsStr() const {
    return DisplayUnits::GetSpeedUnitAsStr(Int({kKeyAprs, "UnitSpeed"}));
}
int TSetupModel::GetRainHundredInchInUnit(double extHundredInch) const {
    return DisplayUnits::GetRainHundredInchInUnit(extHundredInch, Int({kKeyAprs, "UnitRain"}));
}
QString TSetupModel::GetRainUnitAsStr() const {
    return DisplayUnits::GetRainUnitAsStr(Int({kKeyAprs, "UnitRain"}));
}
int TSetupModel::GetTempFInUnit(double extFahrenheit) const {
    return DisplayUnits::GetTempFInUnit(extFahrenheit, Int({kKeyAprs, "UnitTemp"}));
}
QString TSetupModel::GetTempUnitAsStr() const {
    return DisplayUnits::GetTempUnitAsStr(Int({kKeyAprs, "UnitTemp"}));
}
int TSetupModel::GetHeightUnitInFeet(double extHeight) const {
    return DisplayUnits::GetHeightUnitInFeet(extHeight, Int({kKeyAprs, "UnitHeight"}));
}
int TSetupModel::GetHeightFtInUnit(double extFeet) const {
    return DisplayUnits::GetHeightFtInUnit(extFeet, Int({kKeyAprs, "UnitHeight"}));
}
QString TSetupModel::GetHeightUnitAsStr() const {
    return DisplayUnits::GetHeightUnitAsStr(Int({kKeyAprs, "UnitHeight"}));
}
