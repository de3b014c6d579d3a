#include "PlumoraApp/Chat/ChatStreamLogging.h"

Q_LOGGING_CATEGORY(lcMemoryWriter, "com.plumora.app.MemoryWriter")
Q_LOGGING_CATEGORY(lcShortTermMemory, "com.plumora.app.ShortTermMemory")
