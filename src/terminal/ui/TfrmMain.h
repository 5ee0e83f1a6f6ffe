#pragma once
// The program's main window: menus, the message pane and the status line. It grows with the
// controller link, the terminal windows and the rest of the program.

#include <QMainWindow>

class QAction;
class QLabel;
class QTextEdit;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

    // Appends one program message line to the message pane.
    void AddPrgMsg(const QString& strText);
    // Shows the data root and settings file in the status line.
    void SetLocations(const QString& strDataRoot, const QString& strSettingsFile);

Q_SIGNALS:
    // The operator asked to end the program (menu or window close).
    void CloseRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTextEdit* m_rveMsg = nullptr;
    QLabel* m_lblKtrTyp = nullptr;
    QLabel* m_lblDataRoot = nullptr;
    QAction* m_actPrgExit = nullptr;
};
