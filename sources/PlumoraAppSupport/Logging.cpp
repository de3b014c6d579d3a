#include "PlumoraAppSupport/Logging.h"

Q_LOGGING_CATEGORY(lcApp, "com.plumora.app")
// A cancelled task is an ordinary ending (every time-out a finished operation no longer needs
// ends so): only failures are shown unless its debug output is asked for.
Q_LOGGING_CATEGORY(lcTasks, "com.plumora.app.tasks", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDefaults, "com.plumora.app.defaults")
Q_LOGGING_CATEGORY(lcDiagnostics, "com.plumora.app.diagnostics")
