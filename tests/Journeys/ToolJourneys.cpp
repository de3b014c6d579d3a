#include "Journeys/Journey.h"

#include "TestSupport/StandInNotificationServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace plumora::testing {
namespace {

// The prompts of every reminder in the program's reminder file.
std::vector<std::string> storedPromptsIn(const QString& folder)
{
    QFile file(folder + QStringLiteral("/job-reminders.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const Json stored = Json::parse(file.readAll().toStdString(), nullptr, false);
    std::vector<std::string> prompts;
    if (!stored.is_object())
        return prompts;
    for (const auto& [user, list] : stored.items())
        for (const Json& reminder : list)
            prompts.push_back(reminder.value("prompt", ""));
    return prompts;
}

// The title the installed stand-in's window carries.
const QByteArray terminalTitle = "Journey Terminal";

// A desktop where one more application is installed: a terminal whose program shows a window of
// its own, found through the XDG data folders the program is started with.
class ToolJourney : public Journey
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_data.isValid());
        ASSERT_TRUE(QDir().mkpath(m_data.filePath(QStringLiteral("applications"))));
        QFile entry(m_data.filePath(QStringLiteral("applications/org.gnome.Terminal.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write(
            "[Desktop Entry]\nType=Application\nName=Terminal\nStartupWMClass=journey-terminal\nExec=" +
            QByteArray(PLUMORA_JOURNEY_APP_WINDOW) + " journey-terminal \"" + terminalTitle + "\"\n");
        entry.close();
        Journey::SetUp();
    }

    QProcessEnvironment extraProgramEnvironment() const override
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                           m_data.path() + QStringLiteral(":/usr/local/share:/usr/share"));
        return environment;
    }

    // A model answer that calls one tool with these arguments.
    static ChatCompletionScript toolCall(int index, const char* id, const char* name, const char* arguments)
    {
        return ChatCompletionScript::lines(
            {CompletionChunks::toolCallStart(index, QString::fromLatin1(id), QString::fromLatin1(name)),
             CompletionChunks::toolCallArguments(index, QString::fromLatin1(arguments)),
             CompletionChunks::finish(QStringLiteral("tool_calls")), CompletionChunks::done()});
    }

    // The result the program sent back for the request's last tool call.
    Json lastToolResult(std::size_t request) const
    {
        const std::vector<Json> bodies = m_model->completionBodies();
        if (bodies.size() <= request)
            return Json::object();
        const Json& last = bodies[request]["messages"].back();
        if (last.value("role", "") != "tool")
            return Json::object();
        return Json::parse(last["content"].get<std::string>());
    }

    std::vector<std::string> storedPrompts() const { return storedPromptsIn(applicationSupport()); }

    QTemporaryDir m_data;
};

TEST_F(ToolJourney, AskingToOpenTheTerminalShowsItsWindowAndTheCompanionPerchesOnIt)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    m_model->queueCompletion(toolCall(0, "call_1", "open_mac_app", R"({"appName":"Terminal"})"));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("There it is.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("open the terminal"));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout))
        << "the tool's result never went back to the model";
    const std::vector<Json> bodies = m_model->completionBodies();
    std::vector<std::string> offered;
    for (const Json& tool : bodies[0]["tools"])
        offered.push_back(tool["function"]["name"].get<std::string>());
    EXPECT_EQ(offered,
              (std::vector<std::string>{"music_control", "open_browser_search", "query_calendar_events",
                                        "create_reminder", "schedule_mac_notification", "create_job_reminder",
                                        "open_mac_app", "read_screen", "browse_web", "perform"}));
    const Json result = lastToolResult(1);
    EXPECT_EQ(result["ok"], true) << result.dump();
    EXPECT_EQ(result["spokenSummary"], "Opened Terminal.");

    EXPECT_TRUE(waitUntil(
        [&] {
            for (const ScreenWindow& window : m_screen->windowsNamed(terminalTitle))
                if (window.viewable)
                    return true;
            return false;
        },
        stepTimeout))
        << "the terminal's window never showed";
    EXPECT_TRUE(waitForEvent(QStringLiteral("behavior"), QStringLiteral("brain_perch_committed"),
                             std::chrono::seconds(35)))
        << "the companion did not perch on the opened application";
}

// A desktop whose default browser refuses to start, as Chromium does for root without its
// sandbox: it says why on its error stream and ends at once.
class RefusingBrowserJourney : public ToolJourney
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolJourney::SetUp());
        const QString program = m_data.filePath(QStringLiteral("refusing-browser"));
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\necho 'Running as root without --no-sandbox is not supported.' >&2\nexit 1\n");
        script.close();
        ASSERT_TRUE(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QFile entry(m_data.filePath(QStringLiteral("applications/refusing-browser.desktop")));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Web Browser\nExec=" + program.toUtf8() +
                    " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n");
        entry.close();
        const QString config = homeFolder() + QStringLiteral("/.config");
        ASSERT_TRUE(QDir().mkpath(config));
        QFile defaults(config + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("[Default Applications]\nx-scheme-handler/https=refusing-browser.desktop\n"
                       "x-scheme-handler/http=refusing-browser.desktop\n");
    }
};

// The web search the model asks for meets a browser that will not start: the tool fails, its
// chip under the reply says the web was not searched, and the model hears why.
TEST_F(RefusingBrowserJourney, AWebSearchWhoseBrowserRefusesToStartShowsAsFailed)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
    m_model->queueCompletion(
        toolCall(0, "call_1", "open_browser_search", R"({"query":"green tea prices","destination":"web"})"));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("The browser would not open.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("search the web for green tea prices"));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout))
        << "the tool's result never went back to the model";
    const Json result = lastToolResult(1);
    EXPECT_EQ(result["ok"], false) << result.dump();
    EXPECT_EQ(result["status"], "failed") << result.dump();
    EXPECT_EQ(result["spokenSummary"], "Failed to open the browser.") << result.dump();
    EXPECT_TRUE(waitForEventWith(QStringLiteral("chat_tool_finished"), "note", "couldn't search the web"))
        << "the chip does not say the search failed";
    EXPECT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    waitUntil([] { return false; }, std::chrono::milliseconds(800));
    screenshot(QStringLiteral("web-search-browser-refused"));
}

TEST_F(ToolJourney, AToolInOtherCapitalsAndArgumentsThatAreNoObjectRunNothing)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    m_model->queueCompletion(toolCall(0, "call_1", "Open_Mac_App", R"({"appName":"Terminal"})"));
    m_model->queueCompletion(toolCall(0, "call_2", "open_mac_app", R"(["Terminal"])"));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("I couldn't do that.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("open the terminal"));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 3; }, stepTimeout))
        << "the refusals never went back to the model";
    const Json undeclared = lastToolResult(1);
    EXPECT_EQ(undeclared["status"], "tool_not_declared") << undeclared.dump();
    const Json malformed = lastToolResult(2);
    EXPECT_EQ(malformed["status"], "invalid_parameters") << malformed.dump();
    EXPECT_TRUE(waitForEvent(QStringLiteral("chat"), QStringLiteral("chat_stream_complete")));
    EXPECT_TRUE(m_screen->windowsNamed(terminalTitle).empty()) << "a refused call opened the terminal";
}

TEST_F(ToolJourney, TheModelMakesTheCompanionReactAndStrollWhileItTalks)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    m_model->queueCompletion(toolCall(0, "call_1", "perform", R"({"action":"playful"})"));
    m_model->queueCompletion(toolCall(0, "call_2", "perform", R"({"action":"wander"})"));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Off I go!")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("go for a little walk"));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 3; }, stepTimeout))
        << "the tools' results never went back to the model";
    const Json reaction = lastToolResult(1);
    EXPECT_EQ(reaction["spokenSummary"], "Performed playful.") << reaction.dump();
    const Json stroll = lastToolResult(2);
    EXPECT_EQ(stroll["spokenSummary"], "Heading off for a stroll.") << stroll.dump();
    // The roaming loop takes the request on its next pass, within the request's 30 s.
    EXPECT_TRUE(waitForEvent(QStringLiteral("behavior"), QStringLiteral("brain_wander_started"),
                             std::chrono::seconds(35)))
        << "the companion never set off on the stroll";
}

// A start-up, the first 30-second tick and the reply, on a loaded machine.
constexpr std::chrono::seconds jobReminderTimeout(45);

TEST_F(ToolJourney, AReminderTheModelSchedulesIsStoredThenSaidAndLeavesTheFile)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    m_model->queueCompletion(
        toolCall(0, "call_1", "create_job_reminder",
                 R"({"action":"create","prompt":"stretch","fireAtISO":"in 10 seconds"})"));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("I'll remind you.")}));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Time to stretch those legs!")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("Remind me to stretch in 10 seconds"));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() >= 2; }, stepTimeout))
        << "the tool's result never went back to the model";
    const Json result = lastToolResult(1);
    EXPECT_EQ(result["ok"], true) << result.dump();
    EXPECT_EQ(result["spokenSummary"].get<std::string>().rfind("Scheduled for ", 0), 0u) << result.dump();
    EXPECT_TRUE(
        waitUntil([&] { return storedPrompts() == std::vector<std::string>{"stretch"}; }, stepTimeout))
        << "the reminder was not stored";

    ASSERT_TRUE(
        waitForEvent(QStringLiteral("proactivity"), QStringLiteral("job_reminder_sent"), jobReminderTimeout))
        << "the companion did not say the reminder";
    EXPECT_NE(m_model->completionBodies().back().dump().find("stretch"), std::string::npos)
        << "the reminder's turn did not carry its prompt";
    EXPECT_TRUE(waitUntil([&] { return storedPrompts().empty(); }, stepTimeout))
        << "the said one-off reminder stayed in the file";
    EXPECT_TRUE(waitUntil([&] { return !chatChunks().isEmpty(); }, stepTimeout))
        << "the line was not kept in the chat";
}

// The stand-in notification server on the desktop's session bus, where the program looks for one.
class NotificationToolJourney : public ToolJourney
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ToolJourney::SetUp());
        m_bus = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(m_desktop->busAddress(), QStringLiteral("journey-notifications")));
        ASSERT_TRUE(m_bus->isConnected()) << m_bus->lastError().message().toStdString();
        ASSERT_TRUE(m_bus->registerVirtualObject(kNotificationsPath, &m_notifications));
        ASSERT_TRUE(m_bus->registerService(kNotificationsService));
    }
    void TearDown() override
    {
        ToolJourney::TearDown();
        if (m_bus) {
            m_bus->unregisterService(kNotificationsService);
            m_bus->unregisterObject(kNotificationsPath);
            m_bus.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("journey-notifications"));
        }
    }

    int timesShown(const QString& title) const
    {
        int count = 0;
        for (const StandInNotificationServer::Request& request : m_notifications.requests)
            count += request.summary == title;
        return count;
    }
    static std::string scheduleArguments(const char* title, const char* body, const QDateTime& at)
    {
        Json arguments{
            {"title", title}, {"body", body}, {"fireAtISO", at.toUTC().toString(Qt::ISODate).toStdString()}};
        return arguments.dump();
    }

    StandInNotificationServer m_notifications;
    std::unique_ptr<QDBusConnection> m_bus;
};

TEST_F(NotificationToolJourney, ANotificationShowsAtItsTimeAndOneDueWhileQuitShowsOnceAfterRelaunch)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    // Whole seconds, as the model writes its times.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), QTimeZone::utc());
    const QDateTime soon = now.addSecs(5);
    const QDateTime whileAway = now.addSecs(25);
    m_model->queueCompletion(toolCall(0, "call_1", "schedule_mac_notification",
                                      scheduleArguments("Tea", "The kettle has boiled", soon).c_str()));
    m_model->queueCompletion(toolCall(0, "call_2", "schedule_mac_notification",
                                      scheduleArguments("Laundry", "The wash is done", whileAway).c_str()));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("Both are set.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("tell me when the tea and the laundry are done"));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 3; }, stepTimeout))
        << "the tools' results never went back to the model";
    const Json result = lastToolResult(1);
    EXPECT_EQ(result["status"], "completed") << result.dump();
    EXPECT_EQ(result["spokenSummary"].get<std::string>().rfind("Notification scheduled for ", 0), 0u);
    ASSERT_TRUE(waitUntil([&] { return timesShown(QStringLiteral("Tea")) == 1; }, stepTimeout))
        << "the notification did not show";
    EXPECT_GE(QDateTime::currentDateTimeUtc().addMSecs(200), soon) << "the notification showed early";
    EXPECT_EQ(m_notifications.requests.back().body, QStringLiteral("The kettle has boiled"));

    ASSERT_NO_FATAL_FAILURE(quit());
    ASSERT_EQ(timesShown(QStringLiteral("Laundry")), 0) << "the second showed before its time";
    ASSERT_TRUE(waitUntil([&] { return QDateTime::currentDateTimeUtc() > whileAway.addSecs(1); },
                          std::chrono::seconds(30)));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitUntil([&] { return timesShown(QStringLiteral("Laundry")) == 1; }, stepTimeout))
        << "the notification due while the program was closed did not show";
    ASSERT_NO_FATAL_FAILURE(relaunch());
    EXPECT_FALSE(
        waitUntil([&] { return timesShown(QStringLiteral("Laundry")) > 1; }, std::chrono::seconds(2)))
        << "the notification showed again";
    EXPECT_EQ(timesShown(QStringLiteral("Tea")), 1);
}

// Evolution Data Server on the journey's bus, with one event today in the home's own calendar
// (the "Personal" calendar every installation has).
class CalendarToolJourney : public ToolJourney
{
protected:
    JourneyDesktop::Options desktopOptions() const override
    {
        JourneyDesktop::Options options;
        options.calendarService = true;
        return options;
    }

    void SetUp() override
    {
        ToolJourney::SetUp();
        if (HasFatalFailure())
            return;
        const QString folder = m_desktop->environment().value(QStringLiteral("HOME")) +
                               QStringLiteral("/.local/share/evolution/calendar/system");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile calendar(folder + QStringLiteral("/calendar.ics"));
        ASSERT_TRUE(calendar.open(QIODevice::WriteOnly));
        const QByteArray day = m_today.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        calendar.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Journeys//EN\r\nBEGIN:VEVENT\r\n"
                       "UID:lunch@journey.test\r\nDTSTAMP:" +
                       day + "T080000Z\r\nDTSTART:" + day + "T120000Z\r\nDTEND:" + day +
                       "T130000Z\r\nSUMMARY:Lunch with the design lead\r\n"
                       "LOCATION:Cafe Nord\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }

    std::string todayArguments() const
    {
        const QDateTime start(m_today, QTime(0, 0), QTimeZone::utc());
        return Json{{"rangeStartISO", start.toString(Qt::ISODate).toStdString()},
                    {"rangeEndISO", start.addDays(1).toString(Qt::ISODate).toStdString()}}
            .dump();
    }

    // The program's access question, once it shows.
    std::optional<ScreenWindow> consentDialog()
    {
        std::optional<ScreenWindow> dialog;
        waitUntil([&] { return (dialog = m_screen->largestViewable("Fablewisp Permission")).has_value(); },
                  stepTimeout);
        return dialog;
    }

    // The home's own task list, as the task service keeps it, with folded lines joined.
    QByteArray storedTasks() const
    {
        QFile tasks(m_desktop->environment().value(QStringLiteral("HOME")) +
                    QStringLiteral("/.local/share/evolution/tasks/system/tasks.ics"));
        if (!tasks.open(QIODevice::ReadOnly))
            return {};
        return tasks.readAll().replace("\r\n ", "").replace("\r\n", "\n");
    }

    const QDate m_today = QDateTime::currentDateTimeUtc().date();
};

TEST_F(CalendarToolJourney, AskingForTodaysEventsAsksForAccessOnceThenNamesTheEvent)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    // The calendar service's libraries load with the first read, not with the program.
    EXPECT_FALSE(programMapsLibrary(QStringLiteral("libecal-2.0")))
        << "the calendar's libraries loaded at launch";
    m_model->queueCompletion(toolCall(0, "call_1", "query_calendar_events", todayArguments().c_str()));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("You have lunch today.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("what's on my calendar today?"));

    const std::optional<ScreenWindow> dialog = consentDialog();
    ASSERT_TRUE(dialog) << "the calendar access question did not show";
    EXPECT_EQ(m_model->completionBodies().size(), 1u) << "the tool answered before the person did";
    m_hands->click(permissionAllowPoint(dialog->geometry));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout))
        << "the tool's result never went back to the model";
    const Json result = lastToolResult(1);
    EXPECT_EQ(result["status"], "completed") << result.dump();
    const std::string summary = result["spokenSummary"].get<std::string>();
    EXPECT_EQ(summary.rfind("You have 1 event. ", 0), 0u) << summary;
    EXPECT_NE(summary.find(": Lunch with the design lead."), std::string::npos) << summary;
    EXPECT_NE(result["data"]["events"].get<std::string>().find("Cafe Nord"), std::string::npos);
    EXPECT_TRUE(programMapsLibrary(QStringLiteral("libecal-2.0")));
    EXPECT_TRUE(waitUntil([&] { return readDefaults().value("calendar_full_access", false); }, stepTimeout))
        << "the answer was not kept";
    EXPECT_FALSE(m_screen->largestViewable("Fablewisp Permission")) << "the question stayed on screen";
}

TEST_F(CalendarToolJourney, AReminderTheModelAddsAsksOnceThenLandsInTheDefaultTaskList)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson());
    const QDate tomorrow = m_today.addDays(1);
    const std::string arguments =
        Json{{"title", R"(Buy "good" coffee \ beans)"},
             {"dueAtISO", (tomorrow.toString(Qt::ISODate) + QStringLiteral("T09:00:45Z")).toStdString()}}
            .dump();
    m_model->queueCompletion(toolCall(0, "call_1", "create_reminder", arguments.c_str()));
    m_model->queueCompletion(ChatCompletionScript::text({QStringLiteral("It's on your list.")}));
    ASSERT_TRUE(openComposer());
    sendChatMessage(QStringLiteral("remind me to buy coffee tomorrow at nine"));

    const std::optional<ScreenWindow> dialog = consentDialog();
    ASSERT_TRUE(dialog) << "the task list access question did not show";
    EXPECT_TRUE(storedTasks().indexOf("BEGIN:VTODO") < 0) << "a task was added before the person answered";
    m_hands->click(permissionAllowPoint(dialog->geometry));

    ASSERT_TRUE(waitUntil([&] { return m_model->completionBodies().size() == 2; }, stepTimeout))
        << "the tool's result never went back to the model";
    const Json result = lastToolResult(1);
    EXPECT_EQ(result["status"], "completed") << result.dump();
    EXPECT_EQ(result["spokenSummary"], R"(Created reminder: Buy "good" coffee \ beans.)");
    // iCalendar writes a backslash doubled; the quotes stay as they are. The seconds are dropped.
    const QByteArray due = "DUE:" + tomorrow.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T090000Z";
    EXPECT_TRUE(waitUntil(
        [&] {
            const QByteArray tasks = storedTasks();
            return tasks.contains("BEGIN:VTODO") && tasks.contains(R"(SUMMARY:Buy "good" coffee \\ beans)") &&
                   tasks.contains(due);
        },
        stepTimeout))
        << "the default task list does not hold the reminder:\n"
        << storedTasks().toStdString();
    EXPECT_TRUE(waitUntil([&] { return readDefaults().value("automation_reminders", false); }, stepTimeout))
        << "the answer was not kept";
}

} // namespace
} // namespace plumora::testing
