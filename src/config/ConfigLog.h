#pragma once
// Diagnostics of the settings store and the protected values (never the values themselves).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcConfig)
