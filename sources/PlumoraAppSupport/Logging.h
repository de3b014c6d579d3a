#pragma once

#include <QLoggingCategory>

// The system log. Each component has its own category under "com.plumora.app" so a user can
// turn one on with QT_LOGGING_RULES="com.plumora.app.tasks.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcTasks)
Q_DECLARE_LOGGING_CATEGORY(lcDefaults)
Q_DECLARE_LOGGING_CATEGORY(lcDiagnostics)
