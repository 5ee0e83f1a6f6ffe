#pragma once
// What the APRS decoder hands its results to: the station store, the monitor pane, the receive
// lamps, the APRS-IS client. Every call has an empty default so a user takes only what it needs.

#include "aprs/TAprsInfo.h"

#include <QString>

class IAprsDecoderHost {
public:
    virtual ~IAprsDecoderHost() = default;
    // A position, object, item or Mic-E report with its kind.
    virtual void StoreStation(const TAprsInfo& recInfo, TAprsReportKind kind) {
        (void)recInfo;
        (void)kind;
    }
    // A status (">") or positionless weather ("_") report; the header fields are in recInfo.
    virtual void StoreStatus(const QString& strCall, const QString& strData,
                             const TAprsInfo& recInfo) {
        (void)strCall;
        (void)strData;
        (void)recInfo;
    }
    virtual void ShowMonitorLine(const QString& strLine, TAprsMonitorStyle style) {
        (void)strLine;
        (void)style;
    }
    // A frame of radio port 1 or 2 arrived.
    virtual void LightRxLamp(int intPort) { (void)intPort; }
    // An APRS-IS frame arrived.
    virtual void SetIgPacketRx() {}
    virtual void ForwardToServer(const TAprsInfo& recInfo) { (void)recInfo; }
    // The diagnostic text of the header analysis, when that display is switched on.
    virtual void ShowExtractInfo(const QString& strText) { (void)strText; }
};
