#include "PlumoraServices/Updater/UpdaterLogging.h"

Q_LOGGING_CATEGORY(lcUpdater, "com.plumora.app.updater")
