#pragma once
// How one language record is applied to one component, by the record's class. A component
// whose kind cannot take the record's class is left alone (the record counts as not applied).

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

struct TLanguageRecordRec {
    QString strWindow;    // field 0
    QString strComponent; // field 1
    QString strClass;     // field 2, upper case
    QString strText;      // field 3, "%cr%" turned into CR LF
    QString strHint;      // field 4, "%cr%" turned into CR LF
    QString strHintAdd;   // field 5, as it stands

    static TLanguageRecordRec FromFields(const QStringList& strlFields);
    // The text as lines (CR LF, CR or LF between them).
    QStringList TextLines() const;
};

namespace SpeakApply {

// The dynamic property that keeps a control's hint while its hint display is off.
inline constexpr char kHintProperty[] = "strHint";
// The dynamic property of a number edit's default value (else its value counts).
inline constexpr char kDefaultProperty[] = "intDefault";

// The component of that name owned by the window: its widgets, actions and menus, not those
// of other windows it is the parent of. nullptr when there is none.
QObject* FindComponent(QWidget* pWindow, const QString& strName);

// Applies the record (class other than TFORM) to the component; false when the class is not
// known or does not fit the component.
bool ApplyToComponent(QObject* pComponent, const TLanguageRecordRec& recRecord);

// True for the classes applied to components (every known class but TFORM).
bool HasTreatment(const QString& strClass);

} // namespace SpeakApply
