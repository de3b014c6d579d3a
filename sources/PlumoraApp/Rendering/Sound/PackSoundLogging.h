#pragma once

#include <QLoggingCategory>

// Pack sounds: files that could not be decoded.
Q_DECLARE_LOGGING_CATEGORY(lcPackSound)
