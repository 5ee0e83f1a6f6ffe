#pragma once
// The language table: the language records of the loaded language file. Records equal up to
// letter case are kept once (the first); the table is ordered by window name (the order of
// CsvCtrl::SortTable, so that FindKeyRange finds a window's run) and, within a window, by the
// whole record text without regard to letter case. Replaced as a whole by every full load.

#include <QStringList>

class TLanguageTable {
public:
    // Takes the records of a file (blank lines are left out).
    void Replace(const QStringList& strlRecords);
    void Clear() { m_strlRecords.clear(); }

    const QStringList& Records() const { return m_strlRecords; }
    bool IsEmpty() const { return m_strlRecords.isEmpty(); }

    // The records whose window field equals strWindow exactly, in table order.
    QStringList RecordsOf(const QString& strWindow) const;

    // Sorts and de-duplicates as Replace does (tools and tests).
    static QStringList Ordered(const QStringList& strlRecords);

private:
    QStringList m_strlRecords;
};
