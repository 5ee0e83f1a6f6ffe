#include "support/TDataPaths.h"
#include "support/TFillerGenerator.h"
#include "support/TPrgMsg.h"
#include "support/TSpeakFile.h"
#include "support/ui/SpeakApply.h"
#include "support/ui/TfrmSpeak.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Collects the boxes instead of showing them.
class TSpeakDouble : public TfrmSpeak {
public:
    using TfrmSpeak::TfrmSpeak;
    QStringList strlErrors;
    QStringList strlNotTranslated;

protected:
    void ShowErrorBox(const QString& strText) override { strlErrors << strText; }
    void ShowNotTranslatedBox(const QString& strText) override { strlNotTranslated << strText; }
};

// A window with one component of each kind the records address.
class TfrmSample : public QDialog {
public:
    TfrmSample() {
        setObjectName(QStringLiteral("frmSample"));
        setWindowTitle(QStringLiteral("Probe"));
        auto* lay = new QVBoxLayout(this);
        lblName = new QLabel(QStringLiteral("Name"), this);
        lblName->setObjectName(QStringLiteral("lblName"));
        lblName->setToolTip(QStringLiteral("alter Hinweis"));
        edtCall = new QLineEdit(QStringLiteral("DL1ABC"), this);
        edtCall->setObjectName(QStringLiteral("edtCall"));
        btnOk = new QPushButton(QStringLiteral("Ja"), this);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        cbxMode = new QComboBox(this);
        cbxMode->setObjectName(QStringLiteral("cbxMode"));
        cbxMode->addItems({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
        cbxMode->setCurrentIndex(1);
        lvStations = new QTreeWidget(this);
        lvStations->setObjectName(QStringLiteral("lvStations"));
        lvStations->setColumnCount(2);
        rgrpMode = new QGroupBox(QStringLiteral("Betrieb"), this);
        rgrpMode->setObjectName(QStringLiteral("rgrpMode"));
        auto* layGroup = new QVBoxLayout(rgrpMode);
        for (const char* pchr : {"a", "b", "c"}) {
            layGroup->addWidget(new QRadioButton(QString::fromLatin1(pchr), rgrpMode));
        }
        spnWidth = new QSpinBox(this);
        spnWidth->setObjectName(QStringLiteral("spnWidth"));
        spnWidth->setRange(30, 1000);
        spnWidth->setProperty(SpeakApply::kDefaultProperty, 300);
        actGo = new QAction(QStringLiteral("Los"), this);
        actGo->setObjectName(QStringLiteral("actGo"));
        mnuFile = new QMenu(QStringLiteral("Datei"), this);
        mnuFile->setObjectName(QStringLiteral("mnuFile"));
        for (QWidget* w : std::initializer_list<QWidget*>{lblName, edtCall, btnOk, cbxMode,
                                                          lvStations, rgrpMode, spnWidth}) {
            lay->addWidget(w);
        }
        // A window of its own inside this one: its components are not this window's.
        auto* dlgInner = new QDialog(this);
        dlgInner->setObjectName(QStringLiteral("frmInner"));
        auto* lblInner = new QLabel(QStringLiteral("innen"), dlgInner);
        lblInner->setObjectName(QStringLiteral("lblInner"));
    }
    QLabel* lblName;
    QLineEdit* edtCall;
    QPushButton* btnOk;
    QComboBox* cbxMode;
    QTreeWidget* lvStations;
    QGroupBox* rgrpMode;
    QSpinBox* spnWidth;
    QAction* actGo;
    QMenu* mnuFile;
};

QStringList RadioTexts(QGroupBox* grp) {
    QStringList strl;
    for (QRadioButton* rbtn :
         grp->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        strl << rbtn->text();
    }
    return strl;
}

} // namespace

class TestTfrmSpeak : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TDataPaths> m_pPaths;

    void WriteSpk(const QString& strName, const QString& strVersion,
                  const QStringList& strlRecords) {
        QDir().mkpath(m_dir.filePath(QStringLiteral("Speak")));
        TFillerGenerator filler;
        QFile file(m_dir.filePath(QStringLiteral("Speak/") + strName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SpeakFile::BuildSpeakFile(
            QStringList{SpeakFile::HeaderLine(QStringLiteral("1"), QStringLiteral("A"),
                                              QStringLiteral("B"), strVersion,
                                              QStringLiteral("2"))} +
                strlRecords,
            filler));
    }

private Q_SLOTS:
    void initTestCase() {
        m_pPaths =
            std::make_unique<TDataPaths>(m_dir.path(), m_dir.filePath(QStringLiteral("bin")));
    }

    void Rules() {
        TPrgMsg prgMsg;
        TSpeakDouble frmSpeak(*m_pPaths, prgMsg);
        TfrmSample frm;
        const auto fnApply = [&frmSpeak](const char* pchrRecord) {
            return frmSpeak.ApplyLanguageRecord(QString::fromUtf8(pchrRecord));
        };
        // Class without regard to case; empty text keeps the caption, the hint is set.
        QVERIFY(fnApply("frmSample;lblName;tlabel;;Neuer Hinweis"));
        QCOMPARE(frm.lblName->text(), QStringLiteral("Name"));
        QCOMPARE(frm.lblName->toolTip(), QStringLiteral("Neuer Hinweis"));
        // A text with an empty hint: caption replaced, hint display off, hint text kept.
        QVERIFY(fnApply("frmSample;lblName;TLabel;Call%cr%sign;"));
        QCOMPARE(frm.lblName->text(), QStringLiteral("Call\r\nsign"));
        QVERIFY(frm.lblName->toolTip().isEmpty());
        QCOMPARE(frm.lblName->property(SpeakApply::kHintProperty).toString(),
                 QStringLiteral("Neuer Hinweis"));
        // An edit field is emptied by a text, never set.
        QVERIFY(fnApply("frmSample;edtCall;TEdit;anything;Rufzeichen"));
        QVERIFY(frm.edtCall->text().isEmpty());
        QCOMPARE(frm.edtCall->toolTip(), QStringLiteral("Rufzeichen"));
        // List-view columns by line; more lines than columns is not applied.
        QVERIFY(fnApply("frmSample;lvStations;TListView;A%cr%B;"));
        QCOMPARE(frm.lvStations->headerItem()->text(0), QStringLiteral("A"));
        QCOMPARE(frm.lvStations->headerItem()->text(1), QStringLiteral("B"));
        QVERIFY(!fnApply("frmSample;lvStations;TListView;A%cr%B%cr%C;"));
        // Radio group: caption, then exactly the entries.
        QVERIFY(fnApply("frmSample;rgrpMode;TRadioGroup;Modus%cr%Ein%cr%Aus;"));
        QCOMPARE(frm.rgrpMode->title(), QStringLiteral("Modus"));
        QCOMPARE(RadioTexts(frm.rgrpMode),
                 (QStringList{QStringLiteral("Ein"), QStringLiteral("Aus")}));
        // Combo entries replaced, the choice kept and not reported as a change.
        QSignalSpy spyIndex(frm.cbxMode, &QComboBox::currentIndexChanged);
        QVERIFY(fnApply("frmSample;cbxMode;TComboBox;one%cr%two%cr%three;"));
        QCOMPARE(frm.cbxMode->itemText(2), QStringLiteral("three"));
        QCOMPARE(frm.cbxMode->currentIndex(), 1);
        QCOMPARE(spyIndex.count(), 0);
        // Number edit: hint, line break and the addition filled with minimum, maximum, default;
        // placeholders beyond the three read nothing.
        QVERIFY(fnApply("frmSample;spnWidth;TNumberEdit;x;Bandweite in Hz.;"
                        "Bereich: %d...%d - Voreinstellung: %d %s%s%n"));
        QCOMPARE(frm.spnWidth->toolTip(),
                 QStringLiteral("Bandweite in Hz.\n\rBereich: 30...1000 - Voreinstellung: 300 "));
        QVERIFY(fnApply("frmSample;spnWidth;TNumberEdit;;;%d"));
        QVERIFY(frm.spnWidth->toolTip().isEmpty());
        // Actions take the text as hint when the hint is empty; menus take their title.
        QVERIFY(fnApply("frmSample;actGo;TAction;Go;"));
        QCOMPARE(frm.actGo->text(), QStringLiteral("Go"));
        QCOMPARE(frm.actGo->toolTip(), QStringLiteral("Go"));
        QVERIFY(fnApply("frmSample;mnuFile;TMenuItem;&File;"));
        QCOMPARE(frm.mnuFile->title(), QStringLiteral("&File"));
        // Window caption, also when empty.
        QVERIFY(fnApply("frmSample;;TForm;Sample;"));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Sample"));
        QVERIFY(frmSpeak.strlNotTranslated.size() == 1);
    }

    void NotApplied() {
        TPrgMsg prgMsg;
        TSpeakDouble frmSpeak(*m_pPaths, prgMsg);
        TfrmSample frm;
        // A window name in another case is another window: skipped without a box.
        QVERIFY(!frmSpeak.ApplyLanguageRecord(QStringLiteral("FRMSAMPLE;lblName;TLabel;x;")));
        QVERIFY(frmSpeak.strlNotTranslated.isEmpty());
        QCOMPARE(frm.lblName->text(), QStringLiteral("Name"));
        // Unknown component, unknown class, a class that does not fit the component, and a
        // component of another window inside this one: each not translated, with its box.
        for (const char* pchr : {"frmSample;lblNone;TLabel;x;", "frmSample;lblName;TFoo;x;",
                                 "frmSample;lblName;TComboBox;x%cr%y;", "frmSample;btnOk;TLabel;x;",
                                 "frmSample;lblInner;TLabel;x;", "frmSample;lblName;;x;"}) {
            QVERIFY2(!frmSpeak.ApplyLanguageRecord(QString::fromLatin1(pchr)), pchr);
        }
        QCOMPARE(frm.lblName->text(), QStringLiteral("Name"));
        QCOMPARE(frm.btnOk->text(), QStringLiteral("Ja"));
        QCOMPARE(frmSpeak.NotTranslated().size(), 6);
        QCOMPARE(frmSpeak.strlNotTranslated.first(),
                 QString::fromUtf8("Informationen von \"frmSample:lblNone\" NICHT übersetzt!"));
    }

    void LoadAndLaterWindows() {
        WriteSpk(QStringLiteral("test.spk"), QStringLiteral("4.0.3"),
                 {QStringLiteral("frmSample;btnOk;TButton;Yes;"),
                  QStringLiteral("frmPrgMsg;lblWordFrom;TLabel;from;"),
                  QStringLiteral("frmPrgMsg;lblNoEntry;TLabel;x;"),
                  QStringLiteral("frmLater;;TForm;Later;")});
        WriteSpk(QStringLiteral("old.spk"), QStringLiteral("3.9.0"),
                 {QStringLiteral("frmSample;btnOk;TButton;Old;")});
        TPrgMsg prgMsg;
        TSpeakDouble frmSpeak(*m_pPaths, prgMsg);
        TfrmSample frm;
        // A check changes nothing; another version gives its box and is not listed.
        QCOMPARE(frmSpeak.LoadSpeakFile(QStringLiteral("test.spk"), true), quint16(0));
        QCOMPARE(frm.btnOk->text(), QStringLiteral("Ja"));
        QVERIFY(frmSpeak.LanguageTable().IsEmpty());
        QVERIFY(frmSpeak.SpkVer().isEmpty());
        QCOMPARE(frmSpeak.ListSpeakFiles(), QStringList{QStringLiteral("test.spk")});
        QCOMPARE(frmSpeak.strlErrors.size(), 1);
        QVERIFY(
            frmSpeak.strlErrors.first().startsWith(QStringLiteral("This SPEAK file \"old.spk\"")));
        // Another version: nothing loaded, but the information texts are taken.
        QCOMPARE(frmSpeak.LoadSpeakFile(QStringLiteral("old.spk"), false), quint16(1));
        QCOMPARE(frm.btnOk->text(), QStringLiteral("Ja"));
        QCOMPARE(frmSpeak.SpkVer(), QStringLiteral("3.9.02"));
        QCOMPARE(frmSpeak.LoadSpeakFile(QStringLiteral("missing.spk"), false), quint16(255));
        // The full load: windows, catalogue, the fixed captions.
        QCOMPARE(frmSpeak.LoadSpeakFile(QStringLiteral("TEST.spk"), false), quint16(0));
        QCOMPARE(frm.btnOk->text(), QStringLiteral("Yes"));
        QCOMPARE(prgMsg.GetMsg(QStringLiteral("lblWordFrom")), QStringLiteral("from"));
        QCOMPARE(frmSpeak.NotTranslated(), QStringList{QStringLiteral("frmPrgMsg:lblNoEntry")});
        QCOMPARE(frmSpeak.SpkAutor(), QStringLiteral("A, B"));
        // A window created after the load translates itself when it is first shown.
        QDialog dlgLater;
        dlgLater.setObjectName(QStringLiteral("frmLater"));
        dlgLater.setWindowTitle(QStringLiteral("Spaeter"));
        dlgLater.show();
        QCOMPARE(dlgLater.windowTitle(), QStringLiteral("Later"));
        // One translated by its creator is not translated again.
        TfrmSample frmSecond;
        frmSpeak.ApplyTo(&frmSecond);
        frmSecond.btnOk->setText(QStringLiteral("changed after creation"));
        frmSecond.show();
        QCOMPARE(frmSecond.btnOk->text(), QStringLiteral("changed after creation"));
    }
};

QTEST_MAIN(TestTfrmSpeak)
#include "tst_TfrmSpeak.moc"
