#pragma once

#include <QLoggingCategory>

// Meeting presence: what the evidence said and how the meeting state moved.
Q_DECLARE_LOGGING_CATEGORY(lcMeeting)
