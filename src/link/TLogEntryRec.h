#pragma once
// The running QSO log entry: opened at an HF connect (LogGo), written to the logbook when it is
// closed (LogEnd).

#include <QDateTime>
#include <QString>
#include <QTime>

struct TLogEntryRec {
    bool bolOpen = false;
    QString strCall;   // the partner's call from the HF window, trimmed
    QDateTime dtStart; // UTC
    QTime timEnd;      // UTC
    QString strMode;   // operating-mode text, upper case
};
