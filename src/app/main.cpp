// veska: creates the program's objects and windows once, runs the start, hands over to the
// window system's message loop and runs the shutdown at the end.

#include "app/TSignalWatcher.h"
#include "config/TProtectedStore.h"
#include "config/TSettingsStore.h"
#include "config/TSetupModel.h"
#include "support/TAfuClock.h"
#include "support/TDataPaths.h"
#include "terminal/ui/TfrmMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <cstdio>

namespace {
constexpr int kUsageError = 64;

struct TOptions {
    QString strDataRoot;
};

void AddOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Operator console for KTR multi-mode radio data controllers."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("data")},
                                        QStringLiteral("Folder for the program's data."),
                                        QStringLiteral("DIR")));
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("veska"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VESKA_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Veska"));

    // The command line is read before any window system connection, so --help and --version
    // work on a text console too.
    QStringList lisArgs;
    for (int n = 0; n < argc; ++n) {
        lisArgs << QString::fromLocal8Bit(argv[n]);
    }
    QCommandLineParser parser;
    AddOptions(parser);
    const QString strHelp =
        parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("veska"));
    if (!parser.parse(lisArgs)) {
        std::fprintf(stderr, "veska: %s\n\n%s", qPrintable(parser.errorText()),
                     qPrintable(strHelp));
        return kUsageError;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(strHelp), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("veska %s\n", VESKA_VERSION);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "veska: unexpected argument \"%s\"\n\n%s",
                     qPrintable(parser.positionalArguments().first()), qPrintable(strHelp));
        return kUsageError;
    }
    TOptions options;
    options.strDataRoot = parser.value(QStringLiteral("data"));

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Veska"));

    const TDataPaths paths(options.strDataRoot, QCoreApplication::applicationDirPath());
    QString strError;
    if (!paths.EnsureDataRoot(&strError)) {
        std::fprintf(stderr, "veska: %s\n", qPrintable(strError));
        return 1;
    }

    TAfuClock clock;
    TSettingsStore settingsStore;
    TProtectedStore protectedStore(settingsStore.KeyFilePath());
    TSetupModel setup(settingsStore, protectedStore);
    setup.SetDefaultMapFolder(paths.Folder(QStringLiteral("APRS-Karten")));

    TfrmMain frmMain;
    QObject::connect(&setup, &TSetupModel::SetupVersionUpdated, &frmMain, [&] {
        frmMain.AddPrgMsg(QStringLiteral("Setup Version wurde aktuallisiert!"));
    });
    setup.LoadSettings();
    setup.LoadColors();
    frmMain.SetLocations(QDir::toNativeSeparators(paths.DataRoot()),
                         QDir::toNativeSeparators(settingsStore.Path()));
    frmMain.AddPrgMsg(QStringLiteral("Veska Version " VESKA_VERSION " wird geladen..."));

    TSignalWatcher sigWatcher;
    QObject::connect(&sigWatcher, &TSignalWatcher::TerminationRequested, &frmMain, [&] {
        // A signal during a running sequence is handled once that sequence's waits are over.
        if (clock.WaitDepth() == 0) {
            frmMain.close();
        } else {
            QTimer::singleShot(100, &frmMain, &QWidget::close);
        }
    });
    // At the end the settings are written back (without the setup dialog's own keys).
    QObject::connect(&frmMain, &TfrmMain::CloseRequested, &setup,
                     [&] { setup.SaveSettings(false); });
    frmMain.show();
    return app.exec();
}
