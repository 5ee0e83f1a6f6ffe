// Every shipped language file applied to every window: no record fails to apply, and in
// English no visible text is left German (texts that are the same in both languages are named
// in data/lang/same-in-both.txt). A new window joins by one entry in Factories().

#include "../TSetupFixture.h"
#include "aprs/TAprsSession.h"
#include "aprs/ui/TfrmAprs.h"
#include "link/THexDumpRecorder.h"
#include "link/TKtrState.h"
#include "link/TRvStyleSheet.h"
#include "link/ui/TfrmHexDump.h"
#include "support/TAfuClock.h"
#include "support/TDataPaths.h"
#include "support/TPrgMsg.h"
#include "support/ui/TfrmSpeak.h"
#include "terminal/TMacroExpander.h"
#include "terminal/TMacroSourceDouble.h"
#include "terminal/ui/TfrmCmdInterpreter.h"
#include "terminal/ui/TfrmEdit.h"
#include "terminal/ui/TfrmMain.h"
#include "terminal/ui/TfrmMainHf.h"
#include "terminal/ui/TfrmMakroEdit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Collaborators the windows need, shared by all factories.
struct TWindowDeps {
    TPrgMsg prgMsg;
    TRvStyleSheet styles;
    THexDumpRecorder recorder;
    TKtrState state;
    TAfuClock clock;
    TMacroSourceDouble source;
    TMacroExpander expander{state, clock, source};
    // Only its setup member is used, by the frmMainHf factory.
    TSetupFixture setupFixture;
    TAprsSession aprsSession{clock};
};

// strName is both the data row name in Windows_data and the first segment of every text path that
// Collect builds for the window; fnCreate builds the window from the TWindowDeps of one TextsIn
// call.
struct TWindowFactory {
    const char* strName;
    std::function<std::unique_ptr<QWidget>(TWindowDeps&)> fnCreate;
    // Created after the language file was loaded (on demand, as its creator does it).
    bool bolLater = false;
};

// The list is a function-local static, built on first call and shared by Windows_data and Windows,
// which find an entry again by its index in this list.
const QList<TWindowFactory>& Factories() {
    static const QList<TWindowFactory> lisFactories = {
        {"frmMain",
         [](TWindowDeps& d) {
             // TfrmMain takes its style sheet at construction and the message catalogue afterwards
             // through SetPrgMsg; the other factories follow the same split.
             auto frm = std::make_unique<TfrmMain>(d.styles);
             frm->SetPrgMsg(&d.prgMsg);
             return frm;
         }},
        {"frmCmdInterpreter", [](TWindowDeps&) { return std::make_unique<TfrmCmdInterpreter>(); }},
        {"frmEdit",
         [](TWindowDeps& d) {
             auto frm = std::make_unique<TfrmEdit>();
             frm->SetPrgMsg(&d.prgMsg);
             return frm;
         }},
        {"frmMakroEdit",
         [](TWindowDeps& d) {
             // This entry carries bolLater = true, so TextsIn creates it only after the language
             // file is loaded and then calls ApplyTo on it explicitly.
             auto frm = std::make_unique<TfrmMakroEdit>(d.expander);
             frm->SetPrgMsg(&d.prgMsg);
             return frm;
         },
         true},
        {"frmHexDump", [](TWindowDeps& d) { return std::make_unique<TfrmHexDump>(d.recorder); }},
        {"frmMainHf",
         [](TWindowDeps& d) {
             return std::make_unique<TfrmMainHf>(d.styles, d.state, d.setupFixture.setup, d.clock);
         }},
        {"frmAprs",
         [](TWindowDeps& d) {
             auto frm = std::make_unique<TfrmAprs>(d.aprsSession, d.clock);
             frm->SetPrgMsg(&d.prgMsg);
             return frm;
         }},
    };
    return lisFactories;
}

// Both box methods are overridden to store their text instead of showing a box, so no dialog
// blocks the test, and TextsIn and Catalogue turn every stored text into a failure line.
class TSpeakQuiet : public TfrmSpeak {
public:
    using TfrmSpeak::TfrmSpeak;
    QStringList strlBoxes;

protected:
    void ShowErrorBox(const QString& strText) override { strlBoxes << strText; }
    void ShowNotTranslatedBox(const QString& strText) override { strlBoxes << strText; }
};

// Every text of a window the operator can see, as "path: text", in a fixed order. Other
// windows inside it are left out (their own factories cover them).
void Collect(QObject* p, const QString& strPath, QList<QPair<QString, QString>>& lisTexts) {
    // Each key is the object's path plus the kind of text, for example "frmEdit/QLabel#0.text".
    const auto fnAdd = [&](const QString& strWhat, const QString& strText) {
        lisTexts << qMakePair(strPath + QLatin1Char('.') + strWhat, strText);
    };
    // Only the root window gives a caption; nested objects have a '/' in their path, so a menu,
    // which is also a window, yields no caption here.
    if (auto* w = qobject_cast<QWidget*>(p);
        w != nullptr && w->isWindow() && !strPath.contains(QLatin1Char('/'))) {
        fnAdd(QStringLiteral("caption"), w->windowTitle());
    }
    // The chain is exclusive: an object yields texts only for the first type it matches, so a
    // QLabel is never also read as any later type.
    if (auto* lbl = qobject_cast<QLabel*>(p)) {
        fnAdd(QStringLiteral("text"), lbl->text());
    } else if (auto* btn = qobject_cast<QAbstractButton*>(p)) {
        fnAdd(QStringLiteral("text"), btn->text());
    } else if (auto* grp = qobject_cast<QGroupBox*>(p)) {
        fnAdd(QStringLiteral("title"), grp->title());
    } else if (auto* edt = qobject_cast<QLineEdit*>(p)) {
        fnAdd(QStringLiteral("placeholder"), edt->placeholderText());
    } else if (auto* cbx = qobject_cast<QComboBox*>(p)) {
        // Combo box entries become item0, item1 and so on, one key per entry.
        for (int n = 0; n < cbx->count(); ++n) {
            fnAdd(QStringLiteral("item%1").arg(n), cbx->itemText(n));
        }
    } else if (auto* mnu = qobject_cast<QMenu*>(p)) {
        fnAdd(QStringLiteral("title"), mnu->title());
    } else if (auto* tlb = qobject_cast<QToolBar*>(p)) {
        fnAdd(QStringLiteral("title"), tlb->windowTitle());
    } else if (auto* bar = qobject_cast<QTabBar*>(p)) {
        for (int n = 0; n < bar->count(); ++n) {
            fnAdd(QStringLiteral("tab%1").arg(n), bar->tabText(n));
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(p); view != nullptr && view->model()) {
        for (int n = 0; n < view->model()->columnCount(); ++n) {
            fnAdd(QStringLiteral("column%1").arg(n),
                  view->model()->headerData(n, Qt::Horizontal).toString());
        }
    }
    // Actions are not widgets, so they give text and hint here, while every widget, whatever its
    // type, gives its tooltip as hint.
    if (auto* act = qobject_cast<QAction*>(p)) {
        fnAdd(QStringLiteral("text"), act->text());
        fnAdd(QStringLiteral("hint"), act->toolTip());
    } else if (auto* w = qobject_cast<QWidget*>(p)) {
        fnAdd(QStringLiteral("hint"), w->toolTip());
    }
    // The counter rises only for children that are visited, so "QLabel#3" names the position among
    // visited children, and it is used only when the child has no objectName.
    int intChild = 0;
    for (QObject* pChild : p->children()) {
        auto* w = qobject_cast<QWidget*>(pChild);
        // Child windows are skipped because their own factories cover them; menus are windows too
        // but belong to this window's texts, so they are kept.
        if (w != nullptr && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr) {
            continue;
        }
        const QString strName = pChild->objectName().isEmpty()
                                    ? QString::fromLatin1(pChild->metaObject()->className()) +
                                          QLatin1Char('#') + QString::number(intChild)
                                    : pChild->objectName();
        Collect(pChild, strPath + QLatin1Char('/') + strName, lisTexts);
        ++intChild;
    }
}

// Texts with no letter at all, such as an empty string, digits or punctuation, read the same in
// every language, so the German check skips them.
bool HasLetters(const QString& strText) {
    return std::any_of(strText.cbegin(), strText.cend(), [](QChar chr) { return chr.isLetter(); });
}

} // namespace

class TestLanguageCoverage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dirDataRoot;
    // Built in initTestCase on the temporary directory, so the test writes its data under a
    // directory removed with the test object.
    std::unique_ptr<TDataPaths> m_pPaths;
    // Exact texts from same-in-both.txt.
    QStringList m_strlSame;
    // Patterns from the "re:" lines, each anchored so that it must match a whole text.
    QList<QRegularExpression> m_lisSamePatterns;

    // A text counts as the same in both languages when it is listed exactly or when one pattern
    // matches all of it.
    bool IsSameInBoth(const QString& strText) const {
        if (m_strlSame.contains(strText)) {
            return true;
        }
        return std::any_of(
            m_lisSamePatterns.cbegin(), m_lisSamePatterns.cend(),
            [&strText](const QRegularExpression& re) { return re.match(strText).hasMatch(); });
    }

    // The window's texts after the language file is loaded while it exists.
    QList<QPair<QString, QString>> TextsIn(const TWindowFactory& recFactory, const QString& strFile,
                                           QStringList& strlFailures) {
        // Each call gets fresh collaborators, so the German and English runs share no state.
        TWindowDeps deps;
        std::unique_ptr<QWidget> pWindow;
        // Windows without bolLater exist before the load, so they check that loading reaches
        // windows that are already open.
        if (!recFactory.bolLater) {
            pWindow = recFactory.fnCreate(deps);
        }
        TSpeakQuiet frmSpeak(*m_pPaths, deps.prgMsg);
        // A load that returns nonzero is recorded, but the texts are still collected so the
        // English check also runs.
        if (frmSpeak.LoadSpeakFile(strFile, false) != 0) {
            strlFailures << strFile + QStringLiteral(" does not load");
        }
        if (recFactory.bolLater) {
            pWindow = recFactory.fnCreate(deps);
            frmSpeak.ApplyTo(pWindow.get());
        }
        strlFailures << frmSpeak.strlBoxes;
        QList<QPair<QString, QString>> lisTexts;
        // The factory name is the root path, so both runs build the same keys when the window
        // builds the same objects in the same order.
        Collect(pWindow.get(), QString::fromLatin1(recFactory.strName), lisTexts);
        return lisTexts;
    }

private Q_SLOTS:
    void initTestCase() {
        // The data root is the temporary directory; the second path comes from VESKA_BIN_DIR.
        m_pPaths = std::make_unique<TDataPaths>(m_dirDataRoot.path(),
                                                qEnvironmentVariable("VESKA_BIN_DIR"));
        // The list is read from the source tree named by VESKA_SOURCE_DIR; if it cannot be opened,
        // initTestCase fails and no test row runs.
        QFile fileSame(qEnvironmentVariable("VESKA_SOURCE_DIR") +
                       QStringLiteral("/data/lang/same-in-both.txt"));
        QVERIFY(fileSame.open(QIODevice::ReadOnly));
        for (const QString& strLine :
             QString::fromUtf8(fileSame.readAll()).split(QLatin1Char('\n'))) {
            // Blank lines and lines starting with '#' are comments.
            if (strLine.isEmpty() || strLine.startsWith(QLatin1Char('#'))) {
                continue;
            }
            // For "re:" the text after the three-character prefix is the pattern; an invalid
            // pattern fails with the offending line as the message.
            if (strLine.startsWith(QLatin1String("re:"))) {
                m_lisSamePatterns << QRegularExpression(
                    QRegularExpression::anchoredPattern(strLine.mid(3)));
                QVERIFY2(m_lisSamePatterns.last().isValid(), qPrintable(strLine));
            } else {
                m_strlSame << strLine;
            }
        }
    }

    // One row per factory, named after it and carrying its index in Factories().
    void Windows_data() {
        QTest::addColumn<int>("intFactory");
        for (int n = 0; n < Factories().size(); ++n) {
            QTest::newRow(Factories().at(n).strName) << n;
        }
    }
    void Windows() {
        QFETCH(int, intFactory);
        const TWindowFactory& recFactory = Factories().at(intFactory);
        QStringList strlFailures;
        const auto lisGerman = TextsIn(recFactory, QStringLiteral("deutsch.spk"), strlFailures);
        const auto lisEnglish = TextsIn(recFactory, QStringLiteral("english.spk"), strlFailures);
        // Both runs must yield the same number of texts under the same keys, in the same order;
        // otherwise the pair by pair comparison below would compare different objects.
        QCOMPARE(lisEnglish.size(), lisGerman.size());
        for (int n = 0; n < lisGerman.size(); ++n) {
            QCOMPARE(lisEnglish.at(n).first, lisGerman.at(n).first);
            const QString& strText = lisEnglish.at(n).second;
            // A text is left German when it has letters, is identical under both files and is not
            // listed; for example a label reading "Datei" in both runs gives the failure line
            // "left German: <path>.text \"Datei\"".
            if (HasLetters(strText) && strText == lisGerman.at(n).second &&
                !IsSameInBoth(strText)) {
                strlFailures << QStringLiteral("left German: %1 \"%2\"")
                                    .arg(lisEnglish.at(n).first, strText);
            }
        }
        // Failures are gathered first and reported together, so one run lists every gap of the
        // window.
        QVERIFY2(strlFailures.isEmpty(), qPrintable(strlFailures.join(QLatin1Char('\n'))));
    }

    // Checks the message catalogue instead of windows: each entry of Entries and ExtraEntries is
    // looked up under both files.
    void Catalogue() {
        QStringList strlFailures;
        TPrgMsg prgGerman;
        TSpeakQuiet frmGerman(*m_pPaths, prgGerman);
        // Both files must load with result 0 before any entry is compared.
        QCOMPARE(frmGerman.LoadSpeakFile(QStringLiteral("deutsch.spk"), false), quint16(0));
        TPrgMsg prgEnglish;
        TSpeakQuiet frmEnglish(*m_pPaths, prgEnglish);
        QCOMPARE(frmEnglish.LoadSpeakFile(QStringLiteral("english.spk"), false), quint16(0));
        strlFailures << frmGerman.strlBoxes << frmEnglish.strlBoxes;
        for (const TPrgMsgEntryInfo& recEntry : TPrgMsg::Entries() + TPrgMsg::ExtraEntries()) {
            const QString strName = QString::fromLatin1(recEntry.strName);
            const QString strDefault = QString::fromUtf8(recEntry.strDefault);
            // The German file says what the program says without one.
            if (prgGerman.Text(strName) != strDefault) {
                strlFailures << QStringLiteral("German differs from the default: ") + strName;
            }
            const QString strEnglish = prgEnglish.Text(strName);
            // Unlike Windows, there is no letter check here, so a text without letters that is the
            // same under both files has to be listed in same-in-both.txt.
            if (strEnglish == strDefault && !IsSameInBoth(strEnglish)) {
                strlFailures << QStringLiteral("left German: %1 \"%2\"").arg(strName, strEnglish);
            }
        }
        QVERIFY2(strlFailures.isEmpty(), qPrintable(strlFailures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestLanguageCoverage)
#include "tst_LanguageCoverage.moc"
