#include "PlumoraApp/Tools/CalendarToolAdapter.h"

#include "PlumoraApp/Tools/CalendarAnswers.h"
#include "PlumoraApp/Tools/FlexibleDateParse.h"
#include "PlumoraApp/Tools/ToolConsent.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/Calendar/CalendarStore.h"

#include <QLocale>

namespace plumora {

namespace {

MacAgentToolResult failed(const QString& summary)
{
    return MacAgentToolResult{false, QStringLiteral("failed"), summary, {}, {}};
}

} // namespace

CalendarToolAdapter::CalendarToolAdapter(Parts parts) : m_parts(parts) {}

QCoro::Task<MacAgentToolResult> CalendarToolAdapter::query(Json parameters)
{
    // Access comes first, so a call without a range under a refusal still asks for access.
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> asking = m_parts.consent.request(ToolConsent::calendarQuestion());
    if (!co_await std::move(asking))
        co_return MacAgentToolResult{
            false,
            QStringLiteral("needs_permission"),
            QStringLiteral(
                "Calendar access is needed to read your events. You can allow it in Fablewisp's Settings."),
            {{QStringLiteral("permission"), QStringLiteral("calendar_full_access")}},
            {}};

    const std::optional<QString> startText = textParameter(parameters, "rangeStartISO");
    const std::optional<QString> endText = textParameter(parameters, "rangeEndISO");
    if (!startText || !endText)
        co_return failed(QStringLiteral("Missing date range parameters."));
    const QDateTime now = m_parts.clock.now();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const std::optional<QDateTime> start = parseFlexibleDate(*startText, now, zone);
    const std::optional<QDateTime> end = parseFlexibleDate(*endText, now, zone);
    if (!start || !end)
        co_return failed(QStringLiteral("Invalid date range."));

    std::optional<std::vector<CalendarEvent>> events = co_await m_parts.calendar.events(*start, *end);
    if (!events)
        co_return failed(QStringLiteral("I can't reach your calendar on this computer."));
    co_return CalendarAnswers::answer(std::move(*events), parameters, CalendarDateTexts(QLocale(), zone));
}

} // namespace plumora
