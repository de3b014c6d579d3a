#pragma once

#include <QLoggingCategory>

// Pack discovery and loading: which folders were read and which packs were skipped.
Q_DECLARE_LOGGING_CATEGORY(lcPacks)
