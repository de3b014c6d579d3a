#include "PlumoraApp/Meeting/MeetingLogging.h"

Q_LOGGING_CATEGORY(lcMeeting, "com.plumora.app.meeting", QtInfoMsg)
