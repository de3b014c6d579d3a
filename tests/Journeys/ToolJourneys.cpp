#include "Journeys/Journey.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace plumora::testing {
namespace {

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

    QTemporaryDir m_data;
};

TEST_F(ToolJourney, AskingToOpenTheTerminalShowsItsWindowAndTheCompanionPerchesOnIt)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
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
    EXPECT_EQ(offered, (std::vector<std::string>{"open_browser_search", "open_mac_app", "read_screen"}));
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

TEST_F(ToolJourney, AToolInOtherCapitalsAndArgumentsThatAreNoObjectRunNothing)
{
    ASSERT_NO_FATAL_FAILURE(signUpAndMeetTheCompanion());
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

} // namespace
} // namespace plumora::testing
