#include "PlumoraServices/ErrorReporting/ErrorReportingLogging.h"

Q_LOGGING_CATEGORY(lcErrorReporting, "com.plumora.app.errorreporting")
