#pragma once
// The command interpreter: a small always-on-top window with a one-line command box and the
// controller's current prompt text. Enter sends the line as a command (internal commands work
// here too); Escape sends an empty command line. The automatic interpreter shows it whenever
// the controller waits at a command prompt.

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;

class TfrmCmdInterpreter : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHistorySize = 50;

    explicit TfrmCmdInterpreter(QWidget* parent = nullptr);

    void SetPromptText(const QString& strPrompt);
    // Opened by the operator (actCmd) rather than by the automatic interpreter.
    void SetOpenedByHand(bool bolByHand) { m_bolOpenedByHand = bolByHand; }
    bool OpenedByHand() const { return m_bolOpenedByHand; }
    // While the automatic interpreter is on, sending keeps the window open.
    void SetAutomatic(bool bolAutomatic) { m_bolAutomatic = bolAutomatic; }

    // The lines sent, newest first (the setting "HistoryCommand" as a list).
    const QStringList& History() const { return m_lisHistory; }
    void SetHistory(const QStringList& lisHistory);

Q_SIGNALS:
    // A command line to send (empty for Escape).
    void CommandEntered(const QString& strLine);
    // Escape: the main window comes forward.
    void MainWindowWanted();

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SendLine();
    void Recall(int intStep);

    QLineEdit* m_edtCmd = nullptr;
    QLabel* m_lblPrompt = nullptr;
    bool m_bolOpenedByHand = false;
    bool m_bolAutomatic = false;
    QStringList m_lisHistory;
    int m_intHistoryPos = -1;
};
