#pragma once
// Language files at run time: loads and checks a file, keeps its records in the language
// table and applies them to the windows by window and component name (the objectName) and
// class. The records of window "frmPrgMsg" go to the message catalogue. Windows created after
// a load translate themselves: their creator calls ApplyTo, and any window that is polished
// for the first time without that is translated then.

#include "support/TLanguageTable.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QWidget;
class TDataPaths;
class TPrgMsg;

class TfrmSpeak : public QObject {
    Q_OBJECT
public:
    // The language folder below the data root and the shipped data folder.
    static const QString& FolderName();
    // The publisher's name in the main window caption.
    static const QString& PublisherName();

    TfrmSpeak(const TDataPaths& paths, TPrgMsg& prgMsg, QObject* parent = nullptr);
    ~TfrmSpeak() override;

    // 0 valid (loaded and applied unless bolChkOnly), 1 another program version (error box
    // shown), 255 no usable file (an error box only when it could not be read).
    quint16 LoadSpeakFile(const QString& strSpkFileName, bool bolChkOnly);
    // Every record of the table for the window(s) of that name, in table order.
    void TranslateFormular(const QString& strFormName);
    // The records of the window's name applied to this window (for windows created after the
    // load; call it right after construction, before the window is filled).
    void ApplyTo(QWidget* pWindow);
    // Applies one record to every window of its name; false when it was not applied.
    bool ApplyLanguageRecord(const QString& strRecord);
    // The captions built from catalogue entries.
    void SetAllFixedPrgMsg();

    const TLanguageTable& LanguageTable() const { return m_table; }
    const QString& SpkAutor() const { return m_strSpkAutor; }
    const QString& SpkVer() const { return m_strSpkVer; }
    // "window:component" of every record that was not translated since the last clear.
    const QStringList& NotTranslated() const { return m_strlNotTranslated; }
    void ClearNotTranslated() { m_strlNotTranslated.clear(); }

    // The names of the valid language files of both folders (check-only loads).
    QStringList ListSpeakFiles();

Q_SIGNALS:
    // Texts of windows changed: the main window's menu tool bar mirrors its menu again.
    void MenusTranslated();

protected:
    bool eventFilter(QObject* pWatched, QEvent* event) override;
    // The boxes; tests collect the texts instead.
    virtual void ShowErrorBox(const QString& strText);
    virtual void ShowNotTranslatedBox(const QString& strText);

private:
    bool ApplyRecordTo(QWidget* pWindow, const QStringList& strlFields);
    bool ApplyToCatalogue(const QStringList& strlFields);
    void MarkTranslated(QWidget* pWindow);
    void NotTranslatedRecord(const QString& strWindow, const QString& strComponent);

    const TDataPaths& m_paths;
    TPrgMsg& m_prgMsg;
    TLanguageTable m_table;
    QString m_strSpkAutor;
    QString m_strSpkVer;
    QStringList m_strlNotTranslated;
    // Raised by every full load; a window carries the number it was translated with.
    int m_intGeneration = 1;
};
