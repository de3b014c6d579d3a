#include "PlumoraServices/Backend/BackendLogging.h"

Q_LOGGING_CATEGORY(lcBackend, "com.plumora.app.backend")
