/*
 * Program time is real elapsed time divided by the scale, plus an offset carried over scale
 * changes; RealMs converts the other way for timers. Each DelayMs runs a nested event loop,
 * registered in m_lisLoops. A poll timer ends it at the target program time, or the WaitsAborted
 * signal ends it early.
 */
#include "support/TAfuClock.h"

#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <cmath>

TAfuClock::TAfuClock(QObject* parent) : QObject(parent), m_extScale(ScaleFromEnvironment()) {
    m_timElapsed.start();
}

TAfuClock::~TAfuClock() {
    AbortWaits();
}

// Non-positive, infinite or NaN scales are ignored. As an example, after 500 real ms at scale 1
// ElapsedMs is 500; switching to 0.01 and waiting 10 real ms gives 500 + 10 / 0.01 = 1500.
void TAfuClock::SetScale(double extScale) {
    if (extScale > 0.0 && std::isfinite(extScale)) {
        // Keep ElapsedMs continuous across the change.
        m_intElapsedOffset = ElapsedMs();
        m_extScale = extScale;
        m_timElapsed.restart();
    }
}

double TAfuClock::ScaleFromEnvironment() {
    bool bolOk = false;
    const double extScale = qEnvironmentVariable("VESKA_TIME_SCALE").toDouble(&bolOk);
    return (bolOk && extScale > 0.0 && std::isfinite(extScale)) ? extScale : 1.0;
}

int TAfuClock::RealMs(int intProgramMs) const {
    if (intProgramMs <= 0) {
        return 0;
    }
    // At scale 0.01, 1000 program ms become ceil(10) = 10 real ms. The result is capped at the int
    // range.
    const double extReal = std::ceil(intProgramMs * m_extScale);
    return extReal < 1.0 ? 1 : static_cast<int>(qMin(extReal, 2147483647.0));
}

void TAfuClock::StartTimer(QTimer& timer, int intProgramMs) const {
    timer.start(RealMs(intProgramMs));
}

qint64 TAfuClock::ElapsedMs() const {
    return m_intElapsedOffset + static_cast<qint64>(m_timElapsed.elapsed() / m_extScale);
}

QDateTime TAfuClock::NowUtc() const {
    if (!m_bolNowSet) {
        return QDateTime::currentDateTimeUtc();
    }
    // At scale 0.01, one real second moves the set time on by 100 s.
    return m_dtNowBase.addMSecs(ElapsedMs() - m_intNowBaseElapsed);
}

QDateTime TAfuClock::NowLocal() const {
    return m_bolNowSet ? NowUtc().toLocalTime() : QDateTime::currentDateTime();
}

void TAfuClock::SetNow(const QDateTime& dtNow) {
    m_dtNowBase = dtNow.toUTC();
    m_intNowBaseElapsed = ElapsedMs();
    m_bolNowSet = true;
}

void TAfuClock::ClearNow() {
    m_bolNowSet = false;
}

bool TAfuClock::DelayMs(int intMs) {
    if (m_bolEnding) {
        return false;
    }
    // The end is counted in program ms, and a negative wait counts as 0.
    const qint64 intEnd = ElapsedMs() + qMax(0, intMs);
    QEventLoop loop;
    m_lisLoops.append(&loop);
    bool bolAborted = false;
    QTimer timPoll;
    timPoll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timPoll, &QTimer::timeout, &loop, [&] {
        if (m_fnWaitPoll) {
            m_fnWaitPoll();
        }
        const qint64 intLeft = intEnd - ElapsedMs();
        if (intLeft <= 0) {
            loop.quit();
        } else {
            // Polls every 1 to 10 real ms however much time is left; 1 << 30 keeps the cast within
            // int.
            timPoll.start(qBound(1, RealMs(static_cast<int>(qMin<qint64>(intLeft, 1 << 30))), 10));
        }
    });
    // Every loop registered at that moment receives the signal, so nested waits all end together.
    QObject::connect(this, &TAfuClock::WaitsAborted, &loop, [&] {
        bolAborted = true;
        loop.quit();
    });
    // The first check comes at once, so data already waiting is handled without delay.
    timPoll.start(0);
    loop.exec();
    m_lisLoops.removeOne(&loop);
    // Also false when SetEnding(true) came during the wait.
    return !bolAborted && !m_bolEnding;
}

void TAfuClock::AbortWaits() {
    if (!m_lisLoops.isEmpty()) {
        Q_EMIT WaitsAborted();
    }
}

void TAfuClock::SetEnding(bool bolEnding) {
    m_bolEnding = bolEnding;
    if (bolEnding) {
        AbortWaits();
    }
}
