#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <qcoro/qcorotask.h>

namespace plumora {

class ApplicationLauncher;
class Clock;
class TaskStore;
class ToolConsent;

// The "create_reminder" tool: a to-do in the person's default task list, with a due time to the
// minute if the model gives one, after the person allowed the program to add to the list; the
// desktop's task app opens afterwards when asked. Main thread.
class ReminderToolAdapter
{
public:
    struct Parts
    {
        Clock& clock;
        TaskStore& tasks;
        ToolConsent& consent;
        ApplicationLauncher& launcher;
    };

    explicit ReminderToolAdapter(Parts parts);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> create(Json parameters);

private:
    Parts m_parts;
};

} // namespace plumora
