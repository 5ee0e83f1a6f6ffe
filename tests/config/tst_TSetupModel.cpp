/*
 * Tests TSetupModel against real INI and key files in a temporary folder, covering defaults,
 * schema lookup, range clamping, bad input, name case, the settings-tree version rule, passcode
 * protection, window geometry, position and distance math, the DX band filter, display units and
 * signals. Each test builds a TFixture, optionally writes raw INI text with WriteIni, and calls
 * LoadSettings and LoadColors before reading values. To check what survives a save, it calls
 * SaveSettings or SaveColors, then reads back through Restarted or through a TSettingsStore opened
 * on the same path.
 */
#include "config/DisplayUnits.h"
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A store, its key file and a model in a folder of their own.
struct TFixture {
    // Members are built in declaration order, so the folder must come first: strIni uses its path,
    // the store uses strIni, the protected store uses the store's key file path, and the model
    // refers to both stores.
    QTemporaryDir tmp;
    // The "Veska" subfolder does not exist yet; WriteIni creates it, and a save must create it
    // when no test wrote the file first.
    QString strIni = tmp.path() + "/Veska/Veska4.0.ini";
    TSettingsStore store{strIni};
    TProtectedStore protectedStore{store.KeyFilePath()};
    TSetupModel model{store, protectedStore};

    // Truncates rather than appends, so a test can replace the whole file between loads, as
    // passcodeIsProtected does. If QVERIFY fails here, it returns from this helper only; the
    // calling test goes on but is already marked failed.
    void WriteIni(const QByteArray& bytData) const {
        QDir().mkpath(QFileInfo(strIni).path());
        QFile file(strIni);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytData);
    }
    // An unreadable or absent file gives an empty array, so the callers' contains() checks fail
    // instead of crashing.
    QByteArray ReadIni() const {
        QFile file(strIni);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A second model reading the same files, as at the next program start.
    std::unique_ptr<TSetupModel> Restarted() {
        // A new store and protected store on the same paths, so the returned model reads what the
        // files hold and nothing from the first model's objects. Tests also read raw values
        // through m_pStore after this call.
        m_pStore = std::make_unique<TSettingsStore>(strIni);
        m_pProtected = std::make_unique<TProtectedStore>(m_pStore->KeyFilePath());
        auto pModel = std::make_unique<TSetupModel>(*m_pStore, *m_pProtected);
        // Loads settings and colours, the same two steps the tests run on the fixture's own model.
        pModel->LoadSettings();
        pModel->LoadColors();
        return pModel;
    }
    std::unique_ptr<TSettingsStore> m_pStore;
    std::unique_ptr<TProtectedStore> m_pProtected;
};

// Turns a schema key into the section form the test writes by hand, for example "Programm\\Setup"
// becomes "Programm/Setup".
QString iniGroup(const char* strKey) {
    return QString::fromLatin1(strKey).replace('\\', '/');
}

// A value different from the default and within the setting's range.
QVariant otherValue(int intIndex) {
    const TSettingInfo& recInfo = TSettingsSchema::Info(intIndex);
    switch (recInfo.typType) {
    case TSettingType::Text:
        return QString::fromUtf8("v%1, \"x\"; ä° @%2").arg(intIndex).arg(recInfo.strName);
    case TSettingType::Bool:
        return recInfo.intDefault == 0;
    case TSettingType::Int:
        break;
    }
    // This check runs before the range check, so every window state is saved as normal and its
    // geometry is both written and read back in everyValueRoundTrips.
    if (QByteArray(recInfo.strName).endsWith("State")) {
        return 0; // window geometry is kept only for normal windows
    }
    // Unranged ints move 7 away from the default, for example default 11 gives 18.
    if (recInfo.rulRange == TRangeRule::None) {
        return recInfo.intDefault + 7;
    }
    // For a ranged int, take the value just above the minimum unless that is the default. With min
    // 0 and default 1, intValue is 1, equals the default, and 0 is returned. With min 0 and
    // default 11, 1 is returned.
    const int intValue = recInfo.intMin + 1;
    return recInfo.bolHasDefault && intValue == recInfo.intDefault ? recInfo.intMin : intValue;
}

// Shared descriptors for the tests below. TcpValidNr is the value stored in protected form, and an
// absent TcpServer means no server is selected.
const TIntSetting kTcpValidNr{kKeyAprs, "TcpValidNr"};
const TIntSetting kTcpServer{kKeyAprs, "TcpServer"};
const TTextSetting kLati{kKeyAprs, "Lati"};
const TTextSetting kLong{kKeyAprs, "Long"};

} // namespace

// Each private slot is a QtTest case. A slot ending in _data supplies the rows that its namesake
// runs once each.
class TstSetupModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Redirects QStandardPaths to test locations for the whole run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // With no INI file, every schema entry must equal its default once both load steps have run.
    void emptyStoreGivesEveryDefault() {
        TFixture fix;
        // Must come before LoadSettings: the CrdDir default is taken from this folder, as checked
        // below.
        fix.model.SetDefaultMapFolder("/maps/APRS-Karten/");
        fix.model.LoadSettings();
        fix.model.LoadColors();
        // Covers every schema index, colours included, because LoadColors ran too.
        for (int n = 0; n < TSettingsSchema::Count(); ++n) {
            QCOMPARE(fix.model.ValueAt(n), fix.model.DefaultAt(n));
        }
        QCOMPARE(fix.model.Int({kKeySetup, "Baudrate"}), 11);
        QCOMPARE(fix.model.Text({kKeySetup, "COM-Device"}), QString());
        QCOMPARE(fix.model.Text({kKeySetup, "Qrt"}),
                 QString("73's and good luck %hiscall% de %mycall% sk sk sk%cr%"));
        QCOMPARE(fix.model.Text({kKeyLBook, "LBookDefault"}),
                 QString(R"("";".  .";":";":";"14095,000";"---";"599";"599";"N";"N";"10";)"
                         R"("10";"Noname";"NonameCity";"";"KEIN";"")"));
        QCOMPARE(fix.model.Text({kKeyAprs, "CrdDir"}), QString("/maps/APRS-Karten/"));
        QCOMPARE(fix.model.Text(kLati), QString::fromUtf8("00°00.00 N"));
        QCOMPARE(fix.model.Bool(TSettingsSchema::PrEcho(10)), true);
        QCOMPARE(fix.model.Bool({kKeyMenue, "ShowKtrMsg"}), true);
        QCOMPARE(fix.model.Bool({kKeyMenue, "ShowFix"}), false);
        QCOMPARE(fix.model.Int(TSettingsSchema::ColorAt(7)), 0xFFDACC);
        // The cast is needed because the literal exceeds int. The model holds this colour as a
        // negative int.
        QCOMPARE(fix.model.Int(TSettingsSchema::ColorAt(11)), int(0xFF00000Fu));
        QCOMPARE(fix.model.Int(TSettingsSchema::ColorAt(28)), 0xC08000);
        // Values whose absence has a meaning of its own stay absent.
        QVERIFY(!fix.model.HasValue(kTcpServer));
        // An absent TcpServer reads as -1, which noneSelectedIsSaved relies on.
        QCOMPARE(fix.model.Int(kTcpServer), -1);
        QVERIFY(!fix.model.HasValue(TIntSetting{kKeyButton, "ActualFixCard"}));
        QVERIFY(!fix.model.HasValue(TIntSetting{kKeyPosition, "frmMainTop"}));
        QVERIFY(!fix.model.HasValue(TIntSetting{kKeyPosition, "mimmemHfHeight"}));
        QVERIFY(!fix.model.HasValue(TTextSetting{kKeyRoot, "SetVer"}));
        // The default latitude "00°00.00 N" is a valid position, with B at 0.0.
        QVERIFY(fix.model.MyQthValid());
        QCOMPARE(fix.model.extMyQthB(), 0.0);
    }

    // Find accepts another case and "/" as the key separator, since "programm/SETUP" with
    // "baudrate" finds the Baudrate entry. An unknown name gives -1.
    void schemaLookup() {
        // Every key and name once: each entry is found at its own place.
        for (int n = 0; n < TSettingsSchema::Count(); ++n) {
            const TSettingInfo& recInfo = TSettingsSchema::Info(n);
            QCOMPARE(TSettingsSchema::Find(recInfo.strKey, recInfo.strName), n);
        }
        QCOMPARE(TSettingsSchema::Find("programm/SETUP", "baudrate"),
                 TIntSetting(kKeySetup, "Baudrate").Index());
        QCOMPARE(TSettingsSchema::Find("Programm\\Setup", "NoSuchValue"), -1);
        QCOMPARE(TSettingsSchema::ColorAt(0).Info().strName, "colHfInpBack");
        QCOMPARE(TSettingsSchema::PrDosConv(10).Info().strName, "DOSconv10");
        // FromIndex checks the entry's type: the index of the bool "Term4" yields no int setting,
        // but it does yield a bool setting.
        QVERIFY(!TIntSetting::FromIndex(TBoolSetting(kKeySetup, "Term4").Index()));
        QVERIFY(TBoolSetting::FromIndex(TBoolSetting(kKeySetup, "Term4").Index()));
    }

    // Sets every entry to a non-default value, saves with true (as after OK in the setup dialog),
    // and checks that a restarted model reads each one back.
    void everyValueRoundTrips() {
        TFixture fix;
        for (int n = 0; n < TSettingsSchema::Count(); ++n) {
            // Entries with an empty key belong to the root section, where the save writes the
            // version lines itself (see layoutVersionRules), so they keep their defaults.
            if (TSettingsSchema::Info(n).strKey[0] != '\0') {
                fix.model.SetValueAt(n, otherValue(n));
            }
        }
        QVERIFY(fix.model.SaveSettings(true));
        QVERIFY(fix.model.SaveColors());
        const std::unique_ptr<TSetupModel> pLoaded = fix.Restarted();
        for (int n = 0; n < TSettingsSchema::Count(); ++n) {
            const TSettingInfo& recInfo = TSettingsSchema::Info(n);
            // A write-only entry reaches the file but a load leaves it unset. The raw store read
            // below shows the value was written.
            if (recInfo.rulPresence == TPresenceRule::WriteOnly) {
                // Written for other programs, never read back.
                QVERIFY(!pLoaded->HasValueAt(n));
                QCOMPARE(fix.m_pStore->ReadInt(recInfo.strKey, recInfo.strName),
                         fix.model.ValueAt(n).toInt());
                continue;
            }
            // Guards the test itself: unless otherValue really changed an entry, an equal
            // read-back would prove nothing. Root entries and window states are exempt because
            // they may equal their defaults.
            if (recInfo.strKey[0] != '\0' && !QByteArray(recInfo.strName).endsWith("State")) {
                QVERIFY2(fix.model.ValueAt(n) != fix.model.DefaultAt(n), recInfo.strName);
            }
            QVERIFY2(pLoaded->ValueAt(n) == fix.model.ValueAt(n), recInfo.strName);
        }
    }

    void rangedValuesAreClamped_data() {
        QTest::addColumn<QString>("strKey");
        QTest::addColumn<QString>("strName");
        QTest::addColumn<QByteArray>("bytStored");
        // Besides -1, each row states the value the model holds after loading the stored text.
        QTest::addColumn<int>("intExpected"); // -1: no value
        const auto row = [](const char* strKey, const char* strName, const char* strStored,
                            int intExpected) {
            QTest::addRow("%s %s", strName, strStored)
                << QString(strKey) << QString(strName) << QByteArray(strStored) << intExpected;
        };
        // Out-of-range values go to the nearest bound: 64 gives 63, and -1 gives 0.
        row(kKeySetup, "COM-Port", "64", 63);
        row(kKeySetup, "COM-Port", "-1", 0);
        row(kKeySetup, "Baudrate", "14", 13);
        row(kKeySetup, "ChrBk", "0", 1);
        row(kKeySetup, "ChrQrt", "300", 127);
        row(kKeySetup, "WordWrap", "5", 10);
        row(kKeySetup, "WordWrap", "81", 80);
        row(kKeySetup, "FontSize", "31", 30);
        row(kKeySetup, "UTC-Offset", "25", 24);
        row(kKeySetup, "UTC-Offset", "0", 0);
        row(kKeySetup, "PR-Chn", "0", 1);
        row(kKeySetup, "PR-Chn", "11", 10);
        row(kKeySetup, "DovrixCqNr", "-4", 0);
        row(kKeyTrx, "Typ", "33", 32);
        row(kKeyTrx, "Access", "3", 2);
        row(kKeyTrx, "Baud", "8", 7);
        row(kKeyTrx, "Level", "-1", 0);
        row(kKeyTrx, "Port", "0", 1);
        row(kKeyTrx, "Port", "256", 255);
        row(kKeyTrx, "Vcc", "4", 3);
        row(kKeyTrx, "Civ", "256", 255);
        // 0 lies below the lower bound of 1 but is kept as the default, while -3 is raised to 1.
        row(kKeyTrx, "Civ", "0", 0); // the default, "not set"
        row(kKeyTrx, "Civ", "-3", 1);
        // Bounds do not have to start at 0: Center 100 rises to 300.
        row(kKeyAudio, "Center", "100", 300);
        row(kKeyAudio, "Invert", "9999", 4500);
        row(kKeyCBook, "Ant10m", "4", 3);
        row(kKeyCBook, "SelectedTab", "-2", 0);
        // 99 is kept, so SelectedTab has no upper bound here, while -2 is raised to 0.
        row(kKeyCBook, "SelectedTab", "99", 99);
        row(kKeyButton, "PrgLay", "2", 1);
        row(kKeyButton, "ActualFixCard", "5", 5);
        // Below the range, ActualFixCard becomes absent (-1 in this table) rather than being
        // clamped.
        row(kKeyButton, "ActualFixCard", "-2", -1);
        row(kKeyPosition, "mimmemHfHeight", "10", 30);
        // 7 falls to 0, not to the top bound, while 4 is kept.
        row(kKeyPosition, "NcdxfBand", "7", 0);
        row(kKeyPosition, "NcdxfBand", "4", 4);
        row(kKeyAutoCq, "RxWait", "15", 14);
        row(kKeyAprs, "TimStnDel", "241", 240);
        row(kKeyAprs, "UnitSpeed", "3", 2);
        row(kKeyAprs, "UnitWindSpeed", "-1", 0);
        // UnitRain 9 gives 2. displayUnits relies on this, because a unit beyond the list cannot
        // be held.
        row(kKeyAprs, "UnitRain", "9", 2);
        row(kKeyAprs, "TcpValidNr", "70000", 65535);
        // TcpServer -1 means none selected and leaves no value; 1000 is kept.
        row(kKeyAprs, "TcpServer", "-1", -1);
        row(kKeyAprs, "TcpServer", "1000", 1000);
    }
    void rangedValuesAreClamped() {
        QFETCH(QString, strKey);
        QFETCH(QString, strName);
        QFETCH(QByteArray, bytStored);
        QFETCH(int, intExpected);
        TFixture fix;
        // Writes "frmMainHfState=0" first so the main window counts as normal. Without it,
        // Position rows such as mimmemHfHeight would be dropped however they are clamped (see
        // windowGeometry).
        fix.WriteIni("[Programm/Position]\nfrmMainHfState=0\n[" +
                     iniGroup(qPrintable(strKey)).toLatin1() + "]\n" + strName.toLatin1() + "=" +
                     bytStored + "\n");
        fix.model.LoadSettings();
        const int intIndex = TSettingsSchema::Find(strKey, strName);
        QVERIFY(intIndex >= 0);
        QCOMPARE(fix.model.HasValueAt(intIndex), intExpected != -1);
        if (intExpected != -1) {
            QCOMPARE(fix.model.ValueAt(intIndex).toInt(), intExpected);
        }
        // Setting a value follows the same rule.
        fix.model.SetValueAt(intIndex, bytStored.toInt());
        QCOMPARE(fix.model.HasValueAt(intIndex), intExpected != -1);
    }

    // Text that is not a number, an int overflow, a word that is not a bool, a fraction, a
    // serialized variant, a size and hex text all read as the entry's default.
    void wrongTypeReadsDefault() {
        TFixture fix;
        fix.WriteIni("[Programm/Setup]\n"
                     "Baudrate=abc\n"
                     "FontSize=99999999999\n"
                     "Sound=maybe\n"
                     "ChrBk=1.5\n"
                     "Id=@Variant(\\0\\0\\0\\x2)\n"
                     "[Color]\n"
                     "colHfRx=@Size(1 2)\n"
                     "colHfTx=0x123\n");
        fix.model.LoadSettings();
        fix.model.LoadColors();
        QCOMPARE(fix.model.Int({kKeySetup, "Baudrate"}), 11);
        QCOMPARE(fix.model.Int({kKeySetup, "FontSize"}), 10);
        QCOMPARE(fix.model.Bool({kKeySetup, "Sound"}), true);
        QCOMPARE(fix.model.Int({kKeySetup, "ChrBk"}), 25);
        QCOMPARE(fix.model.Text({kKeySetup, "Id"}), QString("%hiscall% de %mycall%%cr%"));
        QCOMPARE(fix.model.Int(TSettingsSchema::ColorAt(3)), 0x008000);
        QCOMPARE(fix.model.Int(TSettingsSchema::ColorAt(4)), 0x000095);
    }

    // Names written in another case are found, and after a save each has one spelling, the
    // program's own.
    void namesInAnotherCase() {
        TFixture fix;
        // The PR channel group appears under two spellings. The uppercase section holds echO3 and
        // the program-spelled one holds Echo4, and both must be read.
        fix.WriteIni("[programm/setup]\n"
                     "BAUDRATE=3\n"
                     "[Programm/Hf/Channel]\n"
                     "DOSConv=1\n"
                     "[PROGRAMM/pr/CHANNELS]\n"
                     "echO3=0\n"
                     "[Programm/PR/Channels]\n"
                     "Echo4=0\n"
                     "[color]\n"
                     "COLHFRX=255\n"
                     "[general]\n"
                     "SETVER=4.0\n");
        fix.model.LoadSettings();
        fix.model.LoadColors();
        QCOMPARE(fix.model.Int({kKeySetup, "Baudrate"}), 3);
        QCOMPARE(fix.model.Bool({kKeyHfChannel, "DOSconv"}), true);
        QCOMPARE(fix.model.Bool(TSettingsSchema::PrEcho(3)), false);
        QCOMPARE(fix.model.Bool(TSettingsSchema::PrEcho(4)), false);
        QCOMPARE(fix.model.Int(TSettingsSchema::ColorAt(3)), 255);
        // The save must rewrite every name in the program's spelling and merge the two PR sections
        // into one.
        QVERIFY(fix.model.SaveSettings(true));
        QVERIFY(fix.model.SaveColors());

        // "SetVer" of a kept tree is not written again and keeps its spelling.
        const QByteArray bytFile = fix.ReadIni();
        // The first pattern checks that PrgVer is written and that the kept SETVER line, with its
        // odd spelling, follows inside [General].
        for (const char* strExpected :
             {"[General]\nPrgVer=4.0.0\nSETVER=4.0\n", "\n[Programm/Setup]\n", "\nBaudrate=3\n",
              "\n[Programm/Hf/Channel]\n", "\nDOSconv=1\n", "\n[Programm/PR/Channels]\n",
              "\nEcho3=0\n", "\nEcho4=0\n", "\n[Color]\n", "\ncolHfRx=255\n"}) {
            QVERIFY2(bytFile.contains(strExpected), strExpected);
        }
        // One line per name and one section per group, whatever the case.
        QSet<QByteArray> setSeen;
        QByteArray bytGroup;
        for (const QByteArray& bytLine : bytFile.split('\n')) {
            if (bytLine.isEmpty()) {
                continue;
            }
            // Section lines count under their own lowercased text; entry lines are prefixed with
            // the current section, so the same name in two groups stays distinct.
            const QByteArray bytName =
                bytLine.startsWith('[') ? bytLine.toLower()
                                        : bytGroup + bytLine.left(bytLine.indexOf('=')).toLower();
            if (bytLine.startsWith('[')) {
                bytGroup = bytName;
            }
            QVERIFY2(!setSeen.contains(bytName), bytLine.constData());
            setSeen.insert(bytName);
        }
    }

    // "-" means no file at all; an empty array means a [General] section with no SetVer line. The
    // tree is discarded when SetVer is absent, empty, unreadable or below 4.0. Comparison is
    // numeric, so "10.0" is kept although it sorts before "4.0" as text.
    void layoutVersionRules_data() {
        QTest::addColumn<QByteArray>("bytVersionLine");
        QTest::addColumn<bool>("bolDiscarded");
        QTest::newRow("empty store") << QByteArray("-") << true;
        QTest::newRow("no version") << QByteArray() << true;
        QTest::newRow("empty version") << QByteArray("SetVer=\n") << true;
        QTest::newRow("3.9") << QByteArray("SetVer=3.9\n") << true;
        QTest::newRow("3.10") << QByteArray("SetVer=3.10\n") << true;
        QTest::newRow("unreadable") << QByteArray("SetVer=four\n") << true;
        QTest::newRow("4.0") << QByteArray("SetVer=4.0\n") << false;
        QTest::newRow("4") << QByteArray("SetVer=4\n") << false;
        QTest::newRow("4.0.1") << QByteArray("SetVer=4.0.1\n") << false;
        QTest::newRow("10.0") << QByteArray("SetVer=10.0\n") << false;
    }
    void layoutVersionRules() {
        QFETCH(QByteArray, bytVersionLine);
        QFETCH(bool, bolDiscarded);
        TFixture fix;
        const bool bolEmpty = bytVersionLine == "-";
        if (!bolEmpty) {
            // The unknown group with Kept=1 is the marker showing whether the old tree survived
            // the save.
            fix.WriteIni("[General]\n" + bytVersionLine +
                         "[Programm/Unknown]\nKept=1\n"
                         "[Programm/Setup]\nBaudrate=3\n"
                         "[Programm/TRX]\nTyp=5\n"
                         "[Color]\ncolHfRx=255\n");
        }
        fix.model.LoadSettings();
        fix.model.LoadColors();
        // Created after loading, so it counts only emissions from the saves below.
        QSignalSpy spyVersion(&fix.model, &TSetupModel::SetupVersionUpdated);
        // Program end, no OK in the setup dialog.
        QVERIFY(fix.model.SaveSettings(false));
        // A discarded tree is announced once, on the first successful save.
        QCOMPARE(spyVersion.count(), bolDiscarded ? 1 : 0);

        TSettingsStore stored(fix.strIni);
        // PrgVer is written in every case, even for an empty store.
        QCOMPARE(stored.ReadText("", "PrgVer"), QString("4.0.0"));
        QCOMPARE(stored.Contains("Programm\\Unknown", "Kept"), !bolDiscarded && !bolEmpty);
        if (bolDiscarded) {
            // A discarded tree gets SetVer 4.0. A kept one keeps its own text: mid(7) cuts
            // "SetVer=", so "SetVer=4.0.1\n" gives "4.0.1".
            QCOMPARE(stored.ReadText("", "SetVer"), QString("4.0"));
        } else {
            QCOMPARE(stored.ReadText("", "SetVer"),
                     QString::fromLatin1(bytVersionLine.mid(7).trimmed()));
        }
        // Nothing the operator had is lost: the setup, the radio and the colours held in
        // memory are in the new tree.
        if (!bolEmpty) {
            QCOMPARE(stored.ReadInt("Programm\\Setup", "Baudrate"), 3);
            QCOMPARE(stored.ReadInt("Programm\\TRX", "Typ"), 5);
            QCOMPARE(stored.ReadInt("Color", "colHfRx"), 255);
        }
        // Default-valued entries such as WordWrap and colMsgPrg are written only when the tree is
        // rebuilt. A kept tree is not filled up with them.
        QCOMPARE(stored.Contains("Programm\\Setup", "WordWrap"), bolDiscarded);
        QCOMPARE(stored.Contains("Color", "colMsgPrg"), bolDiscarded);

        // The message comes once.
        QVERIFY(fix.model.SaveSettings(false));
        QVERIFY(fix.model.SaveSettings(true));
        QCOMPARE(spyVersion.count(), bolDiscarded ? 1 : 0);
    }

    // Versions compare part by part as numbers: "04.00" equals "4", and a part of 20 digits still
    // ranks above 4. The last two rows show an empty part ranking below 0.
    void versionComparison() {
        QCOMPARE(TSetupModel::CompareVersions("10.0", "4.0"), 1);
        QCOMPARE(TSetupModel::CompareVersions("3.9", "4.0"), -1);
        QCOMPARE(TSetupModel::CompareVersions("04.00", "4"), 0);
        QCOMPARE(TSetupModel::CompareVersions("99999999999999999999.0", "4.0"), 1);
        QCOMPARE(TSetupModel::CompareVersions("", "0.0"), -1);
        QCOMPARE(TSetupModel::CompareVersions("4..0", "4.0"), -1);
    }

    // The passcode must not appear as plain digits. It is stored behind a "protected:" prefix and
    // a restart must read it back.
    void passcodeIsProtected() {
        TFixture fix;
        fix.model.SetInt(kTcpValidNr, 23456);
        QVERIFY(fix.model.SaveSettings(false));
        QByteArray bytFile = fix.ReadIni();
        QVERIFY(!bytFile.contains("23456"));
        QVERIFY(bytFile.contains("\nTcpValidNr=protected:"));
        QCOMPARE(fix.Restarted()->Int(kTcpValidNr), 23456);

        // A plain number of an older tree is read, and the next save protects it.
        fix.WriteIni("[General]\nSetVer=4.0\n[Programm/Aprs]\ntcpvalidnr=4711\n");
        fix.model.LoadSettings();
        QCOMPARE(fix.model.Int(kTcpValidNr), 4711);
        QVERIFY(fix.model.SaveSettings(false));
        bytFile = fix.ReadIni();
        QVERIFY(!bytFile.contains("4711"));
        QVERIFY(!bytFile.contains("tcpvalidnr"));
        QCOMPARE(fix.Restarted()->Int(kTcpValidNr), 4711);

        // Altered cipher text reads as the default.
        fix.WriteIni("[Programm/"
                     "Aprs]\nTcpValidNr=protected:"
                     "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\n");
        fix.model.LoadSettings();
        QCOMPARE(fix.model.Int(kTcpValidNr), 0);
    }

    // With a damaged key file the passcode reads as the default, and a save reports that it
    // could not protect it instead of losing the stored form or replacing the key.
    void damagedKeyFile() {
        TFixture fix;
        fix.model.SetInt(kTcpValidNr, 1234);
        QVERIFY(fix.model.SaveSettings(false));
        // Keeps the exact protected line written with the intact key, so the test can check it
        // survives the failed save.
        QByteArray bytStoredLine;
        for (const QByteArray& bytLine : fix.ReadIni().split('\n')) {
            if (bytLine.startsWith("TcpValidNr=")) {
                bytStoredLine = bytLine;
            }
        }
        QVERIFY(!bytStoredLine.isEmpty());
        {
            QFile key(fix.store.KeyFilePath());
            QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
            key.write("short");
        }
        fix.model.LoadSettings();
        QCOMPARE(fix.model.Int(kTcpValidNr), 0);
        // A change elsewhere shows that the rest of the save still reaches the file while the
        // passcode cannot be protected.
        fix.model.SetInt({kKeySetup, "Baudrate"}, 4);
        // The save reports false with a Protection error. The old protected line is kept as it
        // was, and the key file still holds "short".
        QVERIFY(!fix.model.SaveSettings(true));
        QCOMPARE(fix.model.LastSaveError(), TSetupModel::TSaveError::Protection);
        QVERIFY(fix.ReadIni().contains(bytStoredLine + "\n"));
        QVERIFY(fix.ReadIni().contains("\nBaudrate=4\n"));
        QFile key(fix.store.KeyFilePath());
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.readAll(), QByteArray("short"));
    }

    void failedWriteIsReported() {
        TFixture fix;
        // A directory named like the INI file makes writing it impossible.
        QVERIFY(QDir().mkpath(fix.strIni + "/inside"));
        fix.model.LoadSettings();
        QSignalSpy spyVersion(&fix.model, &TSetupModel::SetupVersionUpdated);
        QVERIFY(!fix.model.SaveSettings(false));
        QCOMPARE(fix.model.LastSaveError(), TSetupModel::TSaveError::File);
        QVERIFY(!fix.model.SaveColors());
        // The failed save must not remove what stands at the file's path.
        QVERIFY(QFileInfo(fix.strIni + "/inside").isDir());
        // The version message waits for a save that succeeds.
        QCOMPARE(spyVersion.count(), 0);
        // Once the path is free, the same model saves, and the empty store counts as a discarded
        // tree, so the version signal comes now.
        QVERIFY(QDir(fix.strIni).removeRecursively());
        QVERIFY(fix.model.SaveSettings(false));
        QCOMPARE(spyVersion.count(), 1);
    }

    void windowGeometry() {
        TFixture fix;
        fix.WriteIni("[General]\nSetVer=4.0\n"
                     "[Programm/Position]\n"
                     "frmMainState=1\nfrmMainTop=5\n"
                     "frmMainPrState=0\nfrmMainPrTop=7\n"
                     "mimmemHfHeight=90\n"
                     "frmCmdTop=11\n");
        fix.model.LoadSettings();
        // Maximized: the stored geometry is not taken; without "frmMainHfState" the input
        // editor keeps its design height; the command window's position is never read.
        QVERIFY(!fix.model.HasValue(TIntSetting{kKeyPosition, "frmMainTop"}));
        QCOMPARE(fix.model.Int({kKeyPosition, "frmMainPrTop"}), 7);
        QVERIFY(!fix.model.HasValue(TIntSetting{kKeyPosition, "mimmemHfHeight"}));
        QVERIFY(!fix.model.HasValue(TIntSetting{kKeyPosition, "frmCmdTop"}));

        // A maximized window does not write its geometry; the stored one stays.
        fix.model.SetInt({kKeyPosition, "frmMainPrState"}, 1);
        fix.model.SetInt({kKeyPosition, "frmMainPrTop"}, 99);
        fix.model.SetInt({kKeyPosition, "frmMainHfState"}, 0);
        fix.model.SetInt({kKeyPosition, "frmMainHfTop"}, 12);
        QVERIFY(fix.model.SaveSettings(false));
        const std::unique_ptr<TSetupModel> pLoaded = fix.Restarted();
        // Read through the store that Restarted opened, after the save: 7 is the value written in
        // the file at the start.
        QCOMPARE(fix.m_pStore->ReadInt("Programm\\Position", "frmMainPrTop"), 7);
        QCOMPARE(pLoaded->Int({kKeyPosition, "frmMainHfTop"}), 12);
        // frmCmdTop is never read, yet the save leaves its line in the file.
        QCOMPARE(fix.m_pStore->ReadInt("Programm\\Position", "frmCmdTop"), 11);
    }

    // Setting -1 removes TcpServer from the model, and the next save removes its line from the
    // file, so a restart sees no server.
    void noneSelectedIsSaved() {
        TFixture fix;
        fix.model.SetInt(kTcpServer, 2);
        QVERIFY(fix.model.SaveSettings(false));
        QCOMPARE(fix.Restarted()->Int(kTcpServer), 2);
        fix.model.SetInt(kTcpServer, -1);
        QVERIFY(!fix.model.HasValue(kTcpServer));
        QVERIFY(fix.model.SaveSettings(false));
        QVERIFY(!fix.Restarted()->HasValue(kTcpServer));
        QVERIFY(!fix.ReadIni().contains("TcpServer"));
    }

    // Positions use the form degrees, "°", minutes with two decimals, then a hemisphere letter.
    // For example, "33°52.50 S" gives B = -(33 + 52.5/60) = -33.875, and "151°12.00 W" gives L =
    // -151.2.
    void ownPosition_data() {
        QTest::addColumn<QString>("strLati");
        QTest::addColumn<QString>("strLong");
        QTest::addColumn<QString>("strText");
        QTest::addColumn<bool>("bolValid");
        QTest::addColumn<double>("extB");
        QTest::addColumn<double>("extL");
        QTest::newRow("north east")
            << QString::fromUtf8("52°30.00 N") << QString::fromUtf8("013°20.00 E")
            << "52:30.00N/013:20.00E" << true << 52.5 << 13.0 + 20.0 / 60;
        // Blanks in digit places count as 0, so "5 °3 .   S" reads as 50°30.00 S, which is B
        // -50.5.
        QTest::newRow("blanks in digit places")
            << QString::fromUtf8("5 °3 .   S") << QString::fromUtf8("000°00.00 E")
            << "50:30.00S/000:00.00E" << true << -50.5 << 0.0;
        // Letters other than N, S, E or W read as N and E.
        QTest::newRow("unknown hemispheres")
            << QString::fromUtf8("52°30.00 X") << QString::fromUtf8("013°20.00 q")
            << "52:30.00N/013:20.00E" << true << 52.5 << 13.0 + 20.0 / 60;
        QTest::newRow("south west")
            << QString::fromUtf8("33°52.50 S") << QString::fromUtf8("151°12.00 W")
            << "33:52.50S/151:12.00W" << true << -(33.0 + 52.5 / 60) << -151.2;
        // Empty or unreadable text is invalid and leaves B and L at 0.0.
        QTest::newRow("empty") << QString() << QString() << "/" << false << 0.0 << 0.0;
        QTest::newRow("garbage") << "abc" << QString::fromUtf8("°°°°°°°°°°°°")
                                 << QString::fromUtf8("ab:c/°°°:°°°°°E°") << false << 0.0 << 0.0;
    }
    void ownPosition() {
        QFETCH(QString, strLati);
        QFETCH(QString, strLong);
        QFETCH(QString, strText);
        QFETCH(bool, bolValid);
        QFETCH(double, extB);
        QFETCH(double, extL);
        // The static text form is checked on its own, without a model.
        QCOMPARE(TSetupModel::OwnPositionText(strLati, strLong), strText);
        TFixture fix;
        fix.WriteIni("[Programm/Aprs]\nLati=" + strLati.toUtf8() + "\nLong=" + strLong.toUtf8() +
                     "\n");
        fix.model.LoadSettings();
        // The stored latitude text is returned unchanged, even when it is unreadable.
        QCOMPARE(fix.model.Text(kLati), strLati);
        QCOMPARE(fix.model.MyQthValid(), bolValid);
        QVERIFY(qAbs(fix.model.extMyQthB() - extB) < 1e-9);
        QVERIFY(qAbs(fix.model.extMyQthL() - extL) < 1e-9);
    }

    void distanceFromOwnPosition() {
        TFixture fix;
        fix.model.SetText(kLati, QString::fromUtf8("52°30.00 N"));
        fix.model.SetText(kLong, QString::fromUtf8("013°20.00 E"));
        double extQrb = 99.0;
        double extDir = 99.0;
        // For two distinct places it returns true, with the distance in km and the initial bearing
        // in degrees.
        QVERIFY(fix.model.GetQrbTo(48.1, 11.6, extQrb, extDir));
        // Great circle: 504.2 km, initial bearing 194.8 degrees.
        QVERIFY2(qAbs(extQrb - 504.2) < 0.5, qPrintable(QString::number(extQrb)));
        QVERIFY2(qAbs(extDir - 194.8) < 0.5, qPrintable(QString::number(extDir)));
        // The same place (to the second) cannot be measured: 0 km, bearing -1.
        QVERIFY(!fix.model.GetQrbTo(52.5, 13.0 + 20.0 / 60 + 0.0001, extQrb, extDir));
        QCOMPARE(extQrb, 0.0);
        QCOMPARE(extDir, -1.0);
    }

    void dxBandFilter_data() {
        QTest::addColumn<QStringList>("strlChecked");
        QTest::addColumn<double>("extQrg");
        QTest::addColumn<bool>("bolPasses");
        // With no band checked, every frequency passes.
        QTest::newRow("none checked") << QStringList() << 5.0 << true;
        // Band edges are excluded: 1800 and 2000 fail, while 1800.1 passes.
        QTest::newRow("160m low edge") << QStringList{"DXBF160"} << 1800.0 << false;
        QTest::newRow("160m high edge") << QStringList{"DXBF160"} << 2000.0 << false;
        QTest::newRow("160m inside") << QStringList{"DXBF160"} << 1800.1 << true;
        QTest::newRow("160m other band") << QStringList{"DXBF160"} << 14070.0 << false;
        // DXBF10Plus excludes 30000 and has no upper limit.
        QTest::newRow(">10m edge") << QStringList{"DXBF10Plus"} << 30000.0 << false;
        QTest::newRow(">10m no limit") << QStringList{"DXBF10Plus"} << 144800.0 << true;
        // Checked bands combine: 18100 passes because DXBF17 is checked, whatever DXBF80 covers.
        QTest::newRow("two bands") << QStringList{"DXBF80", "DXBF17"} << 18100.0 << true;
        QTest::newRow("17m high edge") << QStringList{"DXBF17"} << 18168.0 << false;
        QTest::newRow("10m inside") << QStringList{"DXBF10"} << 29699.9 << true;
    }
    void dxBandFilter() {
        QFETCH(QStringList, strlChecked);
        QFETCH(double, extQrg);
        QFETCH(bool, bolPasses);
        TFixture fix;
        for (const QString& strName : strlChecked) {
            fix.model.SetValueAt(TSettingsSchema::Find(kKeySetup, strName), true);
        }
        QCOMPARE(fix.model.QrgInDxBandFilter(extQrg), bolPasses);
    }

    // Each row checks the DisplayUnits free function for a unit number and, when the unit is in
    // the list, the model method using the same unit from the settings. Example: 10 mph gives 16
    // km/h (16.09), 4 m/s (4.47) and 9 kts (8.69).
    void displayUnits_data() {
        QTest::addColumn<QString>("strFunction");
        QTest::addColumn<int>("intUnit");
        QTest::addColumn<double>("extInput");
        QTest::addColumn<int>("intExpected");
        QTest::addColumn<QString>("strUnit");
        const auto row = [](const char* strFunction, int intUnit, double extInput, int intExpected,
                            const char* strUnit) {
            QTest::addRow("%s %d %g", strFunction, intUnit, extInput)
                << QString(strFunction) << intUnit << extInput << intExpected
                << QString::fromUtf8(strUnit);
        };
        row("wind", 0, 10, 16, "km/h");
        row("wind", 1, 10, 4, "m/s");
        row("wind", 2, 10, 10, "mph");
        row("wind", 3, 10, 9, "kts");
        row("wind", 4, 10, 0, "?");
        row("wind", -1, 10, 0, "?");
        row("speedMph", 0, 10, 16, "km/h");
        // Ties round to even: 2.5 gives 2, 3.5 kts gives 4, and 50.5 °F gives 50 while 51.5 gives
        // 52.
        row("speedMph", 1, 2.5, 2, "mph");
        row("speedMph", 2, 10, 9, "kts");
        row("speedMph", 3, 10, 0, "?");
        row("speedKnt", 0, 10, 19, "km/h");
        row("speedKnt", 1, 10, 12, "mph");
        row("speedKnt", 2, 3.5, 4, "kts");
        // Rain input is in hundredths of an inch: 100 gives 25 mm (25.4), and 10 gives 3 l/m²
        // (2.54).
        row("rain", 0, 100, 25, "mm");
        row("rain", 1, 100, 100, "inch");
        row("rain", 1, 0.5, 0, "inch");
        row("rain", 2, 10, 3, "l/m²");
        row("rain", 3, 10, 0, "?");
        row("temp", 0, 212, 100, "°C");
        row("temp", 0, -40, -40, "°C");
        row("temp", 1, 50.5, 50, "°F");
        row("temp", 1, 51.5, 52, "°F");
        row("temp", 2, 50, 0, "?");
        row("heightToFeet", 0, 10, 33, "m");
        row("heightToFeet", 1, 10, 10, "ft");
        row("heightFromFeet", 0, 1000, 305, "m");
        // -0.5 ft rounds to even, giving 0.
        row("heightFromFeet", 1, -0.5, 0, "ft");
        row("heightFromFeet", 2, 1000, 0, "?");
    }
    void displayUnits() {
        QFETCH(QString, strFunction);
        QFETCH(int, intUnit);
        QFETCH(double, extInput);
        QFETCH(int, intExpected);
        QFETCH(QString, strUnit);
        using namespace DisplayUnits;
        TFixture fix;
        // The unit is stored in the model's Aprs setting, which clamps it. A unit beyond the list
        // is therefore never held, so the model never answers "?".
        const auto select = [&](const char* strName) {
            fix.model.SetValueAt(TSettingsSchema::Find(kKeyAprs, strName), intUnit);
        };
        int intFree = 0;
        int intModel = 0;
        QString strFree;
        QString strModel;
        if (strFunction == "wind") {
            select("UnitWindSpeed");
            intFree = GetWindSpeedMphInUnit(extInput, intUnit);
            intModel = fix.model.GetWindSpeedMphInUnit(extInput);
            strFree = GetWindSpeedUnitAsStr(intUnit);
            strModel = fix.model.GetWindSpeedUnitAsStr();
        } else if (strFunction.startsWith("speed")) {
            select("UnitSpeed");
            const bool bolMph = strFunction == "speedMph";
            intFree =
                bolMph ? GetSpeedMpInUnit(extInput, intUnit) : GetSpeedKntInUnit(extInput, intUnit);
            intModel = bolMph ? fix.model.GetSpeedMpInUnit(extInput)
                              : fix.model.GetSpeedKntInUnit(extInput);
            strFree = GetSpeedUnitAsStr(intUnit);
            strModel = fix.model.GetSpeedUnitAsStr();
        } else if (strFunction == "rain") {
            select("UnitRain");
            intFree = GetRainHundredInchInUnit(extInput, intUnit);
            intModel = fix.model.GetRainHundredInchInUnit(extInput);
            strFree = GetRainUnitAsStr(intUnit);
            strModel = fix.model.GetRainUnitAsStr();
        } else if (strFunction == "temp") {
            select("UnitTemp");
            intFree = GetTempFInUnit(extInput, intUnit);
            intModel = fix.model.GetTempFInUnit(extInput);
            strFree = GetTempUnitAsStr(intUnit);
            strModel = fix.model.GetTempUnitAsStr();
        } else {
            select("UnitHeight");
            const bool bolToFeet = strFunction == "heightToFeet";
            intFree = bolToFeet ? GetHeightUnitInFeet(extInput, intUnit)
                                : GetHeightFtInUnit(extInput, intUnit);
            intModel = bolToFeet ? fix.model.GetHeightUnitInFeet(extInput)
                                 : fix.model.GetHeightFtInUnit(extInput);
            strFree = GetHeightUnitAsStr(intUnit);
            strModel = fix.model.GetHeightUnitAsStr();
        }
        QCOMPARE(intFree, intExpected);
        QCOMPARE(strFree, strUnit);
        // The model uses the selected unit; it never holds one beyond its list.
        if (strUnit != "?") {
            QCOMPARE(intModel, intExpected);
            QCOMPARE(strModel, strUnit);
        } else {
            QVERIFY(strModel != "?");
        }
    }

    // RoundHalfEven ties to even, saturates at INT_MAX and INT_MIN, and maps NaN to 0.
    void roundingLimits() {
        QCOMPARE(DisplayUnits::RoundHalfEven(0.5), 0);
        QCOMPARE(DisplayUnits::RoundHalfEven(-2.5), -2);
        QCOMPARE(DisplayUnits::RoundHalfEven(-3.5), -4);
        QCOMPARE(DisplayUnits::RoundHalfEven(1e300), INT_MAX);
        QCOMPARE(DisplayUnits::RoundHalfEven(-1e300), INT_MIN);
        QCOMPARE(DisplayUnits::RoundHalfEven(std::nan("")), 0);
    }

    void signalsForWindows() {
        TFixture fix;
        QSignalSpy spyKeys(&fix.model, &TSetupModel::KeyLoaded);
        QSignalSpy spyLoaded(&fix.model, &TSetupModel::SettingsLoaded);
        QSignalSpy spyChanged(&fix.model, &TSetupModel::ValueChanged);
        QSignalSpy spyColors(&fix.model, &TSetupModel::ColorsChanged);
        // The file changes only PR-Chn, so exactly one ValueChanged is expected from the load.
        fix.WriteIni("[Programm/Setup]\nPR-Chn=3\n");
        fix.model.LoadSettings();
        // KeyLoaded fires once per group, 14 times, in a fixed order: root first, then Setup,
        // Position eleventh and Aprs last.
        QCOMPARE(spyKeys.count(), 14);
        QCOMPARE(spyKeys.at(0).at(0).toString(), QString(kKeyRoot));
        QCOMPARE(spyKeys.at(1).at(0).toString(), QString(kKeySetup));
        QCOMPARE(spyKeys.at(10).at(0).toString(), QString(kKeyPosition));
        QCOMPARE(spyKeys.at(13).at(0).toString(), QString(kKeyAprs));
        QCOMPARE(spyLoaded.count(), 1);
        QCOMPARE(spyChanged.count(), 1);
        QCOMPARE(spyChanged.at(0).at(0).toInt(), TIntSetting(kKeySetup, "PR-Chn").Index());

        // Setting the value it already holds emits nothing; a new value emits once.
        fix.model.SetInt({kKeySetup, "PR-Chn"}, 3);
        QCOMPARE(spyChanged.count(), 1);
        fix.model.SetInt({kKeySetup, "PR-Chn"}, 4);
        QCOMPARE(spyChanged.count(), 2);

        // Colours: a changed colour is saved; "Standard Farben" brings back the defaults and
        // removes the key.
        fix.model.SetInt(TSettingsSchema::ColorAt(0), 0x123456);
        QVERIFY(fix.model.SaveColors());
        QCOMPARE(spyColors.count(), 1);
        QVERIFY(fix.ReadIni().contains("colHfInpBack=1193046\n"));
        // The reset restores 0xFFFFFF for colour 0, emits ColorsChanged again, and leaves no
        // [Color] section in the file.
        QVERIFY(fix.model.ResetColors());
        QCOMPARE(spyColors.count(), 2);
        QCOMPARE(fix.model.Int(TSettingsSchema::ColorAt(0)), 0xFFFFFF);
        QVERIFY(!fix.ReadIni().contains("[Color]"));
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TstSetupModel)
#include "tst_TSetupModel.moc"
