#pragma once
// Everything the main window's status line shows after a status refresh (ShowKtrStatus).

#include <QColor>
#include <QMetaType>
#include <QString>

#include <cstdint>

struct TKtrStatusInfo {
    // The port is closed or the model unknown: the model label shows "NO KTR" and nothing
    // else of the status line changes (the other fields are not filled).
    bool bolNoKtr = true;
    QString strModelLabel; // "NO KTR" or the model name (lblKtrTyp)

    QString strLinkState;       // lblStatus
    QColor colLinkState;        // green for TRAFFIC, IDLE, OVER, SYNCH, STBY; red otherwise
    QString strMode;            // lblMode
    QString strPrompt;          // lblPrompt
    QColor colModePrompt;       // light blue, for lblMode and lblPrompt
    int intRxTxPicture = 0;     // bmpmRxTx: 2 TX, 1 link state not STBY, 0 otherwise
    bool bolConverse = false;   // bmpmConverseMode
    std::uint8_t bytPrompt = 0; // for SetInputMaskToPrompt and the automatic interpreter

    QString strCaptureLabel; // lblCapture: "CAPTURE"
    QColor colCapture;       // maroon beyond channel 11, green while recording, else gray
};

Q_DECLARE_METATYPE(TKtrStatusInfo)
