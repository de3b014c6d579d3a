#pragma once

#include <QLoggingCategory>

// Start-up's reports about the configuration files and the key move. Never logs a value.
Q_DECLARE_LOGGING_CATEGORY(lcConfiguration)
