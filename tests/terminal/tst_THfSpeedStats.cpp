// The HF transfer statistics: the panel texts, the smoothing of the actual speed, the average
// and the remaining time, and the stop of a transmission at its total.
#include "support/TAfuClock.h"
#include "terminal/THfSpeedStats.h"

#include <QTest>

// Each test drives THfSpeedStats from a TAfuClock it sets, so elapsed time comes from SetNow;
// Initial(2) gives the TX texts and Initial(1) the RX texts.
class TstHfSpeedStats : public QObject {
    Q_OBJECT
private:
    const QDateTime m_datT0 = QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0));

private Q_SLOTS:
    void transmissionStopsAtItsTotal() {
        TAfuClock clock;
        clock.SetScale(0.001);
        clock.SetNow(m_datT0);
        THfSpeedStats stats(clock);
        stats.Initial(2);
        stats.SetTotal(1000);
        stats.SetCount(500);
        TSpeedStatusRec recStatus = stats.UpdateSpeedStatus();
        QCOMPARE(recStatus.strRx, QString("TX:500/1000 (50.00%)"));
        QVERIFY(!recStatus.bolStopTimer);
        // 1003 of a total of 1000: the update asks the timer to stop and caps the count at the
        // total, so the panel reads 100.00%, not more.
        stats.SetCount(1003);
        recStatus = stats.UpdateSpeedStatus();
        QVERIFY(recStatus.bolStopTimer);
        QCOMPARE(stats.Tx().intCount, 1000);
        QCOMPARE(stats.UpdateSpeedStatus().strRx, QString("TX:1000/1000 (100.00%)"));
    }

    // With no total the count is not capped and the share reads 0.00%.
    void transmissionWithoutTotalIsNotCapped() {
        TAfuClock clock;
        THfSpeedStats stats(clock);
        stats.Initial(2);
        stats.SetCount(20);
        const TSpeedStatusRec recStatus = stats.UpdateSpeedStatus();
        QVERIFY(!recStatus.bolStopTimer);
        QCOMPARE(stats.Tx().intCount, 20);
        QCOMPARE(recStatus.strRx, QString("TX:20/0 (0.00%)"));
    }

    void actualSpeedRisesFastAndFallsSlowly() {
        TAfuClock clock;
        clock.SetScale(0.001);
        clock.SetNow(m_datT0);
        THfSpeedStats stats(clock);
        stats.Initial(1);
        stats.SetTotal(6000);
        stats.SetCount(600);
        clock.SetNow(m_datT0.addSecs(5));
        TSpeedTickRec recTick = stats.Tick();
        // 600 characters in 5 s: 960 bps instant; 0 * 0.4 + 960 * 0.6.
        QCOMPARE(stats.Rx().intActual, 576);
        QCOMPARE(recTick.strSpeedA, QString("576 bps"));
        // The average (960) is capped at the maximum.
        QCOMPARE(stats.Rx().intAverage, 576);
        QCOMPARE(recTick.strSpeedD, QString("576 bps"));
        QCOMPARE(recTick.recStatus.strRx, QString("RX:600/6000 (10.00%)"));
        // (6000 - 600) * 8 / 576 = 75 s.
        QCOMPARE(recTick.strRemaining, QString("00:01:15"));
        // The marker follows the received share: 600 of 6000 is 10%.
        QCOMPARE(recTick.intMarkerPercent, 10);
        clock.SetNow(m_datT0.addSecs(10));
        recTick = stats.Tick();
        QCOMPARE(stats.Rx().intActual, 518); // 576 * 0.9
        // The maximum keeps the 576 from the first tick while the actual speed falls.
        QCOMPARE(stats.Maximum(), 576);
        QCOMPARE(stats.Rx().intAverage, 480); // 600 * 8 / 10
    }

    // At no elapsed time the average stays 0 and no remaining time is shown.
    void averageAndRemainingStayEmptyBelowOneSecond() {
        TAfuClock clock;
        clock.SetScale(0.001);
        clock.SetNow(m_datT0);
        THfSpeedStats stats(clock);
        stats.Initial(1);
        stats.SetTotal(100);
        stats.SetCount(50);
        const TSpeedTickRec recTick = stats.Tick();
        QCOMPARE(stats.Rx().intAverage, 0);
        QVERIFY(recTick.strRemaining.isEmpty());
    }

    void startingAgainClearsTheCounters() {
        TAfuClock clock;
        THfSpeedStats stats(clock);
        stats.Initial(2);
        stats.SetTotal(10);
        stats.SetCount(5);
        // Initial again clears count and total and changes the direction; with both counters at
        // zero the status text is empty.
        stats.Initial(1);
        QCOMPARE(stats.Tx().intCount, 0);
        QCOMPARE(stats.Tx().intTotal, 0);
        QCOMPARE(stats.Direction(), 1);
        QCOMPARE(stats.UpdateSpeedStatus().strRx, QString());
    }

    void nearestTakesHalvesToEven() {
        QCOMPARE(THfSpeedStats::Nearest(2.5), 2);
        QCOMPARE(THfSpeedStats::Nearest(3.5), 4);
        QCOMPARE(THfSpeedStats::Nearest(518.4), 518);
        // 90061 s is one day, one hour, one minute and one second; the day is dropped.
        QCOMPARE(THfSpeedStats::TimeText(90061), QString("01:01:01")); // hours modulo 24
    }
};

QTEST_GUILESS_MAIN(TstHfSpeedStats)
#include "tst_THfSpeedStats.moc"
