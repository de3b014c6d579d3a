#include "PlumoraCompanionKit/CompanionKitLogging.h"

Q_LOGGING_CATEGORY(lcPacks, "com.plumora.app.packs")
