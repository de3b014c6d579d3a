#pragma once

#include <QLoggingCategory>

// Start-up, tray, panel, overlay and shutdown of the application shell.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
