#include "PlumoraServices/Analytics/AnalyticsLogging.h"

Q_LOGGING_CATEGORY(lcAnalytics, "com.plumora.app.analytics")
