#pragma once

#include <QLoggingCategory>

// The system log of the chat's streamed replies, memory and summary.
Q_DECLARE_LOGGING_CATEGORY(lcMemoryWriter)
Q_DECLARE_LOGGING_CATEGORY(lcShortTermMemory)
