/*
 * Carries language records onto live Qt objects. FromFields turns the CSV fields of a record into
 * a TLanguageRecordRec with an upper-case class. FindComponent looks the named object up inside a
 * window. ApplyToComponent picks the treatment for the record's class from a static table and runs
 * it. Each treatment first checks that the object is of a fitting Qt kind and returns false
 * otherwise. An empty text generally leaves captions and items as they are, while the hint is
 * handled separately by each treatment.
 */
#include "support/ui/SpeakApply.h"

#include "support/SafeFormat.h"
#include "support/TPrgMsg.h"
#include "support/TSpeakFile.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>

#include <functional>

// Missing fields become empty. The class is trimmed and upper-cased so it matches the keys of
// Treatments. "%cr%" is converted in text and hint only, while strHintAdd stays as written because
// ApplyNumberEdit uses it as a SafeFormat pattern.
TLanguageRecordRec TLanguageRecordRec::FromFields(const QStringList& strlFields) {
    const auto fnField = [&strlFields](int intIndex) {
        return intIndex < strlFields.size() ? strlFields.at(intIndex) : QString();
    };
    TLanguageRecordRec rec;
    rec.strWindow = fnField(0);
    rec.strComponent = fnField(1);
    rec.strClass = fnField(2).trimmed().toUpper();
    rec.strText = TPrgMsg::CrMacroToBreak(fnField(3));
    rec.strHint = TPrgMsg::CrMacroToBreak(fnField(4));
    rec.strHintAdd = fnField(5);
    return rec;
}

// Because FromFields already turned "%cr%" into CR LF, "Eins%cr%Zwei" yields ["Eins","Zwei"]; this
// is how multi-line records list tabs, items and columns.
QStringList TLanguageRecordRec::TextLines() const {
    return SpeakFile::SplitLines(strText);
}

namespace {

using TApplyFn = std::function<bool(QObject*, const TLanguageRecordRec&)>;

// Hint rule: a non-empty hint becomes the hint and is shown; an empty one switches the hint
// display off and keeps the hint text.
void ApplyHint(QObject* pComponent, const QString& strHint) {
    // The kHintProperty dynamic property keeps the last non-empty hint, so an empty record
    // switches only the tooltip off.
    if (!strHint.isEmpty()) {
        pComponent->setProperty(SpeakApply::kHintProperty, strHint);
    }
    // Actions get both tooltip and status tip, other widgets only a tooltip. An object that is
    // neither keeps only the property.
    if (auto* act = qobject_cast<QAction*>(pComponent)) {
        act->setToolTip(strHint);
        act->setStatusTip(strHint);
    } else if (auto* w = qobject_cast<QWidget*>(pComponent)) {
        w->setToolTip(strHint);
    }
}

// The tab of a page inside a tab widget; -1 when it is none.
int TabIndexOfPage(QWidget* pPage, QTabWidget** ppTabs) {
    // Walks every ancestor and stops at the first QTabWidget. indexOf gives -1 when the widget is
    // not one of its pages, for instance a control nested inside a page.
    for (QObject* pUp = pPage->parent(); pUp != nullptr; pUp = pUp->parent()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(pUp)) {
            *ppTabs = tabs;
            return tabs->indexOf(pPage);
        }
    }
    return -1;
}

// Text rule on the caption or text of a control; false when the kind has none.
bool ApplyCaption(QObject* pComponent, const QString& strText, bool bolPanels) {
    // The check order matters for objects matching more than one branch. An empty text still
    // counts as success, so TextRule goes on to apply the hint.
    const bool bolSet = !strText.isEmpty();
    if (auto* lbl = qobject_cast<QLabel*>(pComponent)) {
        if (bolSet) {
            lbl->setText(strText);
        }
    } else if (auto* btn = qobject_cast<QAbstractButton*>(pComponent)) {
        if (bolSet) {
            btn->setText(strText);
        }
    } else if (auto* grp = qobject_cast<QGroupBox*>(pComponent)) {
        if (bolSet) {
            grp->setTitle(strText);
        }
    } else if (auto* act = qobject_cast<QAction*>(pComponent)) {
        if (bolSet) {
            act->setText(strText);
        }
    } else if (auto* tlb = qobject_cast<QToolBar*>(pComponent); tlb != nullptr && bolPanels) {
        if (bolSet) {
            tlb->setWindowTitle(strText);
        }
    } else {
        return false;
    }
    return true;
}

bool TextRule(QObject* pComponent, const TLanguageRecordRec& rec, bool bolPanels) {
    if (!ApplyCaption(pComponent, rec.strText, bolPanels)) {
        return false;
    }
    ApplyHint(pComponent, rec.strHint);
    return true;
}

bool ApplyLabel(QObject* p, const TLanguageRecordRec& rec) {
    return qobject_cast<QLabel*>(p) != nullptr && TextRule(p, rec, false);
}

bool ApplyButton(QObject* p, const TLanguageRecordRec& rec) {
    return qobject_cast<QAbstractButton*>(p) != nullptr && TextRule(p, rec, false);
}

// Tool buttons, own buttons: a button or an action on a tool bar.
bool ApplyToolButton(QObject* p, const TLanguageRecordRec& rec) {
    // Accepts actions as well, since a tool-bar entry may exist only as a QAction.
    return (qobject_cast<QAbstractButton*>(p) != nullptr || qobject_cast<QAction*>(p) != nullptr) &&
           TextRule(p, rec, false);
}

bool ApplyCheck(QObject* p, const TLanguageRecordRec& rec) {
    // Check boxes and radio buttons are QAbstractButtons, so the same caption rule as for buttons
    // applies.
    return qobject_cast<QAbstractButton*>(p) != nullptr && TextRule(p, rec, false);
}

bool ApplyGroupBox(QObject* p, const TLanguageRecordRec& rec) {
    return qobject_cast<QGroupBox*>(p) != nullptr && TextRule(p, rec, false);
}

bool ApplyPanel(QObject* p, const TLanguageRecordRec& rec) {
    return (qobject_cast<QLabel*>(p) != nullptr || qobject_cast<QGroupBox*>(p) != nullptr ||
            qobject_cast<QToolBar*>(p) != nullptr) &&
           TextRule(p, rec, true);
}

bool ApplyMemo(QObject* p, const TLanguageRecordRec& rec) {
    // QPlainTextEdit and QTextEdit are separate Qt classes, so both are tested.
    if (auto* mem = qobject_cast<QPlainTextEdit*>(p)) {
        if (!rec.strText.isEmpty()) {
            mem->setPlainText(rec.strText);
        }
    } else if (auto* txt = qobject_cast<QTextEdit*>(p)) {
        if (!rec.strText.isEmpty()) {
            txt->setPlainText(rec.strText);
        }
    } else {
        return false;
    }
    ApplyHint(p, rec.strHint);
    return true;
}

// The own combo boxes: their shown text.
bool ApplyComboText(QObject* p, const TLanguageRecordRec& rec) {
    auto* cbx = qobject_cast<QComboBox*>(p);
    if (cbx == nullptr) {
        return false;
    }
    if (!rec.strText.isEmpty()) {
        const QSignalBlocker blocker(cbx);
        // An editable box shows the text in its edit field. A non-editable one shows it as
        // placeholder, which is visible only while no item is current. The blocker keeps these
        // changes from emitting signals.
        if (cbx->isEditable()) {
            cbx->setEditText(rec.strText);
        } else {
            cbx->setPlaceholderText(rec.strText);
        }
    }
    ApplyHint(p, rec.strHint);
    return true;
}

bool ApplyTabSheet(QObject* p, const TLanguageRecordRec& rec) {
    auto* w = qobject_cast<QWidget*>(p);
    QTabWidget* tabs = nullptr;
    const int intTab = w != nullptr ? TabIndexOfPage(w, &tabs) : -1;
    if (intTab < 0) {
        return false;
    }
    if (!rec.strText.isEmpty()) {
        tabs->setTabText(intTab, rec.strText);
    }
    if (!rec.strHint.isEmpty()) {
        w->setProperty(SpeakApply::kHintProperty, rec.strHint);
    }
    // The tab tooltip is set even for an empty hint, which clears it, while the page's hint
    // property keeps its last non-empty value.
    tabs->setTabToolTip(intTab, rec.strHint);
    return true;
}

// Replaces a tab bar's tabs by the lines: the existing ones are renamed, further lines added,
// tabs beyond the lines removed. The current tab stays where it can.
bool ApplyTabs(QObject* p, const TLanguageRecordRec& rec) {
    const QStringList strlLines = rec.TextLines();
    if (auto* bar = qobject_cast<QTabBar*>(p)) {
        if (!rec.strText.isEmpty()) {
            const QSignalBlocker blocker(bar);
            // Surplus tabs are removed from the end before renaming. For example, three tabs and
            // text "A%cr%B" remove tab 2, then rename tabs 0 and 1; the blocker keeps
            // currentChanged from firing.
            while (bar->count() > strlLines.size()) {
                bar->removeTab(bar->count() - 1);
            }
            for (int n = 0; n < strlLines.size(); ++n) {
                if (n < bar->count()) {
                    bar->setTabText(n, strlLines.at(n));
                } else {
                    bar->addTab(strlLines.at(n));
                }
            }
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
        // Pages cannot be made from text: only as many lines as pages.
        if (strlLines.size() > tabs->count()) {
            // This check runs before any change, so too many lines leave the tab widget untouched.
            // Fewer lines rename only the first pages.
            return false;
        }
        if (!rec.strText.isEmpty()) {
            for (int n = 0; n < strlLines.size(); ++n) {
                tabs->setTabText(n, strlLines.at(n));
            }
        }
    } else {
        return false;
    }
    ApplyHint(p, rec.strHint);
    return true;
}

bool ApplyListBox(QObject* p, const TLanguageRecordRec& rec) {
    auto* lst = qobject_cast<QListWidget*>(p);
    if (lst == nullptr) {
        return false;
    }
    if (!rec.strText.isEmpty()) {
        const QSignalBlocker blocker(lst);
        const int intRow = lst->currentRow();
        lst->clear();
        lst->addItems(rec.TextLines());
        // A current row that still exists is restored. A row of -1 (none) also passes and leaves
        // nothing current.
        if (intRow < lst->count()) {
            lst->setCurrentRow(intRow);
        }
    }
    ApplyHint(p, rec.strHint);
    return true;
}

// The entries are replaced; the chosen index stays when it still exists (the choice is a
// setting), and no change is reported for it.
bool ApplyComboItems(QObject* p, const TLanguageRecordRec& rec) {
    auto* cbx = qobject_cast<QComboBox*>(p);
    if (cbx == nullptr) {
        return false;
    }
    if (!rec.strText.isEmpty()) {
        const QSignalBlocker blocker(cbx);
        const int intIndex = cbx->currentIndex();
        cbx->clear();
        cbx->addItems(rec.TextLines());
        // For example, with index 4 chosen and three new lines the box ends with no current entry
        // (-1). Signals are blocked, so listeners see no change.
        cbx->setCurrentIndex(intIndex < cbx->count() ? intIndex : -1);
    }
    ApplyHint(p, rec.strHint);
    return true;
}

bool ApplyListView(QObject* p, const TLanguageRecordRec& rec) {
    auto* view = qobject_cast<QAbstractItemView*>(p);
    QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
    if (model == nullptr) {
        return false;
    }
    const QStringList strlLines = rec.TextLines();
    // More lines than model columns rejects the record without touching any header. The hint is
    // not used for list views.
    if (strlLines.size() > model->columnCount()) {
        return false;
    }
    if (!rec.strText.isEmpty()) {
        for (int n = 0; n < strlLines.size(); ++n) {
            model->setHeaderData(n, Qt::Horizontal, strlLines.at(n));
        }
    }
    return true;
}

bool ApplyMenuItem(QObject* p, const TLanguageRecordRec& rec) {
    QAction* act = qobject_cast<QAction*>(p);
    // For a QMenu the caption goes to its title and the hint goes to its menuAction. Unlike
    // ApplyHint, an empty hint here leaves the existing tips in place.
    if (auto* mnu = qobject_cast<QMenu*>(p)) {
        act = mnu->menuAction();
        if (!rec.strText.isEmpty()) {
            mnu->setTitle(rec.strText);
        }
    } else if (act != nullptr && !rec.strText.isEmpty()) {
        act->setText(rec.strText);
    }
    if (act == nullptr) {
        return false;
    }
    if (!rec.strHint.isEmpty()) {
        act->setToolTip(rec.strHint);
        act->setStatusTip(rec.strHint);
    }
    return true;
}

// A group box of radio buttons: the first line is the caption, the further lines the entries.
bool ApplyRadioGroup(QObject* p, const TLanguageRecordRec& rec) {
    auto* grp = qobject_cast<QGroupBox*>(p);
    // A layout is required because new buttons are added to it.
    if (grp == nullptr || grp->layout() == nullptr) {
        return false;
    }
    if (!rec.strText.isEmpty()) {
        const QStringList strlLines = rec.TextLines();
        grp->setTitle(strlLines.value(0));
        QList<QRadioButton*> lisButtons =
            grp->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
        int intChecked = -1;
        for (int n = 0; n < lisButtons.size(); ++n) {
            if (lisButtons.at(n)->isChecked()) {
                intChecked = n;
            }
        }
        // With N lines, N-1 buttons remain, and surplus ones are deleted from the end. For
        // example, three buttons, the second checked, and text "Title%cr%A%cr%B" keep two buttons
        // renamed A and B, and the second stays checked. A title-only text deletes them all.
        while (lisButtons.size() > strlLines.size() - 1) {
            delete lisButtons.takeLast();
        }
        for (int n = 1; n < strlLines.size(); ++n) {
            if (n - 1 < lisButtons.size()) {
                lisButtons.at(n - 1)->setText(strlLines.at(n));
            } else {
                auto* rbtn = new QRadioButton(strlLines.at(n), grp);
                grp->layout()->addWidget(rbtn);
                lisButtons << rbtn;
            }
        }
        if (intChecked >= 0 && intChecked < lisButtons.size()) {
            // The blocker keeps restoring the check from reporting a change.
            const QSignalBlocker blocker(lisButtons.at(intChecked));
            lisButtons.at(intChecked)->setChecked(true);
        }
    }
    ApplyHint(p, rec.strHint);
    return true;
}

bool ApplyNumberEdit(QObject* p, const TLanguageRecordRec& rec) {
    qlonglong intMin = 0;
    qlonglong intMax = 0;
    qlonglong intValue = 0;
    if (auto* spn = qobject_cast<QSpinBox*>(p)) {
        intMin = spn->minimum();
        intMax = spn->maximum();
        intValue = spn->value();
    } else if (auto* dspn = qobject_cast<QDoubleSpinBox*>(p)) {
        // Double bounds and values are rounded to whole numbers for the hint text.
        intMin = qRound64(dspn->minimum());
        intMax = qRound64(dspn->maximum());
        intValue = qRound64(dspn->value());
    } else {
        return false;
    }
    const QVariant varDefault = p->property(SpeakApply::kDefaultProperty);
    // A kDefaultProperty set on the control replaces the current value in the hint.
    if (varDefault.isValid()) {
        intValue = varDefault.toLongLong();
    }
    // Both kinds matched above are QWidget subclasses, so this cast refers to a widget.
    auto* w = static_cast<QWidget*>(p);
    // The record's text is never used here. An empty hint clears the tooltip but leaves any stored
    // hint property.
    if (rec.strHint.isEmpty()) {
        w->setToolTip(QString());
        return true;
    }
    // strHintAdd is filled in order with minimum, maximum and value. For example, range 0 to 100
    // with default property 50 gives 0, 100 and 50.
    const QString strHint = rec.strHint + QStringLiteral("\n\r") +
                            SafeFormat::Format(rec.strHintAdd, {QVariant(intMin), QVariant(intMax),
                                                                QVariant(intValue)});
    w->setProperty(SpeakApply::kHintProperty, strHint);
    w->setToolTip(strHint);
    return true;
}

// A non-empty text empties the field; it never sets it.
bool ApplyEdit(QObject* p, const TLanguageRecordRec& rec) {
    auto* edt = qobject_cast<QLineEdit*>(p);
    if (edt == nullptr) {
        return false;
    }
    if (!rec.strText.isEmpty()) {
        // The hint is still applied after clearing, as for the other controls.
        edt->clear();
    }
    ApplyHint(p, rec.strHint);
    return true;
}

// Controls with no text of their own: any widget is accepted and only the hint is applied.
bool ApplyHintOnly(QObject* p, const TLanguageRecordRec& rec) {
    if (qobject_cast<QWidget*>(p) == nullptr) {
        return false;
    }
    ApplyHint(p, rec.strHint);
    return true;
}

const QHash<QString, TApplyFn>& Treatments() {
    // The table is built once on first use. Its keys are upper case, matching FromFields; TFORM is
    // the one KnownClasses entry without a key.
    static const QHash<QString, TApplyFn> hshTreatments = [] {
        QHash<QString, TApplyFn> hsh;
        hsh.insert(QStringLiteral("TACTION"), [](QObject* p, const TLanguageRecordRec& rec) {
            auto* act = qobject_cast<QAction*>(p);
            if (act == nullptr) {
                return false;
            }
            if (!rec.strText.isEmpty()) {
                act->setText(rec.strText);
            }
            // An action with no hint uses its text as tooltip and status tip, so hovering it still
            // shows something.
            const QString strHint = rec.strHint.isEmpty() ? rec.strText : rec.strHint;
            act->setToolTip(strHint);
            act->setStatusTip(strHint);
            return true;
        });
        for (const char* pchr : {"TLABEL", "TSTATICTEXT", "TMYINETLABEL", "TBITMAPFONT"}) {
            hsh.insert(QLatin1String(pchr), ApplyLabel);
        }
        for (const char* pchr : {"TBUTTON"}) {
            hsh.insert(QLatin1String(pchr), ApplyButton);
        }
        for (const char* pchr : {"TCHECKBOX", "TRADIOBUTTON"}) {
            hsh.insert(QLatin1String(pchr), ApplyCheck);
        }
        for (const char* pchr : {"TADVTOOLBARBUTTON", "TSPEEDBUTTON", "TTOOLBUTTON", "TMYBUTTON"}) {
            hsh.insert(QLatin1String(pchr), ApplyToolButton);
        }
        hsh.insert(QStringLiteral("TGROUPBOX"), ApplyGroupBox);
        hsh.insert(QStringLiteral("TPANEL"), ApplyPanel);
        hsh.insert(QStringLiteral("TMYPANEL"), ApplyPanel);
        hsh.insert(QStringLiteral("TMEMO"), ApplyMemo);
        hsh.insert(QStringLiteral("TMYCOMBOBOX"), ApplyComboText);
        hsh.insert(QStringLiteral("TMYFLATCOMBOBOX"), ApplyComboText);
        hsh.insert(QStringLiteral("TTABSHEET"), ApplyTabSheet);
        hsh.insert(QStringLiteral("TTABSET"), ApplyTabs);
        hsh.insert(QStringLiteral("TTABCONTROL"), ApplyTabs);
        hsh.insert(QStringLiteral("TLISTBOX"), ApplyListBox);
        hsh.insert(QStringLiteral("TCOMBOBOX"), ApplyComboItems);
        hsh.insert(QStringLiteral("TLISTVIEW"), ApplyListView);
        hsh.insert(QStringLiteral("TMENUITEM"), ApplyMenuItem);
        hsh.insert(QStringLiteral("TRADIOGROUP"), ApplyRadioGroup);
        hsh.insert(QStringLiteral("TNUMBEREDIT"), ApplyNumberEdit);
        for (const char* pchr : {"TEDIT", "TMASKEDIT", "TQRGEDIT"}) {
            hsh.insert(QLatin1String(pchr), ApplyEdit);
        }
        for (const char* pchr :
             {"TBITMAPMASK", "TCOMPASS", "THYDRO", "TIMAGE", "TMYPROGRESSBAR", "TTRACKBAR"}) {
            hsh.insert(QLatin1String(pchr), ApplyHintOnly);
        }
        return hsh;
    }();
    return hshTreatments;
}

QObject* FindIn(QObject* pParent, const QString& strName) {
    // The first pass compares only direct children, so a direct child wins over any deeper object
    // of the same name. The second pass then searches each child's subtree in turn, depth first,
    // and the first match is returned.
    for (QObject* pChild : pParent->children()) {
        auto* w = qobject_cast<QWidget*>(pChild);
        // Another window is not part of this one (its own menus are).
        if (w != nullptr && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr) {
            continue;
        }
        if (pChild->objectName() == strName) {
            return pChild;
        }
    }
    for (QObject* pChild : pParent->children()) {
        auto* w = qobject_cast<QWidget*>(pChild);
        if (w != nullptr && w->isWindow() && qobject_cast<QMenu*>(w) == nullptr) {
            continue;
        }
        if (QObject* pFound = FindIn(pChild, strName)) {
            return pFound;
        }
    }
    return nullptr;
}

} // namespace

namespace SpeakApply {

QObject* FindComponent(QWidget* pWindow, const QString& strName) {
    // A null window or an empty name yields nullptr. The window itself is never compared, only its
    // descendants.
    if (pWindow == nullptr || strName.isEmpty()) {
        return nullptr;
    }
    return FindIn(pWindow, strName);
}

bool ApplyToComponent(QObject* pComponent, const TLanguageRecordRec& recRecord) {
    // strClass is looked up as it stands, without the trimming that HasTreatment does, which
    // relies on FromFields having normalised it. False means a null object, an unknown class, or
    // an object of the wrong kind for the class.
    const auto it = Treatments().constFind(recRecord.strClass);
    return pComponent != nullptr && it != Treatments().constEnd() && (*it)(pComponent, recRecord);
}

bool HasTreatment(const QString& strClass) {
    return Treatments().contains(strClass.trimmed().toUpper());
}

} // namespace SpeakApply
