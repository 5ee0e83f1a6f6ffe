#pragma once
// The text editor: a plain editor for the operator's text files in the save folder. Files are
// 8-bit Windows-1252 text with CR LF line ends and the extension ".txt". The window lives for
// the whole run; closing only hides it, and a changed text is offered for saving first.

#include <QMainWindow>
#include <QString>

#include <cstdint>

class QAction;
class QTextEdit;
class TPrgMsg;

class TfrmEdit : public QMainWindow {
    Q_OBJECT
public:
    // The value of the main window's active terminal window for this editor.
    static constexpr std::uint8_t kActiveWindowEdit = 3;
    // The name of a text that has no file yet.
    static const QString& NewFileName();

    // strSaveFolder: where the file dialogs start (the data root's "Save" folder).
    explicit TfrmEdit(const QString& strSaveFolder = QString(), QWidget* parent = nullptr);

    void SetSaveFolder(const QString& strFolder) { m_strSaveFolder = strFolder; }
    const QString& SaveFolder() const { return m_strSaveFolder; }

    // The right margin in columns (the setting "WordWrap", 10 to 80); lines wrap there on
    // screen only, the file keeps its lines.
    void SetWordWrap(int intColumns);
    int WordWrap() const { return m_intWordWrap; }

    // Appends the text as a line of its own and shows the editor.
    void StrToEdit(const QString& strWert);

    // The text as shown, lines separated by LF.
    QString Text() const;
    // Every edit sets it; loading, saving and a new text clear it.
    bool Changed() const { return m_bolChanged; }
    // The full path of the current file, or "New".
    const QString& FileName() const { return m_strFileName; }

    // The menu items' work. Each returns false when it was cancelled or failed.
    bool NewText();
    bool OpenText();
    bool SaveText();
    bool SaveTextAs();
    void CommentText();

    // Reads or writes a file directly (no dialog, no question); errors go to the error box.
    bool LoadFromFile(const QString& strPath);
    bool SaveToFile(const QString& strPath);

    // The message catalogue the window's messages are read from.
    void SetPrgMsg(const TPrgMsg* pPrgMsg) { m_pPrgMsg = pPrgMsg; }

public Q_SLOTS:
    // The window's own caption: the base caption becomes "Veska - " and this text.
    void SetFormCaption(const QString& strCaption);

Q_SIGNALS:
    // The window became active: the main window's active terminal window is now bytWindow.
    void TerminalWindowActivated(std::uint8_t bytWindow);

protected:
    // The operator's answers and the boxes; tests answer them without a modal dialog.
    virtual bool AskYesNo(const QString& strText);
    virtual void ShowError(const QString& strText);
    // The path chosen in the file dialogs; empty when cancelled.
    virtual QString AskOpenFileName(const QString& strFolder);
    virtual QString AskSaveFileName(const QString& strFolder, const QString& strSuggested);
    // The current text of a program-message entry (the default until the catalogue exists);
    // "%cr%" becomes a line break.
    virtual QString GetMsg(const QString& strEntry, const QString& strDefault) const;

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateMenus();
    void UpdateCaption();
    void SetFileName(const QString& strPath);
    // Asks whether to save a changed text; false when the operator wanted to save and the save
    // did not happen (the caller then stops).
    bool AskSaveChanges();

    QTextEdit* m_memEdit = nullptr;
    const TPrgMsg* m_pPrgMsg = nullptr;
    QString m_strBaseCaption;
    QString m_strSaveFolder;
    QString m_strFileName;
    int m_intWordWrap = 78;
    bool m_bolChanged = false;
};
