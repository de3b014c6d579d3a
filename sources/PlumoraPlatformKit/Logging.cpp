#include "PlumoraPlatformKit/Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "com.plumora.app.platform")
