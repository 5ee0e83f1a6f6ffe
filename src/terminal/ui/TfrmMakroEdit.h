#pragma once
// The macro editor: a short description and a macro text, with menus that insert macros at the
// cursor and a preview that shows the text as the preview mode of the macro expander gives it.
// Shift+Enter takes the text over ("OK"), Escape discards the edits ("Abbrechen").

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class TMacroExpander;
class TPrgMsg;

class TfrmMakroEdit : public QDialog {
    Q_OBJECT
public:
    // The expander must outlive the window; the preview only reads from it.
    explicit TfrmMakroEdit(TMacroExpander& expander, QWidget* parent = nullptr);

    void SetDescription(const QString& strDescription);
    QString Description() const;
    // The macro text with CR LF line breaks. Setting it also makes it the text taken over.
    void SetMakroText(const QString& strText);
    QString MakroText() const;

    // The preview: the memo shows the expansion, read-only, and the macro menus are disabled.
    void SetPreview(bool bolPreview);
    bool Preview() const { return m_bolPreview; }

    // Accepting takes the text over; every way of closing returns to edit mode and puts the
    // text last taken over back into the memo.
    void done(int intResult) override;

    // The message catalogue the window's texts are read from.
    void SetPrgMsg(const TPrgMsg* pPrgMsg) {
        m_pPrgMsg = pPrgMsg;
        SetPreview(m_bolPreview); // the head text again, from the catalogue
    }

public Q_SLOTS:
    // The window's own caption; the program name is put in front.
    void SetFormCaption(const QString& strCaption);

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override;
    // The current text of a program-message entry (the default until the catalogue exists).
    virtual QString GetMsg(const QString& strEntry, const QString& strDefault) const;

private:
    void CreateMenus(QMenuBar* mnuBar);
    // One menu of macros; an empty macro "%%" stands for a separator.
    void AddMakroMenu(QMenuBar* mnuBar, const char* szName, const QString& strCaption,
                      const QStringList& strlMakros);
    void InsertMakro(const QString& strMakro);
    // The text being edited, with LF line breaks (kept aside while the preview shows).
    QString EditText() const;

    TMacroExpander& m_expander;
    const TPrgMsg* m_pPrgMsg = nullptr;
    QLabel* m_lblHead = nullptr;
    QLineEdit* m_edtDescription = nullptr;
    QPlainTextEdit* m_memMakro = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QList<QMenu*> m_lisMakroMenus;
    QAction* m_mnuPreview = nullptr;
    QAction* m_mnuEditMode = nullptr;
    bool m_bolPreview = false;
    QString m_strEditText;
    QString m_strTakenText;
    QString m_strTakenDescription;
};
