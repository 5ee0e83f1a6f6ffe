// The settings file over arbitrary input: the input becomes the settings file (and, after a
// "\n=KEY=\n" line, the key file) in a folder of its own; the model loads it, every value is
// read, and the tree and the colours are saved and loaded again.
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void writeFile(const QString& strPath, const QByteArray& bytData) {
    QFile file(strPath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytData);
    }
}

void readEverything(const TSetupModel& model) {
    for (int n = 0; n < TSettingsSchema::Count(); ++n) {
        const QVariant varValue = model.ValueAt(n);
        if (varValue.isValid() != model.HasValueAt(n)) {
            std::abort();
        }
    }
    double extQrb = 0.0;
    double extDir = 0.0;
    model.GetQrbTo(48.1, 11.6, extQrb, extDir);
    model.QrgInDxBandFilter(14070.0);
    model.GetWindSpeedMphInUnit(10.0);
    model.GetRainUnitAsStr();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("veska.config.warning=false"));
    const QByteArray bytInput(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype intKeyMark = bytInput.indexOf("\n=KEY=\n");
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        return 0;
    }
    const QString strIni = tmp.path() + QStringLiteral("/Veska4.0.ini");
    writeFile(strIni, intKeyMark < 0 ? bytInput : bytInput.left(intKeyMark));
    TSettingsStore store(strIni);
    if (intKeyMark >= 0) {
        writeFile(store.KeyFilePath(), bytInput.mid(intKeyMark + 7));
    }
    TProtectedStore protectedStore(store.KeyFilePath());
    TSetupModel model(store, protectedStore);
    model.LoadSettings();
    model.LoadColors();
    readEverything(model);

    // What was read is saved and reads back the same.
    const bool bolSettingsWritten =
        model.SaveSettings(true) || model.LastSaveError() != TSetupModel::TSaveError::File;
    if (!model.SaveColors() || !bolSettingsWritten) {
        return 0;
    }
    TSettingsStore storeAgain(strIni);
    TProtectedStore protectedAgain(store.KeyFilePath());
    TSetupModel modelAgain(storeAgain, protectedAgain);
    modelAgain.LoadSettings();
    modelAgain.LoadColors();
    readEverything(modelAgain);
    for (int n = 0; n < TSettingsSchema::Count(); ++n) {
        const TSettingInfo& recInfo = TSettingsSchema::Info(n);
        // Not compared: values never read, the passcode (its key may be damaged), the root's
        // versions, and the input editor height, which is read only once its window state is
        // stored (which the save does).
        const bool bolComparable = recInfo.rulPresence == TPresenceRule::Always ||
                                   recInfo.rulPresence == TPresenceRule::WhenStateNormal;
        if (!bolComparable || recInfo.bolProtected || recInfo.strKey[0] == '\0') {
            continue;
        }
        if (modelAgain.ValueAt(n) != model.ValueAt(n)) {
            std::abort();
        }
    }
    return 0;
}
