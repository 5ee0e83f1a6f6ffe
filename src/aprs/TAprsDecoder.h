#pragma once
// Turns monitor lines (a header line and the information field that follows it) into APRS
// reports and hands them to its host.

#include "aprs/IAprsDecoderHost.h"
#include "aprs/TAprsInfo.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TAprsDecodeSettings {
    QString strMyCall;               // own callsign; frames are ignored while it is blank
    bool bolRequireOwnCall = true;   // off for tools that decode without a station setup
    bool bolMapChosen = true;        // frames are ignored while no map is chosen
    bool bolNoTcpAnalysis = false;   // APRS-IS frames shown but not decoded
    bool bolNoTcpMonitor = false;    // APRS-IS frames decoded but not shown
    bool bolHfToTcpDigipeat = false; // hand every frame to the APRS-IS client
    bool bolShowExtractInfo = false; // diagnostic text of the header analysis
};

class TAprsDecoder {
public:
    // Milliseconds since 1970 UTC.
    using TClockFn = std::function<qint64()>;

    explicit TAprsDecoder(IAprsDecoderHost* pHost, TClockFn fnClock = TClockFn());

    void SetSettings(const TAprsDecodeSettings& recSettings);
    const TAprsDecodeSettings& Settings() const { return m_recSettings; }

    // Every monitor line: pairs a header line with the line after it and decodes the pair.
    // True when this line completed a pair (and the pair was decoded).
    bool ShowForAprsData(const QString& strData);
    // A monitor header: the trimmed line begins "fm", "1:fm" or "2:fm" (any case).
    static bool IsMonitorHeader(const QString& strLine);
    // Element 0 the header line, element 1 the information field; missing ones count as empty.
    void DecodeAprs(const QStringList& strlInput);
    void DecodeAprs(const QString& strHeader, const QString& strData);

    // The record and kind of the last decoded frame (kind None when nothing was decoded).
    const TAprsInfo& LastInfo() const { return m_recInfo; }
    TAprsReportKind LastKind() const { return m_kindLast; }

private:
    const QString& localTimeText(qint64 intUtcMs);
    bool analyseHeader(const QString& strHeader, const QString& strData);
    void decodeData(const QString& strData);
    bool decodePositionAt(const QString& strData, qsizetype intPos, qsizetype intTimeStamp);
    void decodeMicE(const QString& strData);

    IAprsDecoderHost* m_pHost;
    TClockFn m_fnClock;
    TAprsDecodeSettings m_recSettings;
    bool m_bolActive = false; // own call and map as the settings require
    QStringList m_strlBuffer;
    bool m_bolCollecting = false;
    TAprsInfo m_recInfo;
    TAprsReportKind m_kindLast = TAprsReportKind::None;
    qint64 m_intTimeSecond = -1;
    QString m_strTimeText;
};
