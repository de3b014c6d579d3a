#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraApp/Chat/ScreenAwarenessAdapter.h"

#include <optional>

namespace plumora {

class AppLauncherAdapter;
class BrowserActionAdapter;
class BrowseWebToolAdapter;
class CalendarToolAdapter;
class CompanionPerformAdapter;
class CompanionConversationService;
class ComposioToolAdapter;
class JobReminderToolAdapter;
class MusicControlAdapter;
class NotificationToolAdapter;
class ReminderToolAdapter;
class ScreenContextCapture;

// Runs a client tool by its exact name through the tool's adapter, for one conversation turn.
// Whether the tool was declared, and whether its arguments fit, is the caller's to decide. Main
// thread.
class ClientToolRegistry final : public MacAgentToolRegistry
{
public:
    // The adapters every turn shares; they keep no state between calls.
    struct Tools
    {
        AppLauncherAdapter& apps;
        BrowserActionAdapter& browser;
        MusicControlAdapter& music;
        CalendarToolAdapter& calendar;
        JobReminderToolAdapter& jobReminders;
        NotificationToolAdapter& notifications;
        ReminderToolAdapter& reminders;
        CompanionPerformAdapter& perform;
        // "use_integration" and "connect_integration".
        ComposioToolAdapter& integrations;
        // The screen question asks the chat model through this conversation.
        CompanionConversationService& conversation;
        // None where the program has no screen capture.
        ScreenContextCapture* screenCapture;
        // "browse_web": the browser agent's runs.
        BrowseWebToolAdapter& browseWeb;
    };

    ClientToolRegistry(Tools tools, std::optional<MacAgentToolExecutionContext> context);

    // Whether a name has a tool here ("spotify_control" and the like being other names of one).
    static bool runs(const QString& toolName);

    QCoro::Task<MacAgentToolResult> execute(QString toolName, Json parameters) override;

    static MacAgentToolResult unknownToolResult(const QString& toolName);

private:
    Tools m_tools;
    std::optional<MacAgentToolExecutionContext> m_context;
    std::optional<ScreenAwarenessAdapter> m_screen;
};

} // namespace plumora
