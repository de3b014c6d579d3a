#include "PlumoraApp/Chat/ChatLogging.h"

Q_LOGGING_CATEGORY(lcCompanionIdentityStore, "com.plumora.app.CompanionIdentityStore")
