/*
 * A read-only, selectable QTextEdit that answers the IRvView queries from its vertical scroll bar
 * and its text cursor.
 */
#include "link/ui/TRvView.h"

#include <QScrollBar>

TRvView::TRvView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool TRvView::ShowsEnd() const {
    const QScrollBar* pBar = verticalScrollBar();
    // A position within two steps of the maximum still counts as showing the end.
    return pBar->value() >= pBar->maximum() - 2;
}

bool TRvView::HasSelection() const {
    return textCursor().hasSelection();
}

void TRvView::ScrollToEnd() {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}
