/*
 * Checks the APRS station store on its own, without any connection: building keys from owner and
 * call, the field layout of a stored record, which reports are rejected, taken as repeats or kill
 * an object, status text, removal by age, and reading and writing the station file. Each test
 * fills a fresh store with reports built by positionReport, then reads the result back through
 * Record, RxUtcMs, Count or the store's signals. Fields are split and joined with CsvCtrl, so
 * expected records are built the same way the store writes them. Loading replaces the whole store
 * and emits one reset signal.
 */
#include "aprs/TAprsStationStore.h"
#include "support/CsvCtrl.h"

#include <QDateTime>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TStore = TAprsStationStore;
using TResult = TAprsStationStore::TStoreResult;

constexpr qint64 kT0 = 1'790'000'000'000; // some instant in 2026, UTC ms

// One position report with course 088 and speed 036 at the start of its comment. Tests change
// single fields of it to reach one case each. The header has blanks at both ends so the record
// shows whether it is trimmed.
TAprsInfo positionReport(const QString& strCall = QStringLiteral("N0CALL-9")) {
    TAprsInfo rec;
    rec.strCall = strCall;
    rec.strB = QStringLiteral("49.0583333333333");
    rec.strL = QStringLiteral("-72.0291666666667");
    rec.chrSymTab = QLatin1Char('/');
    rec.chrSymCode = QLatin1Char('>');
    rec.chrTrxTyp = QLatin1Char('A');
    rec.strTimeSav = QStringLiteral("260612101500");
    rec.strComment = QStringLiteral("088/036 Lead car");
    rec.strHeader = QStringLiteral("  fm N0CALL-9 to APRS via WIDE1-1 ctl UI pid F0  ");
    rec.strData = QStringLiteral("!4903.50N/07201.75W>088/036 Lead car");
    rec.strAprsDesAdr = QStringLiteral("APRS");
    rec.strVia = QStringLiteral("WIDE1-1");
    rec.intPort = 1;
    rec.intRxUtcMs = kT0;
    return rec;
}

// Reads one field of a stored record by its index, such as TStore::kFldComment.
QString field(const QString& strRecord, int intField) {
    return CsvCtrl::GetField(intField, strRecord);
}

// Returns an empty path when the file cannot be opened or not all bytes are written, so the
// caller's isEmpty check fails the test.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytContent) {
    const QString strPath = dir.filePath(QStringLiteral("Stn.dat"));
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytContent) != bytContent.size()) {
        return QString();
    }
    return strPath;
}

// A file line of 24 fields with the given key, latitude and reception time.
QByteArray fileLine(const QString& strKey, const QString& strLat, const QString& strTime,
                    const QString& strComment = QStringLiteral("x")) {
    QString strRecord;
    // Every field but the key, latitude, longitude, reception time and comment is "0", so a line
    // differs from the next only in the values given.
    for (int n = 0; n < TStore::kFieldCount; ++n) {
        QString strValue = QStringLiteral("0");
        switch (n) {
        case TStore::kFldKey:
            strValue = strKey;
            break;
        case TStore::kFldLatitude:
            strValue = strLat;
            break;
        case TStore::kFldLongitude:
            strValue = QStringLiteral("12.5");
            break;
        case TStore::kFldRxTime:
            strValue = strTime;
            break;
        case TStore::kFldComment:
            strValue = strComment;
            break;
        default:
            break;
        }
        strRecord = CsvCtrl::AppendField(strValue, strRecord);
    }
    // Latin-1 with CR LF, as the tests expect the store to read its file.
    return strRecord.toLatin1() + "\r\n";
}

} // namespace

class TstAprsStationStore : public QObject {
    Q_OBJECT

private slots:
    // Qt's test mode points QStandardPaths at test locations, so nothing the store may look up
    // there touches the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void controlName_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("key");
        // Expected keys start with "AAprs", then the owner for objects, then the call, where each
        // character outside letters and digits is written as its decimal code: '-' gives 45, so
        // "N0CALL-9" gives "N0CALL459".
        QTest::newRow("station") << ""
                                 << "N0CALL-9"
                                 << "AAprsN0CALL459";
        QTest::newRow("object") << "N0CALL"
                                << "Obj 1"
                                << "AAprsN0CALLObj321";
        // Owner and call are trimmed before the key is built, so this row gives the same key as
        // "object".
        QTest::newRow("trimmed") << " N0CALL "
                                 << " Obj 1  "
                                 << "AAprsN0CALLObj321";
        // 'Ä' is not ASCII and appears as its code 196 in the key, '/' as 47.
        QTest::newRow("non-ascii") << "" << QString::fromUtf8("DÄ/1") << "AAprsD196471";
    }
    void controlName() {
        QFETCH(QString, owner);
        QFETCH(QString, call);
        QFETCH(QString, key);
        QCOMPARE(TStore::SetControlName(owner, call), key);
    }

    void recordForm() {
        // Stores an object and compares the whole record, field by field and as one string,
        // against the values built below.
        TStore store;
        QSignalSpy spyAdded(&store, &TStore::StationAdded);
        TAprsInfo rec = positionReport(QStringLiteral("Obj 1"));
        rec.strObjectOwner = QStringLiteral("N0CALL");
        rec.chrObjectStatus = QLatin1Char('*');
        rec.strTimeStamp = QStringLiteral("092345z");
        rec.strCallTx = QStringLiteral("DB0XY");
        QCOMPARE(store.StoreStation(rec), TResult::Stored);
        QCOMPARE(spyAdded.count(), 1);
        QCOMPARE(spyAdded.at(0).at(0).toString(), QStringLiteral("AAprsN0CALLObj321"));

        // The name keeps its blank as "$32", and so does the comment. The four numbers after the
        // longitude are the character codes of '/', '>', '*' and 'A': symbol table, symbol code,
        // object status and transmitter type. Course 88 and speed 36 come from the "088/036" that
        // the comment no longer holds. The header is stored trimmed and escaped.
        const QStringList strlExpected = {
            "AAprsN0CALLObj321",
            "Obj$321",
            "N0CALL",
            "49.0583333333333",
            "-72.0291666666667",
            "47",
            "62",
            "42",
            "65",
            "260612101500",
            "092345z",
            "$32Lead$32car",
            "1",
            "DB0XY",
            "APRS",
            "WIDE1-1",
            "-1",
            "36",
            "-1",
            "88",
            "0",
            CsvCtrl::EscapeText(QStringLiteral("fm N0CALL-9 to APRS via WIDE1-1 ctl UI pid F0")),
            CsvCtrl::EscapeText(QStringLiteral("!4903.50N/07201.75W>088/036 Lead car")),
            ""};
        QString strAppended;
        for (const QString& strValue : strlExpected) {
            strAppended = CsvCtrl::AppendField(strValue, strAppended);
        }
        // Looked up in lower case: a key matches regardless of case.
        const QString strRecord = store.Record(QStringLiteral("aaprsn0callobj321"));
        QCOMPARE(CsvCtrl::GetFields(strRecord), strlExpected);
        QCOMPARE(strRecord, strAppended);
        // The receive time in UTC milliseconds is kept next to the record and is not one of its
        // fields.
        QCOMPARE(store.RxUtcMs(QStringLiteral("AAprsN0CALLObj321")), kT0);
    }

    // A weather station keeps its comment unread and gets message type 32.
    void weatherStationRecord() {
        TStore store;
        TAprsInfo rec = positionReport(QStringLiteral("WX1ABC"));
        // Symbol '_' marks a weather station, so "220/004" is not read as course and speed and the
        // course field stays -1.
        rec.chrSymCode = QLatin1Char('_');
        rec.strComment = QStringLiteral("220/004g005t077");
        QCOMPARE(store.StoreStation(rec), TResult::Stored);
        const QString strRecord = store.Record(QStringLiteral("AAprsWX1ABC"));
        QCOMPARE(field(strRecord, TStore::kFldMsgTyp), QStringLiteral("32"));
        QCOMPARE(field(strRecord, TStore::kFldCourse), QStringLiteral("-1"));
        QCOMPARE(field(strRecord, TStore::kFldComment), QStringLiteral("220/004g005t077"));
    }

    void rejected_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        // A blank call, an empty or blank coordinate, a comma decimal with trailing text, and a
        // latitude above 90 each reject the report, and the store stays empty.
        QTest::newRow("no call") << "  "
                                 << "49.1"
                                 << "8.2";
        QTest::newRow("no latitude") << "N0CALL"
                                     << ""
                                     << "8.2";
        QTest::newRow("no longitude") << "N0CALL"
                                      << "49.1"
                                      << " ";
        QTest::newRow("unreadable") << "N0CALL"
                                    << "49,1x"
                                    << "8.2";
        QTest::newRow("out of range") << "N0CALL"
                                      << "91"
                                      << "8.2";
    }
    void rejected() {
        QFETCH(QString, call);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        TStore store;
        TAprsInfo rec = positionReport(call);
        rec.strB = lat;
        rec.strL = lon;
        QCOMPARE(store.StoreStation(rec), TResult::Rejected);
        QCOMPARE(store.Count(), 0);
    }

    // The age of the stored report comes from the UTC receive time; the local time text may
    // jump at a daylight-saving change without effect.
    void duplicateRule_data() {
        // A second report of the same station within 20 s of the first is a repeat unless
        // position, symbol or port changed; comment and route alone do not make it new. The age is
        // taken from intRxUtcMs, not from the local time text.
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<QString>("firstTime");
        QTest::addColumn<QString>("secondTime");
        QTest::addColumn<bool>("stored");
        const QString t1 = QStringLiteral("260612101500");
        const QString t2 = QStringLiteral("260612101520");
        // 20 s is still a repeat, 21 s is not: the limit is inclusive at 20 000 ms.
        QTest::newRow("same at 20 s") << "" << qint64(20'000) << t1 << t2 << false;
        QTest::newRow("same at 21 s") << "" << qint64(21'000) << t1 << t2 << true;
        QTest::newRow("comment only") << "comment" << qint64(5'000) << t1 << t2 << false;
        QTest::newRow("route only") << "route" << qint64(5'000) << t1 << t2 << false;
        QTest::newRow("position") << "position" << qint64(1'000) << t1 << t2 << true;
        QTest::newRow("symbol") << "symbol" << qint64(1'000) << t1 << t2 << true;
        QTest::newRow("port") << "port" << qint64(1'000) << t1 << t2 << true;
        // The local time text goes back by about an hour at the clock change, while the UTC age is
        // 10 s, so the report stays a repeat.
        QTest::newRow("local clock back an hour") << "" << qint64(10'000) << "261025025955"
                                                  << "261025020005" << false;
        QTest::newRow("local clock forward an hour") << "" << qint64(10'000) << "260329015955"
                                                     << "260329030005" << false;
        // The text is 5 s apart, but the UTC age is an hour, so it is stored.
        QTest::newRow("text close, utc an hour apart") << "" << qint64(3'600'000) << "261025020000"
                                                       << "261025020005" << true;
    }
    void duplicateRule() {
        QFETCH(QString, change);
        QFETCH(qint64, ageMs);
        QFETCH(QString, firstTime);
        QFETCH(QString, secondTime);
        QFETCH(bool, stored);
        TStore store;
        TAprsInfo rec = positionReport();
        rec.strTimeSav = firstTime;
        QCOMPARE(store.StoreStation(rec), TResult::Stored);
        const QString strFirst = store.Record(QStringLiteral("AAprsN0CALL459"));
        QSignalSpy spyChanged(&store, &TStore::StationChanged);

        rec.strTimeSav = secondTime;
        // The age is measured from kT0, the receive time of the first report.
        rec.intRxUtcMs = kT0 + ageMs;
        if (change == QLatin1String("comment")) {
            rec.strComment = QStringLiteral("088/036 other text");
            rec.strData = QStringLiteral("!4903.50N/07201.75W>088/036 other text");
        } else if (change == QLatin1String("route")) {
            rec.strVia = QStringLiteral("WIDE2-2");
            rec.strCallTx = QStringLiteral("DB0AB");
            rec.strHeader = QStringLiteral("fm N0CALL-9 to APRS via WIDE2-2");
        } else if (change == QLatin1String("position")) {
            rec.strB = QStringLiteral("49.06");
        } else if (change == QLatin1String("symbol")) {
            rec.chrSymCode = QLatin1Char('k');
        } else if (change == QLatin1String("port")) {
            rec.intPort = -1;
        }
        // A repeat changes nothing: the record stays as it was, the receive time stays kT0, and no
        // StationChanged is sent.
        QCOMPARE(store.StoreStation(rec), stored ? TResult::Stored : TResult::Duplicate);
        QCOMPARE(store.Count(), 1);
        QCOMPARE(spyChanged.count(), stored ? 1 : 0);
        const QString strNow = store.Record(QStringLiteral("AAprsN0CALL459"));
        if (stored) {
            QCOMPARE(field(strNow, TStore::kFldRxTime), secondTime);
            QCOMPARE(store.RxUtcMs(QStringLiteral("AAprsN0CALL459")), kT0 + ageMs);
        } else {
            QCOMPARE(strNow, strFirst);
            QCOMPARE(store.RxUtcMs(QStringLiteral("AAprsN0CALL459")), kT0);
        }
    }

    void killedObject() {
        TStore store;
        // A station stored next to the object shows that a kill removes only the object's own key.
        TAprsInfo rec = positionReport(QStringLiteral("LEADER"));
        rec.strObjectOwner = QStringLiteral("N0CALL");
        rec.chrObjectStatus = QLatin1Char('*');
        QCOMPARE(store.StoreStation(rec), TResult::Stored);
        QCOMPARE(store.StoreStation(positionReport()), TResult::Stored);
        QSignalSpy spyRemoved(&store, &TStore::StationRemoved);

        // Status '_' kills the object. The later receive time keeps this from being judged as a
        // repeat.
        rec.chrObjectStatus = QLatin1Char('_');
        rec.intRxUtcMs += 1000;
        QCOMPARE(store.StoreStation(rec), TResult::Killed);
        QCOMPARE(spyRemoved.count(), 1);
        QCOMPARE(spyRemoved.at(0).at(0).toString(), QStringLiteral("AAprsN0CALLLEADER"));
        QVERIFY(!store.Contains(QStringLiteral("AAprsN0CALLLEADER")));
        QVERIFY(store.Contains(QStringLiteral("AAprsN0CALL459")));

        // Killing it again finds nothing to remove.
        QCOMPARE(store.StoreStation(rec), TResult::Killed);
        QCOMPARE(spyRemoved.count(), 1);
        QVERIFY(!store.RemoveStation(QStringLiteral("AAprsN0CALLLEADER")));
    }

    void status() {
        TStore store;
        // A status for a station not in the store is not kept and creates no entry.
        QVERIFY(!store.StoreStatus(QStringLiteral("N0CALL-9"), QStringLiteral(">early")));
        QCOMPARE(store.Count(), 0);

        QCOMPARE(store.StoreStation(positionReport()), TResult::Stored);
        QSignalSpy spyChanged(&store, &TStore::StationChanged);
        // The status text holds ';' and ':', so it is stored escaped, and the record still has
        // kFieldCount fields.
        QVERIFY(store.StoreStatus(QStringLiteral("N0CALL-9"), QStringLiteral(">Net; at 20:00")));
        QCOMPARE(spyChanged.count(), 1);
        const QString strEscaped = CsvCtrl::EscapeText(QStringLiteral(">Net; at 20:00"));
        QString strRecord = store.Record(QStringLiteral("AAprsN0CALL459"));
        QCOMPARE(CsvCtrl::GetFields(strRecord).size(), TStore::kFieldCount);
        QCOMPARE(field(strRecord, TStore::kFldStatus), strEscaped);

        // A repeat within 20 seconds is still a repeat although the stored record has a status.
        TAprsInfo rec = positionReport();
        rec.intRxUtcMs = kT0 + 5'000;
        QCOMPARE(store.StoreStation(rec), TResult::Duplicate);

        // A new position keeps the status.
        rec.strB = QStringLiteral("49.5");
        QCOMPARE(store.StoreStation(rec), TResult::Stored);
        strRecord = store.Record(QStringLiteral("AAprsN0CALL459"));
        QCOMPARE(field(strRecord, TStore::kFldLatitude), QStringLiteral("49.5"));
        QCOMPARE(field(strRecord, TStore::kFldStatus), strEscaped);
    }

    void removeExpired_data() {
        QTest::addColumn<int>("lifetime");
        QTest::addColumn<QStringList>("left");
        // A60 is exactly 60 minutes old, B59 59 minutes. A lifetime of 60 removes A60, so an age
        // equal to the lifetime counts as expired. 0 removes nothing, and 61 keeps both.
        QTest::newRow("60 minutes") << 60 << QStringList{"AAprsB59"};
        QTest::newRow("never") << 0 << QStringList{"AAprsA60", "AAprsB59"};
        QTest::newRow("61 minutes") << 61 << QStringList{"AAprsA60", "AAprsB59"};
    }
    void removeExpired() {
        QFETCH(int, lifetime);
        QFETCH(QStringList, left);
        TStore store;
        const qint64 intNow = kT0 + 3 * 3'600'000;
        TAprsInfo rec = positionReport(QStringLiteral("A60"));
        rec.intRxUtcMs = intNow - 60 * 60'000;
        store.StoreStation(rec);
        rec = positionReport(QStringLiteral("B59"));
        rec.intRxUtcMs = intNow - 59 * 60'000;
        store.StoreStation(rec);
        QSignalSpy spyRemoved(&store, &TStore::StationRemoved);

        // RemoveExpired returns how many it removed, and each removal sends one StationRemoved.
        QCOMPARE(store.RemoveExpired(intNow, lifetime), 2 - left.size());
        QCOMPARE(spyRemoved.count(), 2 - left.size());
        QStringList strlKeys;
        store.ForEachRecord(
            [&](const QString& strRecord) { strlKeys.append(field(strRecord, TStore::kFldKey)); });
        QCOMPARE(strlKeys, left);
    }

    // Unsorted, duplicate and damaged lines: sorted, latest reception kept, damage skipped.
    void loadStnDat() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QByteArray bytFile;
        // ZULU, alpha and the latest of the three MIKE lines are valid. The two older MIKE lines,
        // BAD with an unreadable latitude, the line with an empty key, SHORT and the garbage line
        // make the six skipped; the empty line is not counted.
        bytFile += fileLine("AAprsZULU", "50.1", "260612101500");
        bytFile += fileLine("AAprsMIKE", "50.2", "260612100000", "old");
        bytFile += "\r\n";
        bytFile += fileLine("AAprsalpha", "50.3", "260612101500");
        bytFile += fileLine("AAprsMike", "50.4", "260612103000", "new");
        bytFile += fileLine("AAprsMIKE", "50.5", "260612102000", "middle");
        bytFile += fileLine("AAprsBAD", "fifty", "260612101500");
        bytFile += fileLine("", "50.6", "260612101500");
        // Removing the last ";"0"" leaves SHORT with one field too few.
        bytFile += fileLine("AAprsSHORT", "50.7", "260612101500").replace(";\"0\"\r\n", "\r\n");
        bytFile += "garbage without separators\n";
        const QString strPath = writeFile(dir, bytFile);
        QVERIFY(!strPath.isEmpty());

        TStore store;
        QCOMPARE(store.StoreStation(positionReport()), TResult::Stored); // replaced by the load
        QSignalSpy spyReset(&store, &TStore::StationsReset);
        const TStore::TLoadResult recResult = store.LoadFromFile(strPath);
        QVERIFY(recResult.bolOk);
        QCOMPARE(recResult.intLoaded, 3);
        QCOMPARE(recResult.intSkipped, 6);
        QCOMPARE(spyReset.count(), 1);

        QStringList strlKeys;
        for (const QString& strRecord : store.Records()) {
            QCOMPARE(CsvCtrl::GetFields(strRecord).size(), TStore::kFieldCount);
            strlKeys.append(field(strRecord, TStore::kFldKey));
        }
        // Sorted without regard to case, as "alpha" comes before "Mike". Of the keys that differ
        // only in case, the one with the latest reception time is kept, with its own spelling.
        QCOMPARE(strlKeys, (QStringList{"AAprsalpha", "AAprsMike", "AAprsZULU"}));
        QCOMPARE(field(store.Record("AAPRSMIKE"), TStore::kFldComment), QStringLiteral("new"));

        // Ages of loaded stations come from their local reception time.
        const qint64 intNow = QDateTime(QDate(2026, 6, 12), QTime(11, 15, 0)).toMSecsSinceEpoch();
        QCOMPARE(store.RxUtcMs("AAprsZULU"), intNow - 60 * 60'000);
        QCOMPARE(store.RemoveExpired(intNow, 60), 2);
        QCOMPARE(store.Records().size(), 1);

        // A missing file gives bolOk false and leaves the store as it was, still holding the one
        // station.
        QVERIFY(!store.LoadFromFile(dir.filePath(QStringLiteral("missing.dat"))).bolOk);
        QCOMPARE(store.Count(), 1);
    }

    void saveLoadRoundTrip() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TStore store;
        for (const QString& strCall :
             {QStringLiteral("N0CALL-9"), QStringLiteral("DL1ABC"), QStringLiteral("OE3XYZ-15")}) {
            TAprsInfo rec = positionReport(strCall);
            // A non-ASCII comment with quotes and a semicolon must survive escaping, saving and
            // loading unchanged.
            rec.strComment = QString::fromUtf8("Grüße \"quoted\"; semi");
            store.StoreStation(rec);
        }
        store.StoreStatus(QStringLiteral("DL1ABC"), QString::fromUtf8(">Status mit ä"));
        const QString strPath = dir.filePath(QStringLiteral("Stn.dat"));
        QVERIFY(store.SaveToFile(strPath));

        TStore storeLoaded;
        const TStore::TLoadResult recResult = storeLoaded.LoadFromFile(strPath);
        QVERIFY(recResult.bolOk);
        QCOMPARE(recResult.intSkipped, 0);
        // Saving and loading give back the same records in the same order, the status of DL1ABC
        // included.
        QCOMPARE(storeLoaded.Records(), store.Records());
        QCOMPARE(
            CsvCtrl::UnescapeText(field(storeLoaded.Record("AAprsDL1ABC"), TStore::kFldComment)),
            QString::fromUtf8("Grüße \"quoted\"; semi"));

        QString strError;
        // A folder that does not exist makes saving fail, and the error text is filled.
        QVERIFY(!store.SaveToFile(dir.filePath(QStringLiteral("no/such/dir/Stn.dat")), &strError));
        QVERIFY(!strError.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstAprsStationStore)
#include "tst_TAprsStationStore.moc"
