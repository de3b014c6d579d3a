#include "PlumoraApp/Tools/ClientToolRegistry.h"

#include "PlumoraApp/Tools/AppLauncherAdapter.h"
#include "PlumoraApp/Tools/BrowseWebToolAdapter.h"
#include "PlumoraApp/Tools/BrowserActionAdapter.h"
#include "PlumoraApp/Tools/CalendarToolAdapter.h"
#include "PlumoraApp/Tools/CompanionPerformAdapter.h"
#include "PlumoraApp/Tools/ComposioToolAdapter.h"
#include "PlumoraApp/Tools/JobReminderToolAdapter.h"
#include "PlumoraApp/Tools/MusicControlAdapter.h"
#include "PlumoraApp/Tools/NotificationToolAdapter.h"
#include "PlumoraApp/Tools/ReminderToolAdapter.h"
#include "PlumoraAppSupport/Json.h"

namespace plumora {

namespace {

const QString openMacAppName = QStringLiteral("open_mac_app");
const QString openBrowserSearchName = QStringLiteral("open_browser_search");
const QString readScreenName = QStringLiteral("read_screen");
const QString createJobReminderName = QStringLiteral("create_job_reminder");
const QString scheduleNotificationName = QStringLiteral("schedule_mac_notification");
const QString queryCalendarName = QStringLiteral("query_calendar_events");
const QString createReminderName = QStringLiteral("create_reminder");
const QString performName = QStringLiteral("perform");
const QString musicControlName = QStringLiteral("music_control");
// The voice agent's older name for the music tool; never declared to the chat model.
const QString spotifyControlName = QStringLiteral("spotify_control");
const QString useIntegrationName = QStringLiteral("use_integration");
const QString connectIntegrationName = QStringLiteral("connect_integration");
const QString browseWebName = QStringLiteral("browse_web");

} // namespace

ClientToolRegistry::ClientToolRegistry(Tools tools, std::optional<MacAgentToolExecutionContext> context)
    : m_tools(tools), m_context(std::move(context))
{
}

bool ClientToolRegistry::runs(const QString& toolName)
{
    return toolName == openMacAppName || toolName == openBrowserSearchName || toolName == readScreenName ||
           toolName == createJobReminderName || toolName == scheduleNotificationName ||
           toolName == queryCalendarName || toolName == createReminderName || toolName == performName ||
           toolName == musicControlName || toolName == spotifyControlName || toolName == useIntegrationName ||
           toolName == connectIntegrationName || toolName == browseWebName;
}

MacAgentToolResult ClientToolRegistry::unknownToolResult(const QString& toolName)
{
    return MacAgentToolResult{
        false, QStringLiteral("unknown_tool"), QStringLiteral("Unknown tool: ") + toolName, {}, {}};
}

QCoro::Task<MacAgentToolResult> ClientToolRegistry::execute(QString toolName, Json parameters)
{
    if (toolName == openBrowserSearchName)
        co_return co_await m_tools.browser.open(std::move(parameters));
    if (toolName == openMacAppName)
        co_return co_await m_tools.apps.open(std::move(parameters));
    if (toolName == readScreenName) {
        if (!m_screen)
            m_screen.emplace(m_context, m_tools.conversation, m_tools.screenCapture);
        co_return co_await m_screen->read(std::move(parameters));
    }
    if (toolName == createJobReminderName)
        co_return co_await m_tools.jobReminders.execute(std::move(parameters));
    if (toolName == scheduleNotificationName)
        co_return co_await m_tools.notifications.schedule(std::move(parameters));
    if (toolName == queryCalendarName)
        co_return co_await m_tools.calendar.query(std::move(parameters));
    if (toolName == createReminderName)
        co_return co_await m_tools.reminders.create(std::move(parameters));
    if (toolName == performName)
        co_return m_tools.perform.execute(parameters);
    if (toolName == musicControlName || toolName == spotifyControlName)
        co_return co_await m_tools.music.execute(std::move(parameters));
    if (toolName == useIntegrationName || toolName == connectIntegrationName)
        co_return co_await m_tools.integrations.execute(std::move(toolName), std::move(parameters));
    if (toolName == browseWebName)
        co_return m_tools.browseWeb.execute(parameters);
    co_return unknownToolResult(toolName);
}

} // namespace plumora
