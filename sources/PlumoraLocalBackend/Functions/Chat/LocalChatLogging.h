#pragma once

#include <QLoggingCategory>

// The local chat function: which model server was found, and why a reply failed. Never the key.
Q_DECLARE_LOGGING_CATEGORY(lcLocalChat)
