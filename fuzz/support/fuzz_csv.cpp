// CSV records and the field escape over arbitrary input. The input is read as Windows-1252
// text; its first line is the record under test, all lines form a small table.
#include "support/CodePage.h"
#include "support/CsvCtrl.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const QByteArray bytInput(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString strText = CodePage::Cp1252ToUnicode(bytInput);
    const QStringList strlLines = strText.split(QLatin1Char('\n'));
    const QString& strRecord = strlLines.first();

    // Reading fields: every index, also far beyond the end, agrees with the split form.
    const QStringList strlFields = CsvCtrl::GetFields(strRecord);
    for (int n = -1; n < strlFields.size() + 3; ++n) {
        const QString strField = CsvCtrl::GetField(n, strRecord);
        const QString strExpected = (n >= 0 && n < strlFields.size()) ? strlFields[n] : QString();
        if (strField != strExpected) {
            std::abort();
        }
    }

    // Editing: a value that was set reads back, other fields stay as they were. The first
    // fields and those around the end are enough; the check stays linear in the record.
    const QString strValue = strlLines.size() > 1 ? strlLines[1] : QStringLiteral("v;\"x\"");
    const int intCount = int(strlFields.size());
    for (int n = 0; n < intCount + 2; ++n) {
        if (n == 8 && intCount > 12) {
            n = intCount - 3;
        }
        const QStringList strlSet = CsvCtrl::GetFields(CsvCtrl::SetField(n, strRecord, strValue));
        if (strlSet.size() < std::max(intCount, n + 1) || strlSet[n] != strValue) {
            std::abort();
        }
        for (int m = 0; m < intCount; ++m) {
            if (m != n && strlSet[m] != strlFields[m]) {
                std::abort();
            }
        }
        CsvCtrl::DeleteField(n, strRecord);
    }
    // AppendField trims blanks (codes up to 32) from the value.
    qsizetype intFrom = 0;
    qsizetype intTo = strValue.size();
    while (intFrom < intTo && strValue[intFrom].unicode() <= 32) {
        ++intFrom;
    }
    while (intTo > intFrom && strValue[intTo - 1].unicode() <= 32) {
        --intTo;
    }
    const QStringList strlAppended = CsvCtrl::GetFields(CsvCtrl::AppendField(strValue, strRecord));
    if (strlAppended.last() != strValue.mid(intFrom, intTo - intFrom)) {
        std::abort();
    }

    // Escape: reversible, and the escaped form holds no blank, quote or separator.
    const QString strEscaped = CsvCtrl::EscapeText(strText);
    for (const QChar chrChar : strEscaped) {
        if (chrChar.unicode() <= 32 || chrChar == u'"' || chrChar == u';') {
            std::abort();
        }
    }
    if (CsvCtrl::UnescapeText(strEscaped) != strText) {
        std::abort();
    }
    CsvCtrl::UnescapeText(strText);

    // A small sorted table from the lines; every line's key is found where it lies.
    QStringList strlTable = strlLines.mid(0, 64);
    CsvCtrl::SortTable(strlTable);
    for (const QString& strLine : strlTable) {
        const CsvCtrl::TKeyRange recRange =
            CsvCtrl::FindKeyRange(CsvCtrl::GetField(0, strLine), strlTable);
        if (recRange.intFirst < 0 || recRange.intFirst > recRange.intLast ||
            recRange.intLast >= strlTable.size() ||
            CsvCtrl::CompareRecordKeys(strlTable[recRange.intFirst], strLine) != 0 ||
            CsvCtrl::CompareRecordKeys(strlTable[recRange.intLast], strLine) != 0) {
            std::abort();
        }
    }
    QStringList strlNormal = strlTable;
    CsvCtrl::NormaliseTable(strlNormal, 3);
    return 0;
}
