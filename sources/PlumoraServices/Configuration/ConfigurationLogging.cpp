#include "PlumoraServices/Configuration/ConfigurationLogging.h"

Q_LOGGING_CATEGORY(lcConfiguration, "com.plumora.app.configuration")
