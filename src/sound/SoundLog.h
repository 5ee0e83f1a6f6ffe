#pragma once
// Diagnostics of the sound queue and the player.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSound)
