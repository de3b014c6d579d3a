#pragma once

#include <QLoggingCategory>

// "com.plumora.app.menu": the menu panel's pages, sizing and focus.
Q_DECLARE_LOGGING_CATEGORY(lcMenu)
