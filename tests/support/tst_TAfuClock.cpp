/*
 * Tests TAfuClock, which maps program time to real time by a scale read from an environment
 * variable and turns program waits into real timer intervals. Its blocking DelayMs keeps the event
 * loop and a poll callback running, tracks how deeply waits nest, and returns false when
 * AbortWaits or the ending flag cuts it short. The tests also check a settable current time that
 * advances at the scale, and local time taken from the system time zone.
 */
#include "support/TAfuClock.h"

#include <QTest>
#include <QTimer>
#include <ctime>

class TstAfuClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scaleComesFromEnvironment() {
        // The test environment runs every clock at a hundredth of real time.
        QCOMPARE(TAfuClock::ScaleFromEnvironment(), 0.01);
        QCOMPARE(TAfuClock().Scale(), 0.01);
        // A value that cannot be parsed, or a negative one, falls back to real time at scale 1.
        qputenv("VESKA_TIME_SCALE", "nonsense");
        QCOMPARE(TAfuClock::ScaleFromEnvironment(), 1.0);
        qputenv("VESKA_TIME_SCALE", "-3");
        QCOMPARE(TAfuClock::ScaleFromEnvironment(), 1.0);
        // Restores the hundredth scale so that the tests after this one still run fast.
        qputenv("VESKA_TIME_SCALE", "0.01");
    }

    void realIntervalsFollowTheScale() {
        TAfuClock clock;
        clock.SetScale(0.01);
        // 2000 ms of program time at a scale of 0.01 gives 20 real milliseconds.
        QCOMPARE(clock.RealMs(2000), 20);
        QCOMPARE(clock.RealMs(1), 1); // never a zero interval for a positive wait
        QCOMPARE(clock.RealMs(0), 0);
        clock.SetScale(0); // refused
        QCOMPARE(clock.Scale(), 0.01);
        QTimer timer;
        clock.StartTimer(timer, 5000);
        QCOMPARE(timer.interval(), 50);
    }

    void delayWaitsTheFullProgramTimeAndKeepsEventsGoing() {
        TAfuClock clock;
        bool bolTimerRan = false;
        int intPolls = 0;
        // The poll callback is called during the wait; counting the calls shows the wait did more
        // than sleep.
        clock.SetWaitPoll([&] { ++intPolls; });
        // This zero-delay single shot can only fire if events are processed inside DelayMs.
        QTimer::singleShot(0, this, [&] { bolTimerRan = true; });
        const qint64 intStart = clock.ElapsedMs();
        QVERIFY(clock.DelayMs(1000));
        QVERIFY(clock.ElapsedMs() - intStart >= 1000);
        QVERIFY(bolTimerRan);
        QVERIFY(intPolls >= 1);
        // The nesting depth is back to zero once the wait has returned.
        QCOMPARE(clock.WaitDepth(), 0);
    }

    void abortEndsNestedWaits() {
        TAfuClock clock;
        bool bolInner = true;
        int intDepthSeen = 0;
        // The outer timer starts a second DelayMs inside the first, so the depth is 2 when the
        // inner timer fires and aborts. Both waits then return false.
        QTimer::singleShot(1, this, [&] {
            QTimer::singleShot(1, this, [&] {
                intDepthSeen = clock.WaitDepth();
                clock.AbortWaits();
            });
            bolInner = clock.DelayMs(10'000'000);
        });
        QVERIFY(!clock.DelayMs(10'000'000));
        QVERIFY(!bolInner);
        QCOMPARE(intDepthSeen, 2);
        // A wait after the abort runs normally again.
        QVERIFY(clock.DelayMs(10));
    }

    void endingMakesEveryWaitReturnAtOnce() {
        TAfuClock clock;
        clock.SetEnding(true);
        QVERIFY(!clock.DelayMs(10'000'000));
        clock.SetEnding(false);
        QVERIFY(clock.DelayMs(1));
    }

    void nowCanBeSetAndRunsOnAtTheScale() {
        TAfuClock clock;
        const QDateTime dtStart(QDate(2026, 3, 29), QTime(0, 59, 0), Qt::UTC);
        clock.SetNow(dtStart);
        // 30 s of program time at 0.01 takes about 0.3 s of real time, and the time that was set
        // advances by at least 30 s.
        QVERIFY(clock.DelayMs(30'000));
        const qint64 intPassed = dtStart.msecsTo(clock.NowUtc());
        QVERIFY(intPassed >= 30'000);
        QCOMPARE(clock.NowUtc().timeSpec(), Qt::UTC);
        // Slowed down, so the two readings fall on the same millisecond.
        clock.SetScale(1e6);
        QCOMPARE(clock.NowLocal(), clock.NowUtc().toLocalTime());
        QCOMPARE(clock.NowLocal().timeSpec(), Qt::LocalTime);
        clock.ClearNow();
        // After ClearNow the clock follows the system time again, checked to within a minute.
        QVERIFY(qAbs(clock.NowUtc().secsTo(QDateTime::currentDateTimeUtc())) < 60);
    }

    void localTimeIsTheSystemsAlsoInHalfHourZones() {
        const QByteArray oldTz = qgetenv("TZ");
        // Chooses a zone that sits half an hour off a full hour; tzset makes the C library read TZ
        // again.
        qputenv("TZ", "Asia/Kolkata");
        tzset();
        TAfuClock clock;
        // 5 * 3600 + 1800 = 19800 seconds, which is UTC+5:30.
        QCOMPARE(clock.NowLocal().offsetFromUtc(), 5 * 3600 + 1800);
        QVERIFY(qAbs(clock.NowUtc().secsTo(clock.NowLocal().toUTC())) < 60);
        // Restores TZ, or removes it if it was not set, so later code sees the earlier zone.
        if (oldTz.isNull()) {
            qunsetenv("TZ");
        } else {
            qputenv("TZ", oldTz);
        }
        tzset();
    }
};

QTEST_GUILESS_MAIN(TstAfuClock)
#include "tst_TAfuClock.moc"
