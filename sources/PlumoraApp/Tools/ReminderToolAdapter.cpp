#include "PlumoraApp/Tools/ReminderToolAdapter.h"

#include "PlumoraApp/Tools/FlexibleDateParse.h"
#include "PlumoraApp/Tools/KnownApplications.h"
#include "PlumoraApp/Tools/ToolConsent.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/Calendar/TaskStore.h"

namespace plumora {

namespace {

MacAgentToolResult reminderFailed(const QString& summary)
{
    return MacAgentToolResult{false, QStringLiteral("failed"), summary, {}, {}};
}

// The same minute on the person's clock, at its first second.
QDateTime reminderStartOfMinute(const QDateTime& instant, const QTimeZone& zone)
{
    QDateTime local = instant.toTimeZone(zone);
    local.setTime(QTime(local.time().hour(), local.time().minute()));
    return local;
}

} // namespace

ReminderToolAdapter::ReminderToolAdapter(Parts parts) : m_parts(parts) {}

QCoro::Task<MacAgentToolResult> ReminderToolAdapter::create(Json parameters)
{
    const std::optional<QString> title = textParameter(parameters, "title");
    if (!title || title->isEmpty())
        co_return MacAgentToolResult{false,
                                     QStringLiteral("missing_parameter"),
                                     QStringLiteral("No reminder title provided."),
                                     {},
                                     {}};
    const std::optional<QString> dueText = textParameter(parameters, "dueAtISO");
    const bool openWhenDone = booleanParameter(parameters, "openRemindersWhenDone").value_or(false);

    std::optional<QDateTime> due;
    if (dueText && !dueText->isEmpty()) {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const std::optional<QDateTime> parsed = parseFlexibleDate(*dueText, m_parts.clock.now(), zone);
        if (!parsed)
            co_return reminderFailed(QStringLiteral("Invalid due date format: ") + *dueText);
        due = reminderStartOfMinute(*parsed, zone);
    }

    const bool allowed = co_await m_parts.consent.request(ToolConsent::remindersQuestion());
    if (!allowed)
        co_return MacAgentToolResult{
            false,
            QStringLiteral("needs_permission"),
            QStringLiteral("I need permission to add reminders to your task list. You can allow it in "
                           "Fablewisp's Settings."),
            {{QStringLiteral("permission"), QStringLiteral("automation_reminders")}},
            {}};

    // Named values, not temporaries, across each suspension: GCC 12 mishandles the lifetime of
    // temporaries inside co_await expressions.
    TaskEntry entry{*title, due};
    const std::optional<QString> error = co_await m_parts.tasks.add(std::move(entry));
    if (error)
        co_return reminderFailed(QStringLiteral("Failed to create reminder: ") + *error);

    // The task is in the list whatever happens here: an app that is missing or does not start
    // changes nothing about the answer.
    if (openWhenDone) {
        if (const std::optional<LaunchableApplication> app =
                resolveInstalledApplication(m_parts.launcher, QStringLiteral("reminders")))
            co_await m_parts.launcher.open(*app);
    }
    co_return MacAgentToolResult{
        true, QStringLiteral("completed"), QStringLiteral("Created reminder: ") + *title + u'.', {}, {}};
}

} // namespace plumora
