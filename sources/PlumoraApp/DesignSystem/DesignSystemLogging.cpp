#include "PlumoraApp/DesignSystem/DesignSystemLogging.h"

Q_LOGGING_CATEGORY(lcDesignSystem, "com.plumora.app.design")
