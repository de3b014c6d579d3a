#include "PlumoraApp/Tools/ToolsLogging.h"

Q_LOGGING_CATEGORY(lcTools, "com.plumora.app.tools", QtInfoMsg)
