/*
 * Runs a non-modal, stay-on-top dialog that takes one command line and emits it through
 * CommandEntered, keeping up to kHistorySize sent lines newest first. Key presses in the line edit
 * are caught by eventFilter: Enter goes through SendLine, Escape emits an empty line and
 * MainWindowWanted, and Up/Down walk the history through Recall. m_intHistoryPos is shared by
 * SendLine, SetHistory and Recall, and every path except Recall resets it to -1. m_bolAutomatic
 * decides whether sending or Escape closes the window. m_bolOpenedByHand makes event() close the
 * window when it is deactivated, and SendLine clears that flag.
 */
#include "terminal/ui/TfrmCmdInterpreter.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

TfrmCmdInterpreter::TfrmCmdInterpreter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCmdInterpreter"));
    setWindowTitle(QStringLiteral("Kommando Interpreter"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(false);

    m_lblPrompt = new QLabel(this);
    m_lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    m_lblPrompt->setMinimumWidth(60);
    m_lblPrompt->setStyleSheet(
        QStringLiteral("QLabel { font-family: monospace; font-weight: bold; }"));
    m_edtCmd = new QLineEdit(this);
    m_edtCmd->setObjectName(QStringLiteral("edtCmd"));
    m_edtCmd->setMinimumWidth(320);
    m_edtCmd->setMaxLength(250);
    m_edtCmd->setToolTip(
        QStringLiteral("Enter: senden - Escape: leere Zeile - Pfeil auf/ab: frühere Zeilen"));
    // The dialog filters the edit's own key presses, so Enter, Escape and the arrows are handled
    // here before the line edit or the dialog's default Escape and Enter handling can act on them.
    m_edtCmd->installEventFilter(this);
    auto* layMain = new QHBoxLayout(this);
    layMain->addWidget(m_lblPrompt);
    layMain->addWidget(m_edtCmd, 1);
}

void TfrmCmdInterpreter::SetPromptText(const QString& strPrompt) {
    m_lblPrompt->setText(strPrompt);
}

void TfrmCmdInterpreter::SetHistory(const QStringList& lisHistory) {
    // Longer lists are cut to their first 50 entries. The position goes back to -1, so the next Up
    // shows the newest line.
    m_lisHistory = lisHistory.mid(0, kHistorySize);
    m_intHistoryPos = -1;
}

void TfrmCmdInterpreter::SendLine() {
    const QString strLine = m_edtCmd->text();
    m_edtCmd->clear();
    // A blank or whitespace-only line is still emitted below, but it is not stored in the history.
    if (!strLine.trimmed().isEmpty()) {
        // A repeated line moves to the front instead of appearing twice. For example, history
        // ["b","a"] plus sending "a" gives ["a","b"]. The comparison is exact, so "a " and "a" are
        // different entries.
        m_lisHistory.removeAll(strLine);
        m_lisHistory.prepend(strLine);
        while (m_lisHistory.size() > kHistorySize) {
            m_lisHistory.removeLast();
        }
    }
    m_intHistoryPos = -1;
    m_bolOpenedByHand = false;
    // This is emitted even for an empty line, after the edit is cleared and the history is
    // updated.
    Q_EMIT CommandEntered(strLine);
    if (!m_bolAutomatic) {
        close();
    }
}

void TfrmCmdInterpreter::Recall(int intStep) {
    if (m_lisHistory.isEmpty()) {
        return;
    }
    // -1 stands for the empty line below the newest entry. With 3 entries at -1: Up gives 0
    // (newest), Up at 2 stays 2, and Down from 0 gives -1 and clears the edit.
    m_intHistoryPos = qBound(-1, m_intHistoryPos + intStep, int(m_lisHistory.size()) - 1);
    m_edtCmd->setText(m_intHistoryPos < 0 ? QString() : m_lisHistory.at(m_intHistoryPos));
}

bool TfrmCmdInterpreter::eventFilter(QObject* pWatched, QEvent* event) {
    if (pWatched != m_edtCmd || event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(pWatched, event);
    }
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        SendLine();
        return true;
    case Qt::Key_Escape:
        m_edtCmd->clear();
        Q_EMIT CommandEntered(QString());
        Q_EMIT MainWindowWanted();
        if (!m_bolAutomatic) {
            close();
        }
        return true;
    case Qt::Key_Up:
        Recall(1);
        return true;
    case Qt::Key_Down:
        Recall(-1);
        return true;
    default:
        // Other keys return false, so they reach the line edit for normal typing.
        return false;
    }
}

bool TfrmCmdInterpreter::event(QEvent* event) {
    // Opened by hand, it goes away when the operator turns to another window.
    if (event->type() == QEvent::WindowDeactivate && m_bolOpenedByHand && isVisible()) {
        m_bolOpenedByHand = false;
        close();
    }
    if (event->type() == QEvent::Show) {
        // Each time it is shown, typing goes straight into the command box.
        m_edtCmd->setFocus();
    }
    return QDialog::event(event);
}
