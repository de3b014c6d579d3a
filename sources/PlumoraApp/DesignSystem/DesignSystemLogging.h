#pragma once

#include <QLoggingCategory>

// "com.plumora.app.design": missing glyphs and art of the design system.
Q_DECLARE_LOGGING_CATEGORY(lcDesignSystem)
