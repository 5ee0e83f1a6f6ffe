#pragma once
// The table of heard APRS stations: one CSV record of 24 fields per station, keyed by the
// station key of SetControlName, with the receive time in UTC kept beside each record.
//
// Index: a hash from the search key (field 0, trimmed, upper case) to the entry, and beside it
// the search keys in order (a std::set, the order the table is searched in). A report of a
// known station, by far the most frequent case under a full feed, costs one hash lookup; only
// a new or removed station touches the ordered set (O(log n)). The ordered listing walks the
// set. Neither needs re-sorting or the shifting of 100 000 records that an insert into a
// sorted list would.
//
// Observers (station list, map) follow the signals; every change is announced after the
// table holds it.

#include "aprs/TAprsInfo.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>

class TAprsStationStore : public QObject {
    Q_OBJECT

public:
    // Field numbers of the station record.
    enum TStationField {
        kFldKey = 0,
        kFldCall = 1, // escaped
        kFldOwner = 2,
        kFldLatitude = 3,
        kFldLongitude = 4,
        kFldSymTab = 5,       // decimal character code
        kFldSymCode = 6,      // decimal character code
        kFldObjectStatus = 7, // decimal character code
        kFldTrxTyp = 8,       // decimal character code
        kFldRxTime = 9,       // local "yymmddhhnnss"
        kFldTimeStamp = 10,
        kFldComment = 11, // escaped
        kFldPort = 12,
        kFldCallTx = 13,
        kFldDesAdr = 14,
        kFldVia = 15,
        kFldAltitude = 16,
        kFldSpeed = 17,
        kFldRange = 18,
        kFldCourse = 19,
        kFldMsgTyp = 20,
        kFldHeader = 21, // escaped
        kFldData = 22,   // escaped
        kFldStatus = 23, // escaped
        kFieldCount = 24
    };

    enum class TStoreResult {
        Rejected,  // no call, or no readable position
        Stored,    // added or replaced
        Duplicate, // same report within 20 seconds: dropped
        Killed     // killed object or item: removed
    };

    struct TLoadResult {
        bool bolOk = false; // the file could be read
        int intLoaded = 0;  // stations in the table afterwards
        int intSkipped = 0; // damaged lines and older duplicates
    };

    // A report that repeats the stored one is dropped while the stored one is this young.
    static constexpr qint64 kDuplicateMs = 20 * 1000;

    explicit TAprsStationStore(QObject* pParent = nullptr);

    // "AAprs" + trimmed owner and call, every character that is not an ASCII letter or digit
    // replaced by its decimal code.
    static QString SetControlName(const QString& strOwner, const QString& strCall);
    // The station record of a report (field 0 from recInfo.strCompName); strStatus is field 23
    // as stored (already escaped).
    static QString BuildRecord(const TAprsInfo& recInfo, const QString& strStatus = QString());
    // The local 12-digit reception text as milliseconds since 1970 UTC; 0 when unreadable.
    static qint64 LocalTimeTextToUtcMs(const QString& strTime);

    // A position, object or item report; completes it (CompleteForStore) before keeping it.
    // Ages are taken from recInfo.intRxUtcMs.
    TStoreResult StoreStation(const TAprsInfo& recInfo);
    // Attaches a status or positionless weather report to a known station; false when the
    // station is not in the table.
    bool StoreStatus(const QString& strCall, const QString& strData);
    // False when the key is not in the table.
    bool RemoveStation(const QString& strKey);
    // Removes every station received intLifetimeMinutes or more before intNowUtcMs; nothing
    // when the lifetime is 0 or less. Returns the number removed.
    int RemoveExpired(qint64 intNowUtcMs, int intLifetimeMinutes);
    void Clear();

    int Count() const { return static_cast<int>(m_hashStations.size()); }
    bool Contains(const QString& strKey) const;
    // The station's record; empty when unknown. Keys are compared without regard to case.
    QString Record(const QString& strKey) const;
    // Receive time in milliseconds since 1970 UTC; -1 when unknown.
    qint64 RxUtcMs(const QString& strKey) const;
    // The table in key order.
    QStringList Records() const;
    void ForEachRecord(const std::function<void(const QString& strRecord)>& fnVisit) const;

    // Replaces the table by the stations of a "Stn.dat" file (Windows-1252, one record a
    // line): sorted, one record per key (the latest reception wins), lines with fewer than 24
    // fields, an empty key or unreadable coordinates skipped.
    TLoadResult LoadFromFile(const QString& strPath);
    // Writes the table in key order; the file is replaced only when it was written whole.
    bool SaveToFile(const QString& strPath, QString* pstrError = nullptr) const;

signals:
    void StationAdded(const QString& strKey);
    void StationChanged(const QString& strKey);
    void StationRemoved(const QString& strKey);
    // The whole table changed (loaded or cleared).
    void StationsReset();

private:
    struct TStationEntry {
        QString strRecord;
        QString strCompare; // the record without the fields a repeat may change
        QString strStatus;  // field 23 as stored
        qint64 intRxUtcMs = 0;
    };
    using TStationHash = QHash<QString, TStationEntry>;

    static QString searchKey(const QString& strKey);
    static TStationEntry makeEntry(const QStringList& strlFields, qint64 intRxUtcMs);

    // Stores under a search key and keeps the ordered keys in step.
    void insertEntry(const QString& strSearch, TStationEntry&& recEntry);

    TStationHash m_hashStations;
    std::set<QString> m_setOrder;
};
