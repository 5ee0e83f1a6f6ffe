#pragma once
// Diagnostics of the receive side of the controller link (dispatcher and interpreter).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLinkRx)
