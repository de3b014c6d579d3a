#include "PlumoraAppSupport/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "com.plumora.app")
Q_LOGGING_CATEGORY(lcTasks, "com.plumora.app.tasks")
Q_LOGGING_CATEGORY(lcDefaults, "com.plumora.app.defaults")
Q_LOGGING_CATEGORY(lcDiagnostics, "com.plumora.app.diagnostics")
