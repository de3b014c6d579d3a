#include "PlumoraApp/Menu/MenuLogging.h"

Q_LOGGING_CATEGORY(lcMenu, "com.plumora.app.menu")
