#pragma once
// The current value of every program setting, as the setup dialog holds it: filled from the
// settings store at start, edited by the dialog, written back on OK and at program end. The
// other parts of the program read their settings here. Windows apply the values when told so by
// the signals (a key has been loaded, a value has changed, the colours are to be applied).

#include "config/TSettingsSchema.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

class TSettingsStore;
class TProtectedStore;

class TSetupModel : public QObject {
    Q_OBJECT
public:
    enum class TSaveError {
        None,
        File,      // the settings file could not be written
        Protection // a protected value could not be protected (its old form was kept)
    };

    // Both stores must outlive the model. All values start at their defaults.
    TSetupModel(TSettingsStore& store, TProtectedStore& protectedStore, QObject* pParent = nullptr);

    // Default of "CrdDir": the program's map folder, with a trailing "/".
    void SetDefaultMapFolder(const QString& strFolder);

    // Typed access. A setting without a value reads as its default; one whose absence means
    // "none" (no default) reads as empty text, -1 or false: ask HasValue first.
    QString Text(TTextSetting setting) const;
    int Int(TIntSetting setting) const;
    bool Bool(TBoolSetting setting) const;
    // A ranged integer is taken into its range as when it is read from the store; an index
    // whose absence means "none" becomes none when negative.
    void SetText(TTextSetting setting, const QString& strValue);
    void SetInt(TIntSetting setting, int intValue);
    void SetBool(TBoolSetting setting, bool bolValue);
    template <TSettingType T> bool HasValue(TSetting<T> setting) const {
        return HasValueAt(setting.Index());
    }
    template <TSettingType T> void ClearValue(TSetting<T> setting) {
        ClearValueAt(setting.Index());
    }

    // Access by schema index (TSettingsSchema), for a dialog that lists every value.
    bool HasValueAt(int intIndex) const;
    // QString, int or bool; invalid when the setting has no value.
    QVariant ValueAt(int intIndex) const;
    // Converted to the setting's type; a value that does not convert is ignored.
    void SetValueAt(int intIndex, const QVariant& varValue);
    void ClearValueAt(int intIndex);
    // The default of a setting (invalid when it has none).
    QVariant DefaultAt(int intIndex) const;

    // Reads every key but "Color" from the store (the file is read again first).
    void LoadSettings();
    // Reads "Color"; then ColorsChanged.
    void LoadColors();
    // Writes the tree: with bolWithSetup (the dialog closed with OK) every key but "Color",
    // otherwise (program end) all but "Programm\Setup" and "Programm\TRX". A tree older than
    // this program's layout is discarded first, and then every value held is written.
    bool SaveSettings(bool bolWithSetup);
    // Replaces the key "Color" by the 29 colours held; then ColorsChanged.
    bool SaveColors();
    // Deletes the key "Color" and loads the default colours.
    bool ResetColors();
    TSaveError LastSaveError() const { return m_errLastSave; }

    // The own position from "Lati" and "Long", in degrees (north and east positive); 0 when the
    // texts cannot be read.
    double extMyQthB() const { return m_extMyQthB; }
    double extMyQthL() const { return m_extMyQthL; }
    bool MyQthValid() const { return m_bolMyQthValid; }
    // Distance (km) and bearing (degrees) from the own position to the point; false, 0 and -1
    // when they cannot be computed (for example the same point).
    bool GetQrbTo(double extB, double extL, double& extQrb, double& extDir) const;
    // The dialog's position texts as one coordinate line: "52°30.00 N" and "013°20.00 E" give
    // "52:30.00N/013:20.00E".
    static QString OwnPositionText(const QString& strLati, const QString& strLong);

    // True when a DX-cluster spot on extQrg (kHz) passes the band filter "DXBF*".
    bool QrgInDxBandFilter(double extQrg) const;

    // The display units chosen in "Programm\Aprs" (see DisplayUnits).
    int GetWindSpeedMphInUnit(double extMph) const;
    QString GetWindSpeedUnitAsStr() const;
    int GetSpeedMpInUnit(double extMph) const;
    int GetSpeedKntInUnit(double extKnots) const;
    QString GetSpeedUnitAsStr() const;
    int GetRainHundredInchInUnit(double extHundredInch) const;
    QString GetRainUnitAsStr() const;
    int GetTempFInUnit(double extFahrenheit) const;
    QString GetTempUnitAsStr() const;
    int GetHeightUnitInFeet(double extHeight) const;
    int GetHeightFtInUnit(double extFeet) const;
    QString GetHeightUnitAsStr() const;

    // -1, 0 or 1 as layout version strA is older, the same or newer than strB, comparing the
    // numbers between the points ("10.0" is newer than "4.0"). A missing or unreadable version
    // is older than any other.
    static int CompareVersions(const QString& strA, const QString& strB);

signals:
    // A value was set or loaded with a different value (or presence) than before.
    void ValueChanged(int intIndex);
    // All values of a key were read by LoadSettings or LoadColors (strKey as kKey...).
    void KeyLoaded(const QString& strKey);
    // LoadSettings has read every key: the program layout "PrgLay" is to be applied.
    void SettingsLoaded();
    // The colours are to be applied to the views.
    void ColorsChanged();
    // The stored tree was older than this program's layout and was replaced: the window shows
    // the message "Setup Version wurde aktuallisiert!".
    void SetupVersionUpdated();

private:
    struct TValueRec {
        bool bolSet = false;
        int intValue = 0;
        QString strValue;
        bool operator==(const TValueRec&) const = default;
    };

    TValueRec DefaultValue(int intIndex) const;
    TValueRec Normalized(int intIndex, int intValue) const;
    void Assign(int intIndex, const TValueRec& recValue);
    void LoadKey(const char* strKey);
    TValueRec ReadFromStore(int intIndex) const;
    void SaveKey(const char* strKey);
    void SaveValue(int intIndex);
    int StateIndex(int intIndex) const;
    void UpdateOwnPosition();

    TSettingsStore& m_store;
    TProtectedStore& m_protectedStore;
    std::vector<TValueRec> m_vecValues;
    QString m_strDefaultMapFolder;
    double m_extMyQthB = 0.0;
    double m_extMyQthL = 0.0;
    bool m_bolMyQthValid = false;
    TSaveError m_errLastSave = TSaveError::None;
    bool m_bolVersionMessagePending = false;
    // Stored forms of protected values kept while a save cannot protect them.
    std::vector<std::pair<int, QString>> m_vecKeptProtected;
};
