#pragma once
// The serial link's indicator values, published by TRs232 at least every 100 ms while the port
// is open: the lamps bmpmRXD, bmpmTXD, bmpmTXFull, bmpmCTS, bmpmDSR, bmpmRLSD, bmpmRING and the
// labels lblRs232In and lblRs232Out.

#include <QMetaType>
#include <QString>

struct TRs232IndicatorRec {
    bool bolOpen = false;
    bool bolRxActivity = false; // bytes were received in the last 100 ms
    bool bolTxNotEmpty = false; // the transmit queue holds bytes
    bool bolTxFull = false;     // a writer waits for the transmit queue to drain
    bool bolCts = false;
    bool bolDsr = false;
    bool bolRlsd = false;
    bool bolRing = false;
    int intInCount = 0;
    int intOutCount = 0;
    QString strIn;  // "KTR>PC:" and the input count
    QString strOut; // "PC>KTR:" and the output count

    bool operator==(const TRs232IndicatorRec&) const = default;
};

Q_DECLARE_METATYPE(TRs232IndicatorRec)
