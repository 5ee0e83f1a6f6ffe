#pragma once
// A read-only terminal view: shows a TRvDocument and reports its scroll and selection state to
// it, so new text scrolls into view only while the operator looks at the end.

#include "link/IRvView.h"

#include <QTextEdit>

class TRvView : public QTextEdit, public IRvView {
    Q_OBJECT
public:
    explicit TRvView(QWidget* parent = nullptr);

    bool ShowsEnd() const override;
    bool HasSelection() const override;
    void ScrollToEnd() override;
};
