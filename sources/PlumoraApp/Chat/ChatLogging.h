#pragma once

#include <QLoggingCategory>

// The chat feature's system log.
Q_DECLARE_LOGGING_CATEGORY(lcCompanionIdentityStore)
