#include "PlumoraLocalBackend/Functions/Chat/LocalChatLogging.h"

Q_LOGGING_CATEGORY(lcLocalChat, "com.plumora.app.localbackend.chat")
