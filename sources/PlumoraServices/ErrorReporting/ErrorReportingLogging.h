#pragma once

#include <QLoggingCategory>

// Never the diagnostics journal: the journal hands every event to error reporting, so its own
// failures would loop back into it.
Q_DECLARE_LOGGING_CATEGORY(lcErrorReporting)
