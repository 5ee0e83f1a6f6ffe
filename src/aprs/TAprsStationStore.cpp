/*
 * Keeps one semicolon-separated, quoted record of 24 fields per station, filed in a hash under a
 * normalised key, with m_setOrder giving the order in which records are visited, removed by age
 * and saved. StoreStation builds the record from a decoded report and also a compare copy with the
 * volatile fields blanked. When a repeat matches the compare copy within kDuplicateMs, it is
 * dropped as a duplicate. Status texts are patched into the record of a known station. Records are
 * loaded and saved as Windows-1252 lines, and every change is announced through the Station
 * signals.
 */
#include "aprs/TAprsStationStore.h"

#include "aprs/AprsFields.h"
#include "support/CodePage.h"
#include "support/CsvCtrl.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <array>
#include <cmath>

namespace {

// Fields that a repeat of the same report may change without being a new report: reception
// time, time stamp, comment, route, the raw frame, and the status carried over from the
// stored record.
constexpr std::array<int, 9> kVolatileFields = {
    TAprsStationStore::kFldRxTime, TAprsStationStore::kFldTimeStamp, TAprsStationStore::kFldComment,
    TAprsStationStore::kFldCallTx, TAprsStationStore::kFldDesAdr,    TAprsStationStore::kFldVia,
    TAprsStationStore::kFldHeader, TAprsStationStore::kFldData,      TAprsStationStore::kFldStatus};

bool isBlank(QChar chrChar) {
    // Every control character and the blank count as blank, so tabs and line ends are trimmed too.
    return chrChar.unicode() <= 0x20;
}

// One field as the CSV writer appends it: blanks trimmed, quotes doubled, enclosed in quotes.
void appendQuoted(QString& strRecord, const QString& strValue) {
    // For example, ' a"b ' becomes '"a""b"'.
    qsizetype intStart = 0;
    qsizetype intEnd = strValue.size();
    while (intStart < intEnd && isBlank(strValue[intStart])) {
        ++intStart;
    }
    while (intEnd > intStart && isBlank(strValue[intEnd - 1])) {
        --intEnd;
    }
    strRecord.append(QLatin1Char('"'));
    for (qsizetype n = intStart; n < intEnd; ++n) {
        const QChar chrChar = strValue[n];
        if (chrChar == QLatin1Char('"')) {
            strRecord.append(QLatin1Char('"'));
        }
        strRecord.append(chrChar);
    }
    strRecord.append(QLatin1Char('"'));
}

constexpr bool isVolatileField(int intField) {
    for (int intVolatile : kVolatileFields) {
        if (intVolatile == intField) {
            return true;
        }
    }
    return false;
}

// The record of 24 fields and, when pstrCompare is given, the same record with the volatile
// fields left empty, in one pass.
QString joinFields(const QStringList& strlFields, QString* pstrCompare = nullptr) {
    QString strRecord;
    strRecord.reserve(256);
    if (pstrCompare != nullptr) {
        pstrCompare->clear();
        pstrCompare->reserve(128);
    }
    for (int intField = 0; intField < TAprsStationStore::kFieldCount; ++intField) {
        if (intField > 0) {
            strRecord.append(QLatin1Char(';'));
        }
        const qsizetype intStart = strRecord.size();
        appendQuoted(strRecord, strlFields.value(intField));
        if (pstrCompare != nullptr) {
            if (intField > 0) {
                pstrCompare->append(QLatin1Char(';'));
            }
            if (isVolatileField(intField)) {
                pstrCompare->append(QLatin1String("\"\""));
            } else {
                // Each field is copied from the record just written, so the two strings always
                // quote alike. As an example, two reports that differ only in comment and
                // reception time give equal compare strings.
                pstrCompare->append(QStringView(strRecord).mid(intStart));
            }
        }
    }
    return strRecord;
}

QString charCode(QChar chrChar) {
    return QString::number(chrChar.unicode());
}

// A latitude or longitude text that reads as a number within its range.
bool isReadableCoordinate(const QString& strValue, double extLimit) {
    bool bolOk = false;
    const double extValue = strValue.trimmed().toDouble(&bolOk);
    return bolOk && std::isfinite(extValue) && std::fabs(extValue) <= extLimit;
}

bool hasReadablePosition(const QString& strB, const QString& strL) {
    return isReadableCoordinate(strB, 90.0) && isReadableCoordinate(strL, 180.0);
}

} // namespace

TAprsStationStore::TAprsStationStore(QObject* pParent) : QObject(pParent) {}

QString TAprsStationStore::SetControlName(const QString& strOwner, const QString& strCall) {
    const QString strJoined = strOwner.trimmed() + strCall.trimmed();
    QString strName = QStringLiteral("AAprs");
    strName.reserve(5 + strJoined.size() * 2);
    for (QChar chrChar : strJoined) {
        // Letters and digits are kept and any other character becomes its decimal code. Owner ""
        // with call "DL1-9" gives "AAprsDL1459".
        const char16_t intCode = chrChar.unicode();
        const bool bolKeep = (intCode >= u'0' && intCode <= u'9') ||
                             (intCode >= u'A' && intCode <= u'Z') ||
                             (intCode >= u'a' && intCode <= u'z');
        if (bolKeep) {
            strName.append(chrChar);
        } else {
            strName.append(QString::number(intCode));
        }
    }
    return strName;
}

namespace {

QStringList recordFields(const TAprsInfo& recInfo, const QString& strStatus) {
    // Each entry's position in this list is its field index, which must match the kFld constants
    // that the store and the loader read back.
    return {
        recInfo.strCompName,
        CsvCtrl::EscapeText(recInfo.strCall),
        recInfo.strObjectOwner,
        recInfo.strB,
        recInfo.strL,
        charCode(recInfo.chrSymTab),
        charCode(recInfo.chrSymCode),
        charCode(recInfo.chrObjectStatus),
        charCode(recInfo.chrTrxTyp),
        recInfo.strTimeSav,
        recInfo.strTimeStamp,
        CsvCtrl::EscapeText(recInfo.strComment),
        QString::number(recInfo.intPort),
        recInfo.strCallTx,
        recInfo.strAprsDesAdr,
        recInfo.strVia,
        QString::number(recInfo.intAltitude),
        DegreesText(recInfo.extSpeed),
        DegreesText(recInfo.extRange),
        QString::number(recInfo.intCourse),
        QString::number(recInfo.bytMsgTyp),
        CsvCtrl::EscapeText(recInfo.strHeader),
        CsvCtrl::EscapeText(recInfo.strData),
        strStatus,
    };
}

} // namespace

QString TAprsStationStore::BuildRecord(const TAprsInfo& recInfo, const QString& strStatus) {
    return joinFields(recordFields(recInfo, strStatus));
}

qint64 TAprsStationStore::LocalTimeTextToUtcMs(const QString& strTime) {
    const QString strDigits = strTime.trimmed();
    // Any text that is not exactly 12 digits forming a valid date and time yields 0.
    if (strDigits.size() != 12) {
        return 0;
    }
    std::array<int, 6> arrParts{};
    for (int n = 0; n < 6; ++n) {
        bool bolOk = false;
        arrParts[n] = strDigits.mid(n * 2, 2).toInt(&bolOk);
        // toInt alone would accept a sign such as "+1", so both characters are also checked to be
        // digits.
        if (!bolOk || !strDigits[n * 2].isDigit() || !strDigits[n * 2 + 1].isDigit()) {
            return 0;
        }
    }
    // Two-digit years are read as 2000 onward, and the text is taken as local time.
    const QDate date(2000 + arrParts[0], arrParts[1], arrParts[2]);
    const QTime time(arrParts[3], arrParts[4], arrParts[5]);
    if (!date.isValid() || !time.isValid()) {
        return 0;
    }
    const QDateTime dtLocal(date, time);
    return dtLocal.isValid() ? dtLocal.toMSecsSinceEpoch() : 0;
}

QString TAprsStationStore::searchKey(const QString& strKey) {
    return CsvCtrl::RecordKey(strKey);
}

TAprsStationStore::TStationEntry TAprsStationStore::makeEntry(const QStringList& strlFields,
                                                              qint64 intRxUtcMs) {
    TStationEntry recEntry;
    recEntry.strRecord = joinFields(strlFields, &recEntry.strCompare);
    recEntry.strStatus = strlFields.value(kFldStatus).trimmed();
    recEntry.intRxUtcMs = intRxUtcMs;
    return recEntry;
}

TAprsStationStore::TStoreResult TAprsStationStore::StoreStation(const TAprsInfo& recIn) {
    // A report without a call, or without a latitude within ±90 and a longitude within ±180, is
    // not stored.
    if (recIn.strCall.trimmed().isEmpty() || recIn.strB.trimmed().isEmpty() ||
        recIn.strL.trimmed().isEmpty() || !hasReadablePosition(recIn.strB, recIn.strL)) {
        return TStoreResult::Rejected;
    }
    TAprsInfo recInfo = recIn;
    recInfo.strHeader = recInfo.strHeader.trimmed();
    recInfo.strData = recInfo.strData.trimmed();
    recInfo.strCompName = SetControlName(recInfo.strObjectOwner, recInfo.strCall);
    // An object or item with status "_" removes the stored station instead of being stored.
    if (recInfo.chrObjectStatus == QLatin1Char('_')) {
        RemoveStation(recInfo.strCompName);
        return TStoreResult::Killed;
    }
    CompleteForStore(recInfo);
    if (recInfo.chrSymCode == QLatin1Char('_')) {
        // A report with symbol code "_" gets message type 32.
        recInfo.bytMsgTyp = 32;
    }

    const QString strSearch = searchKey(recInfo.strCompName);
    auto it = m_hashStations.find(strSearch);
    QString strStatus;
    if (it != m_hashStations.end()) {
        // The status text set by StoreStatus is carried into the new record, so a position update
        // does not erase it.
        strStatus = it->strStatus;
    }
    TStationEntry recEntry = makeEntry(recordFields(recInfo, strStatus), recInfo.intRxUtcMs);

    if (it != m_hashStations.end()) {
        const qint64 intAgeMs = recEntry.intRxUtcMs - it->intRxUtcMs;
        // A duplicate returns before anything is replaced, so its reception time does not refresh
        // the stored one or extend the station's lifetime.
        if (recEntry.strCompare == it->strCompare && intAgeMs <= kDuplicateMs) {
            return TStoreResult::Duplicate;
        }
        *it = std::move(recEntry);
        emit StationChanged(recInfo.strCompName);
    } else {
        insertEntry(strSearch, std::move(recEntry));
        emit StationAdded(recInfo.strCompName);
    }
    return TStoreResult::Stored;
}

void TAprsStationStore::insertEntry(const QString& strSearch, TStationEntry&& recEntry) {
    m_hashStations.insert(strSearch, std::move(recEntry));
    m_setOrder.insert(strSearch);
}

bool TAprsStationStore::StoreStatus(const QString& strCall, const QString& strData) {
    // The key is built without an owner, so a status finds the sender's own station and never an
    // object it owns. A status for a station not yet stored is dropped.
    const QString strKey = SetControlName(QString(), strCall);
    auto it = m_hashStations.find(searchKey(strKey));
    if (it == m_hashStations.end()) {
        return false;
    }
    TStationEntry& recEntry = *it;
    recEntry.strStatus = CsvCtrl::EscapeText(DosUmlautsToAnsi(strData));
    recEntry.strRecord = CsvCtrl::SetField(kFldStatus, recEntry.strRecord, recEntry.strStatus);
    // The signal carries the key as written in the record rather than the search key, matching the
    // other signals.
    emit StationChanged(CsvCtrl::GetField(kFldKey, recEntry.strRecord));
    return true;
}

bool TAprsStationStore::RemoveStation(const QString& strKey) {
    const QString strSearch = searchKey(strKey);
    auto it = m_hashStations.find(strSearch);
    if (it == m_hashStations.end()) {
        return false;
    }
    const QString strStoredKey = CsvCtrl::GetField(kFldKey, it->strRecord);
    m_hashStations.erase(it);
    m_setOrder.erase(strSearch);
    emit StationRemoved(strStoredKey);
    return true;
}

int TAprsStationStore::RemoveExpired(qint64 intNowUtcMs, int intLifetimeMinutes) {
    if (intLifetimeMinutes <= 0) {
        return 0;
    }
    const qint64 intLimitMs = static_cast<qint64>(intLifetimeMinutes) * 60 * 1000;
    QStringList strlExpired;
    // Matches are collected first and removed afterwards, because RemoveStation changes
    // m_setOrder. With a 30-minute lifetime the limit is 1,800,000 ms. A record whose time could
    // not be read has 0 and is removed on the first pass.
    for (const QString& strSearch : m_setOrder) {
        if (intNowUtcMs - m_hashStations.value(strSearch).intRxUtcMs >= intLimitMs) {
            strlExpired.append(strSearch);
        }
    }
    for (const QString& strSearch : strlExpired) {
        RemoveStation(strSearch);
    }
    return static_cast<int>(strlExpired.size());
}

void TAprsStationStore::Clear() {
    m_hashStations.clear();
    m_setOrder.clear();
    emit StationsReset();
}

bool TAprsStationStore::Contains(const QString& strKey) const {
    return m_hashStations.contains(searchKey(strKey));
}

QString TAprsStationStore::Record(const QString& strKey) const {
    const auto it = m_hashStations.constFind(searchKey(strKey));
    return it == m_hashStations.cend() ? QString() : it->strRecord;
}

qint64 TAprsStationStore::RxUtcMs(const QString& strKey) const {
    const auto it = m_hashStations.constFind(searchKey(strKey));
    return it == m_hashStations.cend() ? -1 : it->intRxUtcMs;
}

QStringList TAprsStationStore::Records() const {
    QStringList strlRecords;
    strlRecords.reserve(m_hashStations.size());
    ForEachRecord([&strlRecords](const QString& strRecord) { strlRecords.append(strRecord); });
    return strlRecords;
}

void TAprsStationStore::ForEachRecord(
    const std::function<void(const QString& strRecord)>& fnVisit) const {
    for (const QString& strSearch : m_setOrder) {
        // Every key in m_setOrder has an entry in the hash, because insertEntry, RemoveStation,
        // Clear and LoadFromFile change both together.
        fnVisit(m_hashStations.constFind(strSearch)->strRecord);
    }
}

TAprsStationStore::TLoadResult TAprsStationStore::LoadFromFile(const QString& strPath) {
    TLoadResult recResult;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        // When the file cannot be opened, bolOk stays false and the current stations stay as they
        // are.
        return recResult;
    }
    const QString strText = CodePage::Cp1252ToUnicode(file.readAll());
    file.close();
    recResult.bolOk = true;

    TStationHash hashLoaded;
    for (QStringView strLine : QStringView(strText).split(QLatin1Char('\n'))) {
        // Trimming also removes the "\r" of lines that end in "\r\n".
        const QString strRecord = strLine.toString().trimmed();
        if (strRecord.isEmpty()) {
            continue;
        }
        const QStringList strlFields = CsvCtrl::GetFields(strRecord);
        const QString strSearch = searchKey(strlFields.value(kFldKey));
        if (strlFields.size() < kFieldCount || strSearch.isEmpty() ||
            !hasReadablePosition(strlFields[kFldLatitude], strlFields[kFldLongitude])) {
            ++recResult.intSkipped;
            continue;
        }
        TStationEntry recEntry =
            makeEntry(strlFields, LocalTimeTextToUtcMs(strlFields[kFldRxTime]));
        auto it = hashLoaded.find(strSearch);
        if (it == hashLoaded.end()) {
            hashLoaded.insert(strSearch, std::move(recEntry));
        } else {
            ++recResult.intSkipped;
            // A key seen twice counts as skipped. The record with the later or equal reception
            // time wins, so of two equal times the later line is kept.
            if (recEntry.intRxUtcMs >= it->intRxUtcMs) {
                *it = std::move(recEntry);
            }
        }
    }
    // A readable file replaces every station at once, and listeners get one StationsReset.
    m_hashStations = std::move(hashLoaded);
    m_setOrder.clear();
    for (auto it = m_hashStations.cbegin(); it != m_hashStations.cend(); ++it) {
        m_setOrder.insert(it.key());
    }
    recResult.intLoaded = Count();
    emit StationsReset();
    return recResult;
}

bool TAprsStationStore::SaveToFile(const QString& strPath, QString* pstrError) const {
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (pstrError != nullptr) {
            *pstrError = file.errorString();
        }
        return false;
    }
    QByteArray bytLine;
    for (const QString& strSearch : m_setOrder) {
        bytLine = CodePage::UnicodeToCp1252(m_hashStations.constFind(strSearch)->strRecord);
        bytLine.append("\r\n");
        if (file.write(bytLine) != bytLine.size()) {
            if (pstrError != nullptr) {
                *pstrError = file.errorString();
            }
            // QSaveFile writes to a temporary file, and cancelWriting discards it, so a failed
            // save leaves the existing file unchanged.
            file.cancelWriting();
            return false;
        }
    }
    // The target file is replaced only here, after every line has been written.
    if (!file.commit()) {
        if (pstrError != nullptr) {
            *pstrError = file.errorString();
        }
        return false;
    }
    return true;
}
