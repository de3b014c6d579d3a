#include "PlumoraApp/Tools/NotificationToolAdapter.h"

#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"
#include "PlumoraApp/Tools/FlexibleDateParse.h"
#include "PlumoraApp/Tools/NotificationSchedule.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/Notifications/UserNotifications.h"

#include <QUuid>

namespace plumora {

namespace {

MacAgentToolResult missing(const char* what)
{
    return MacAgentToolResult{false, QStringLiteral("missing_parameter"), QString::fromLatin1(what), {}, {}};
}

std::optional<QString> nonEmptyText(const Json& parameters, const char* key)
{
    std::optional<QString> text = textParameter(parameters, key);
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

NotificationToolAdapter::NotificationToolAdapter(Parts parts) : m_parts(parts) {}

QCoro::Task<MacAgentToolResult> NotificationToolAdapter::schedule(Json parameters)
{
    const std::optional<QString> title = nonEmptyText(parameters, "title");
    if (!title)
        co_return missing("No notification title provided.");
    const std::optional<QString> body = nonEmptyText(parameters, "body");
    if (!body)
        co_return missing("No notification body provided.");
    const std::optional<QString> fireAtText = nonEmptyText(parameters, "fireAtISO");
    if (!fireAtText)
        co_return missing("No fire date provided.");
    const bool playSound = booleanParameter(parameters, "playSound").value_or(true);

    // The desktop asks no permission: without a notification service nothing can be shown, and
    // the desktop's own notification settings are the person's control.
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> asking = m_parts.notifications.isAuthorized();
    if (!co_await std::move(asking))
        co_return MacAgentToolResult{false,
                                     QStringLiteral("unavailable"),
                                     QStringLiteral("Notifications need a desktop notification service."),
                                     {},
                                     {}};

    const std::optional<QDateTime> fireAt =
        parseFlexibleDate(*fireAtText, m_parts.clock.now(), QTimeZone::systemTimeZone());
    if (!fireAt)
        co_return MacAgentToolResult{
            false, QStringLiteral("failed"), QStringLiteral("Invalid date format: ") + *fireAtText, {}, {}};

    const QString identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (auto error = m_parts.schedule.add(identifier, *title, *body, *fireAt, playSound))
        co_return MacAgentToolResult{false,
                                     QStringLiteral("failed"),
                                     QStringLiteral("Failed to schedule notification: ") +
                                         QString::fromUtf8(error->what()),
                                     {},
                                     {}};
    co_return MacAgentToolResult{true,
                                 QStringLiteral("completed"),
                                 QStringLiteral("Notification scheduled for ") +
                                     m_parts.formatter.format(*fireAt) + u'.',
                                 {{QStringLiteral("identifier"), identifier}},
                                 {}};
}

} // namespace plumora
