/*
 * Ordered builds the table that Replace stores. RecordsOf relies on that order so that
 * CsvCtrl::FindKeyRange can locate a window's run.
 */
#include "support/TLanguageTable.h"

#include "support/CsvCtrl.h"

#include <QSet>

#include <algorithm>

QStringList TLanguageTable::Ordered(const QStringList& strlRecords) {
    QStringList strlTable;
    strlTable.reserve(strlRecords.size());
    QSet<QString> setSeen;
    for (const QString& strRecord : strlRecords) {
        if (strRecord.trimmed().isEmpty()) {
            continue;
        }
        // Duplicates are found by case folding: "Abc" after "ABC" is dropped and the first
        // spelling is kept.
        const QString strFolded = strRecord.toCaseFolded();
        if (setSeen.contains(strFolded)) {
            continue;
        }
        setSeen.insert(strFolded);
        strlTable << strRecord;
    }
    // Whole-record order first; the stable sort by window then keeps it within each window.
    std::stable_sort(strlTable.begin(), strlTable.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    CsvCtrl::SortTable(strlTable);
    return strlTable;
}

void TLanguageTable::Replace(const QStringList& strlRecords) {
    m_strlRecords = Ordered(strlRecords);
}

QStringList TLanguageTable::RecordsOf(const QString& strWindow) const {
    QStringList strlResult;
    const CsvCtrl::TKeyRange recRange = CsvCtrl::FindKeyRange(strWindow, m_strlRecords);
    // A negative intFirst means no run for the window, so the result is empty.
    if (recRange.intFirst < 0) {
        return strlResult;
    }
    for (int n = recRange.intFirst; n <= recRange.intLast; ++n) {
        const QString& strRecord = m_strlRecords.at(n);
        // Only records whose first field equals strWindow exactly are taken from the range.
        if (CsvCtrl::GetField(0, strRecord) == strWindow) {
            strlResult << strRecord;
        }
    }
    return strlResult;
}
