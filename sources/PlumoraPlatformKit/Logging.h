#pragma once

#include <QLoggingCategory>

// The platform layer's category, beside the ones in PlumoraAppSupport/Logging.h.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
