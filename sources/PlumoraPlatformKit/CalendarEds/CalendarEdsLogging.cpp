#include "PlumoraPlatformKit/CalendarEds/CalendarEdsLogging.h"

Q_LOGGING_CATEGORY(lcCalendarEds, "com.plumora.app.platform.calendar")
