#pragma once
// The program-message catalogue: 165 named texts with German defaults, addressed by language
// records of the window "frmPrgMsg" (class TLabel). Texts may hold "%cr%" for a line break and
// placeholders that the user of the message fills (with SafeFormat, never as a printf format).

#include <QHash>
#include <QString>
#include <QStringList>

struct TPrgMsgEntryInfo {
    const char* strName;    // entry name, e.g. "lblErrNoConnect"
    const char* strDefault; // German default, UTF-8
};

class TPrgMsg {
public:
    // The window name under which language records address the catalogue.
    static const QString& WindowName();
    // Every entry in catalogue order.
    static const QList<TPrgMsgEntryInfo>& Entries();
    // The program's further texts, held and translated like the entries above.
    static const QList<TPrgMsgEntryInfo>& ExtraEntries();

    TPrgMsg();

    bool HasEntry(const QString& strEntry) const { return m_hshTexts.contains(strEntry); }
    // The stored text as it stands ("%cr%" not converted); empty for an unknown entry.
    QString Text(const QString& strEntry) const { return m_hshTexts.value(strEntry); }
    // Replaces an entry's text; false for an unknown entry.
    bool SetText(const QString& strEntry, const QString& strText);
    // Every entry back to its default.
    void Reset();

    // The current text with every "%cr%" turned into CR LF; empty for an unknown entry.
    QString GetMsg(const QString& strEntry) const;
    // As above; an entry the catalogue does not know gives strDefault (converted the same way).
    QString GetMsg(const QString& strEntry, const QString& strDefault) const;

    // "%cr%" -> CR LF.
    static QString CrMacroToBreak(QString strText);

private:
    QHash<QString, QString> m_hshTexts;
};
