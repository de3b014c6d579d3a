#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace plumora {

class Clock;
class JobReminderSession;
class ReminderTimeFormatter;
struct JobReminder;

// The "create_job_reminder" tool: creates, lists, changes and cancels the reminders the
// companion brings up later, in the signed-in user's list of the job-reminder session, which
// stores and delivers them. Holds nothing between calls. Main thread.
class JobReminderToolAdapter
{
public:
    struct Parts
    {
        JobReminderSession& session;
        Clock& clock;
        const ReminderTimeFormatter& formatter;
    };

    explicit JobReminderToolAdapter(Parts parts);

    // Never throws; every outcome is a result.
    QCoro::Task<MacAgentToolResult> execute(Json parameters);

    // An integer, a number truncated toward zero, or a text of an optional sign and digits
    // only; none for anything else, also for what does not fit 64 bits.
    static std::optional<std::int64_t> intParameter(const Json& parameters, const char* key);

private:
    MacAgentToolResult createJob(const Json& parameters);
    MacAgentToolResult listJobs() const;
    MacAgentToolResult updateJob(const Json& parameters);
    MacAgentToolResult cancelJob(const Json& parameters);
    QString confirmation(const JobReminder& job) const;

    JobReminderSession& m_session;
    Clock& m_clock;
    const ReminderTimeFormatter& m_formatter;
};

} // namespace plumora
