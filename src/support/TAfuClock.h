#pragma once
// The program's one clock: current local and UTC time from the system, and every wait and
// interval of the program. Its scale shrinks all waits at once (tests and VESKA_TIME_SCALE),
// so sequences with seconds of fixed waits run in milliseconds; nothing else in the program
// sleeps.

#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <functional>

class QEventLoop;
class QTimer;

class TAfuClock : public QObject {
    Q_OBJECT
public:
    explicit TAfuClock(QObject* parent = nullptr);
    ~TAfuClock() override;

    // Scale of program time to real time: 1 normally, 0.01 makes a 1000 ms wait take 10 ms.
    double Scale() const { return m_extScale; }
    void SetScale(double extScale);
    // The scale named by VESKA_TIME_SCALE, or 1 when it is unset or not a positive number.
    static double ScaleFromEnvironment();

    // Real milliseconds for a program interval (at least 1 for a positive interval).
    int RealMs(int intProgramMs) const;
    // Starts or restarts a timer with a program interval.
    void StartTimer(QTimer& timer, int intProgramMs) const;
    // Program milliseconds since the clock was made (monotonic, follows the scale).
    qint64 ElapsedMs() const;

    // Current time. True system time unless a test has set "now"; then time runs on from that
    // point at the clock's scale.
    QDateTime NowUtc() const;
    QDateTime NowLocal() const;
    void SetNow(const QDateTime& dtNow);
    void ClearNow();

    // Waits intMs program milliseconds while window messages, timers and received data go on.
    // Returns false when the wait was cut short by AbortWaits or because the program is ending.
    bool DelayMs(int intMs);
    // Ends every wait that is running now (the port closed, a sequence is cancelled).
    void AbortWaits();
    // From now on every wait returns at once (the program is ending).
    void SetEnding(bool bolEnding);
    bool IsEnding() const { return m_bolEnding; }
    // Number of waits running now (nested waits count each); 0 when no sequence waits.
    int WaitDepth() const { return static_cast<int>(m_lisLoops.size()); }

    // A function that waits call about every 10 real ms, for work that a nested event loop
    // would otherwise not see (reading a port whose notification is still on the stack).
    void SetWaitPoll(std::function<void()> fnPoll) { m_fnWaitPoll = std::move(fnPoll); }

Q_SIGNALS:
    void WaitsAborted();

private:
    double m_extScale = 1.0;
    QElapsedTimer m_timElapsed;
    bool m_bolNowSet = false;
    QDateTime m_dtNowBase;
    qint64 m_intNowBaseElapsed = 0;
    qint64 m_intElapsedOffset = 0;
    bool m_bolEnding = false;
    QList<QEventLoop*> m_lisLoops;
    std::function<void()> m_fnWaitPoll;
};
