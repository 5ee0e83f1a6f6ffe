/*
 * Computes the HF transfer panel's figures for the direction chosen by Initial(): Running() picks
 * the RX or TX counter set, SetCount() and SetTotal() feed it, and each Tick() turns the count and
 * the clock into a smoothed actual speed, a whole-transfer average, a remaining time and a
 * percentage. Tick() calls UpdateSpeedStatus() for the panel texts, and that call also caps a
 * finished transmission. Elapsed seconds are taken modulo one day, and TimeText() shows them as
 * hh:mm:ss.
 */
#include "terminal/THfSpeedStats.h"

#include "support/TAfuClock.h"

#include <algorithm>
#include <cmath>

qint64 THfSpeedStats::Nearest(double extValue) {
    if (!std::isfinite(extValue)) {
        return 0;
    }
    // The default rounding mode takes a half to the even neighbour.
    return static_cast<qint64>(std::nearbyint(extValue));
}

QString THfSpeedStats::TimeText(qint64 intSeconds) {
    // Negative seconds show as "00:00:00"; hours wrap at 24, so 90061 s (25 h 1 min 1 s) gives
    // "01:01:01".
    intSeconds = std::max<qint64>(0, intSeconds);
    return QStringLiteral("%1:%2:%3")
        .arg((intSeconds / 3600) % 24, 2, 10, QLatin1Char('0'))
        .arg((intSeconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(intSeconds % 60, 2, 10, QLatin1Char('0'));
}

void THfSpeedStats::Initial(std::uint8_t bytDirection) {
    // Any value other than 2 selects reception, so 0 or 3 behave like 1.
    m_bytCalcDirection = bytDirection == 2 ? 2 : 1;
    TSpeedCountRec& rec = Running();
    rec.intCount = rec.intLastCount = rec.intAverage = rec.intActual = 0;
    rec.datStart = m_clock.NowLocal();
    m_recTx.intCount = 0;
    m_recTx.intTotal = 0;
    m_extPercent = 0.0;
    m_intMaximum = 0;
}

QDateTime THfSpeedStats::Start() const {
    // Invalid until Initial() has started this direction, which is why the callers test isValid().
    return (m_bytCalcDirection == 2 ? m_recTx : m_recRx).datStart;
}

QString THfSpeedStats::ElapsedText() const {
    const QDateTime datStart = Start();
    if (!datStart.isValid()) {
        return TimeText(0);
    }
    // A transfer started 25 hours ago shows "01:00:00".
    return TimeText(datStart.secsTo(m_clock.NowLocal()) % 86400);
}

TSpeedStatusRec THfSpeedStats::UpdateSpeedStatus() {
    TSpeedStatusRec recStatus;
    m_extPercent = 0.0;
    recStatus.strFileName = m_strFileName;
    TSpeedCountRec& rec = Running();
    const QString strHead = m_bytCalcDirection == 2 ? QStringLiteral("TX:") : QStringLiteral("RX:");
    if (rec.intCount != 0) {
        if (rec.intTotal > 0) {
            // With 250 of 1000 characters this gives 25.00, shown as "RX:250/1000 (25.00%)"; a
            // zero count leaves strRx empty and the percentage 0.
            m_extPercent = (100.0 / static_cast<double>(rec.intTotal)) * rec.intCount;
        }
        recStatus.strRx = strHead + QString::number(rec.intCount) + QLatin1Char('/') +
                          QString::number(rec.intTotal) + QStringLiteral(" (") +
                          QString::number(m_extPercent, 'f', 2) + QStringLiteral("%)");
    }
    // Without a known total nothing is capped (a total of 0 is not yet set).
    if (m_bytCalcDirection == 2 && rec.intTotal > 0 && rec.intCount >= rec.intTotal) {
        recStatus.bolStopTimer = true;
        // Only a transmission is capped; a reception count may go past its total.
        rec.intCount = rec.intTotal;
    }
    return recStatus;
}

TSpeedTickRec THfSpeedStats::Tick(int intIntervalMs) {
    TSpeedTickRec recTick;
    TSpeedCountRec& rec = Running();
    const qint64 intDelta = rec.intCount - rec.intLastCount;
    rec.intLastCount = rec.intCount;
    // Characters per interval become bits per second at 8 bits each: 500 characters in 5000 ms
    // give 100 per second, 800 bps.
    const qint64 intInstant =
        Nearest(static_cast<double>(intDelta) / (intIntervalMs / 1000.0) * 8.0);
    // A rising speed is followed quickly and a falling one slowly: actual 400 and instant 800 give
    // 640; actual 640 and instant 0 give 576.
    if (intInstant > rec.intActual) {
        rec.intActual = Nearest(rec.intActual * 0.4 + intInstant * 0.6);
    } else {
        rec.intActual = Nearest(rec.intActual * 0.9 + intInstant * 0.1);
    }
    m_intMaximum = std::max(m_intMaximum, rec.intActual);
    // The time-of-day part of the elapsed time, in whole seconds.
    const qint64 intSeconds =
        rec.datStart.isValid() ? (rec.datStart.secsTo(m_clock.NowLocal()) % 86400) : 0;
    rec.intAverage =
        intSeconds > 0 ? Nearest(static_cast<double>(rec.intCount) * 8.0 / intSeconds) : 0;
    rec.intAverage = std::min(rec.intAverage, m_intMaximum);
    recTick.recStatus = UpdateSpeedStatus();
    // Both tests keep the division off zero: 1000 characters left at 800 bps give 10 s,
    // "00:00:10". With no total set the difference is negative, and TimeText shows "00:00:00".
    if (intSeconds >= 1 && rec.intAverage >= 1) {
        const qint64 intRemaining = Nearest(static_cast<double>(rec.intTotal - rec.intCount) * 8.0 /
                                            static_cast<double>(rec.intAverage));
        recTick.strRemaining = TimeText(intRemaining);
    }
    recTick.intMarkerA = static_cast<int>(rec.intActual);
    recTick.intMarkerD = static_cast<int>(rec.intAverage);
    recTick.intMarkerPercent = static_cast<int>(Nearest(m_extPercent));
    recTick.strSpeedA = QString::number(rec.intActual) + QStringLiteral(" bps");
    recTick.strSpeedD = QString::number(rec.intAverage) + QStringLiteral(" bps");
    return recTick;
}
