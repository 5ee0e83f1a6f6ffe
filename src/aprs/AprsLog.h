#pragma once
// Diagnostics of the APRS subsystem.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAprs)
