#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <qcoro/qcorotask.h>

namespace plumora {

class Clock;
class NotificationSchedule;
class ReminderTimeFormatter;
class UserNotifications;

// The "schedule_mac_notification" tool: a one-off notification at a time the model names, kept
// by the program's notification schedule and shown by the desktop's notification service.
// Main thread.
class NotificationToolAdapter
{
public:
    struct Parts
    {
        Clock& clock;
        UserNotifications& notifications;
        NotificationSchedule& schedule;
        const ReminderTimeFormatter& formatter;
    };

    explicit NotificationToolAdapter(Parts parts);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> schedule(Json parameters);

private:
    Parts m_parts;
};

} // namespace plumora
