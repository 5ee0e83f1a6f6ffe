// Language files over arbitrary input: the input is read once as a stored (scrambled) file and
// once as the plain text behind a valid header, and every record of the latter is applied to a
// window with one control of each kind and to the message catalogue.
#include "support/FileScrambler.h"
#include "support/SafeFormat.h"
#include "support/ScrambleKeys.h"
#include "support/TDataPaths.h"
#include "support/TLanguageTable.h"
#include "support/TPrgMsg.h"
#include "support/TSpeakFile.h"
#include "support/ui/TfrmSpeak.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <cstdlib>

namespace {

// Both message boxes are overridden with empty bodies, so applying damaged records raises no box
// while the fuzzer runs.
class TSpeakQuiet : public TfrmSpeak {
public:
    using TfrmSpeak::TfrmSpeak;

protected:
    void ShowErrorBox(const QString&) override {}
    void ShowNotTranslatedBox(const QString&) override {}
};

QApplication& App() {
    // argc and argv are static because the application keeps referring to them after construction.
    static int intArgc = 1;
    static char szName[] = "fuzz_language_file";
    static char* aszArgv[] = {szName, nullptr};
    // The platform variable must be set before the application is constructed. It is set to
    // offscreen only when unset, so widgets can be created without a display and a value given
    // from outside still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(intArgc, aszArgv);
    return app;
}

// Named "frmFuzz"; its controls are named c0 .. c10 so that records can reach them.
void BuildWindow(QDialog& dlg) {
    dlg.setObjectName(QStringLiteral("frmFuzz"));
    auto* lay = new QVBoxLayout(&dlg);
    auto* grp = new QGroupBox(QStringLiteral("g"), &dlg);
    auto* layGroup = new QVBoxLayout(grp);
    // The radio button sits inside the group box and receives no cN name.
    layGroup->addWidget(new QRadioButton(QStringLiteral("r"), grp));
    auto* tree = new QTreeWidget(&dlg);
    tree->setColumnCount(3);
    auto* tabs = new QTabWidget(&dlg);
    tabs->addTab(new QWidget(tabs), QStringLiteral("t"));
    auto* cbx = new QComboBox(&dlg);
    cbx->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* lst = new QListWidget(&dlg);
    lst->addItem(QStringLiteral("x"));
    // The array order fixes the names: c0 label, c1 push button, c2 line edit, c3 combo box, c4
    // tree, c5 group box, c6 spin box, c7 tab widget, c8 list. Every control is a child of dlg and
    // is deleted with it.
    QWidget* const aw[] = {new QLabel(&dlg),
                           new QPushButton(&dlg),
                           new QLineEdit(&dlg),
                           cbx,
                           tree,
                           grp,
                           new QSpinBox(&dlg),
                           tabs,
                           lst};
    int n = 0;
    for (QWidget* w : aw) {
        w->setObjectName(QStringLiteral("c%1").arg(n++));
        lay->addWidget(w);
    }
    // The action and the menu are not in the layout but are owned by dlg. They take the next names
    // after the loop, c9 and c10.
    auto* act = new QAction(&dlg);
    act->setObjectName(QStringLiteral("c%1").arg(n++));
    auto* mnu = new QMenu(&dlg);
    mnu->setObjectName(QStringLiteral("c%1").arg(n++));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    App();
    const QByteArray bytInput(reinterpret_cast<const char*>(data), qsizetype(size));
    const TSpeakFileRec recStored =
        SpeakFile::ParseSpeakBytes(bytInput, QStringLiteral("f.spk"), QStringLiteral("/d/"));
    // Whatever the input is, reading it as a stored file may give only results 0, 1 or 255.
    if (recStored.intResult != 0 && recStored.intResult != 1 && recStored.intResult != 255) {
        std::abort();
    }

    // The filler bytes, a header line and then the input are scrambled with the language key.
    // Parsing therefore takes the valid path, and the input's lines become the records.
    QByteArray bytPlain(SpeakFile::kFillerSize, '\0');
    bytPlain += "###VESKA-SPK-HEADER###;1;a;b;4.0.0;1\r\n";
    bytPlain += bytInput;
    const TSpeakFileRec recFile = SpeakFile::ParseSpeakBytes(
        FileScrambler::ScrambleBytes(bytPlain, ScrambleKeys::LanguageFileKey()),
        QStringLiteral("f.spk"), QStringLiteral("/d/"));
    if (recFile.intResult != 0) {
        std::abort(); // the header written above is always valid
    }
    TLanguageTable table;
    // Replace may drop records but must never produce more than it was given.
    table.Replace(recFile.strlRecords);
    if (table.Records().size() > recFile.strlRecords.size()) {
        std::abort();
    }

    // Static, so the paths object is built only once per process.
    static const TDataPaths paths(QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent"));
    TPrgMsg prgMsg;
    TSpeakQuiet frmSpeak(paths, prgMsg);
    QDialog dlg;
    BuildWindow(dlg);
    // The dialog is fully built first, so a record naming frmFuzz and c0 to c10 can find its
    // control.
    for (const QString& strRecord : table.Records()) {
        frmSpeak.ApplyLanguageRecord(strRecord);
    }
    // Catalogue texts are used as formats with a few arguments.
    for (const TPrgMsgEntryInfo& recEntry : TPrgMsg::Entries()) {
        // Each catalogue entry's text is used as a format with one string, one integer and one
        // floating-point argument.
        SafeFormat::Format(prgMsg.GetMsg(QString::fromLatin1(recEntry.strName)),
                           {QStringLiteral("x"), 1, 2.5});
    }
    return 0;
}
