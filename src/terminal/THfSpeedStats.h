#pragma once
// The HF window's transfer statistics: one set for reception and one for transmission, the
// smoothed actual speed, the average speed, the maximum, the percentage of a known total, and
// the texts of the transfer panel. The window owns the 5 s timer and shows what Tick() and
// Status() give.

#include <QDateTime>
#include <QString>

#include <cstdint>

class TAfuClock;

// One direction's counters.
struct TSpeedCountRec {
    qint64 intCount = 0;     // characters transferred so far
    qint64 intLastCount = 0; // count at the previous tick
    qint64 intTotal = 0;     // characters expected
    QDateTime datStart;      // when the statistics were started
    qint64 intActual = 0;    // smoothed current speed, bits per second
    qint64 intAverage = 0;   // speed over the whole transfer, bits per second
};

// What the transfer panel shows after an update.
struct TSpeedStatusRec {
    QString strRx;       // lblRx: "RX:" count "/" total " (" percent "%)", or empty
    QString strFileName; // lblFileName
    bool bolStopTimer = false;
};

// What a timer tick adds to the panel.
struct TSpeedTickRec {
    TSpeedStatusRec recStatus;
    QString strRemaining; // lblRxElap "hh:mm:ss", or empty
    QString strSpeedA;    // lblSpeedA: actual followed by " bps"
    QString strSpeedD;    // lblSpeedD: average followed by " bps"
    int intMarkerA = 0;   // the graph's new column
    int intMarkerD = 0;
    int intMarkerPercent = 0;
};

class THfSpeedStats {
public:
    static constexpr int kIntervalMs = 5000;

    explicit THfSpeedStats(const TAfuClock& clock) : m_clock(clock) {}

    // Starts the statistics of a direction (1 reception, 2 transmission): its counters and
    // the time start anew; TX count and total, percent and maximum are 0 in both cases.
    void Initial(std::uint8_t bytDirection);
    std::uint8_t Direction() const { return m_bytCalcDirection; }

    const TSpeedCountRec& Rx() const { return m_recRx; }
    const TSpeedCountRec& Tx() const { return m_recTx; }
    TSpeedCountRec& Running() { return m_bytCalcDirection == 2 ? m_recTx : m_recRx; }
    void SetCount(qint64 intCount) { Running().intCount = intCount; }
    void SetTotal(qint64 intTotal) { Running().intTotal = intTotal; }
    void SetFileName(const QString& strName) { m_strFileName = strName; }
    QString FileName() const { return m_strFileName; }
    double Percent() const { return m_extPercent; }
    qint64 Maximum() const { return m_intMaximum; }

    // UpdateSpeedStatus: the percentage and the panel's texts. A transmission whose count has
    // reached its total stops the timer, and the count stays at the total.
    TSpeedStatusRec UpdateSpeedStatus();
    // The timer tick for the running direction, at intIntervalMs after the previous one.
    TSpeedTickRec Tick(int intIntervalMs = kIntervalMs);
    // now - start of the running direction, as "hh:mm:ss".
    QString ElapsedText() const;
    QDateTime Start() const;

    // x taken to the nearest integer, a half to the even neighbour.
    static qint64 Nearest(double extValue);
    // Seconds as "hh:mm:ss", the hours modulo 24.
    static QString TimeText(qint64 intSeconds);

private:
    const TAfuClock& m_clock;
    std::uint8_t m_bytCalcDirection = 1;
    TSpeedCountRec m_recRx;
    TSpeedCountRec m_recTx;
    double m_extPercent = 0.0;
    qint64 m_intMaximum = 0;
    QString m_strFileName;
};
