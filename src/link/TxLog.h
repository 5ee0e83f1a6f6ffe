#pragma once
// Diagnostics of the send side of the controller link (serial port, commands, sequences).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLinkTx)
