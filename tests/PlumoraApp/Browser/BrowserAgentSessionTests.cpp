// The browser agent's session over a real workspace window, its runs answered by the local
// backend's scripted language model, on the test's virtual clock.

#include "PlumoraApp/Browser/BrowserAgentSession.h"
#include "PlumoraApp/Browser/BrowserReportWindowController.h"
#include "PlumoraApp/Browser/BrowserWebModule.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraApp/Browser/BrowserWorkspaceWindowController.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

Json agentText(const std::string& text)
{
    return {{"choices", Json::array({{{"message", {{"role", "assistant"}, {"content", text}}}}})}};
}

Json agentDone(const std::string& summary)
{
    const Json call = {{"id", "d1"},
                       {"type", "function"},
                       {"function", {{"name", "done"}, {"arguments", Json{{"summary", summary}}.dump()}}}};
    return {{"choices",
             Json::array({{{"message", {{"role", "assistant"}, {"content", ""}, {"tool_calls", {call}}}}}})}};
}

class BrowserAgentSessionRuns : public BackendTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        windows.compositing = false;
        backend.addFunctionReply(QStringLiteral("llm-proxy"), [this](const QString&, const RecordedRequest&) {
            if (onRequest)
                onRequest();
            if (failing)
                return ScriptedReply::json({{"message", "No model."}}, 503);
            return ScriptedReply::json(reply);
        });
        QObject::connect(&session, &BrowserAgentSession::researchNoteWritten, &session,
                         [this](const QString& note) { notes << note; });
    }

    void runToTheEnd(const QString& goal,
                     BrowserAgentSession::Launch launch = BrowserAgentSession::Launch::background)
    {
        session.startRun(goal, launch);
        ASSERT_TRUE(session.isRunning());
        ASSERT_TRUE(waitUntil([&] { return !session.isRunning(); }, 30s)) << "the run did not end";
    }

    QTemporaryDir root;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    AppPaths paths = AppPaths::underRoot(root.path());
    SimWindowManagerHints windows;
    BrowserWorkspaceModel workspace{root.path()};
    // The test run turns the sandbox off itself where it runs as root.
    BrowserWebModule web{BrowserWebModule::defaultPath(), BrowserSandboxFacts{}};
    BrowserWorkspaceWindowController window{{.clock = clock,
                                             .defaults = *defaults,
                                             .paths = paths,
                                             .windowManager = windows,
                                             .workspace = workspace,
                                             .web = web}};
    BrowserReportWindowController reports;
    BrowserAgentSession session{
        {.clock = clock,
         .availability = PlumoraFeatureAvailability::enabled,
         .languageModelClient = adapterClient(SupabaseAgentLLMService::requestTimeout, true),
         .workspace = workspace,
         .window = window,
         .reports = reports}};
    Json reply = agentText("");
    bool failing = false;
    std::function<void()> onRequest;
    QStringList notes;
};

TEST_F(BrowserAgentSessionRuns, ABackgroundResultWaitsToBeOpenedAndAFailureGoesAfterThreeSeconds)
{
    reply = agentDone("## Tea\n- green");
    runToTheEnd(QStringLiteral("  Find tea \n"));
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::resultReady);
    EXPECT_EQ(notes, QStringList{"\U0001F4EC Research report for \"Find tea\"\n\n## Tea\n- green"});
    EXPECT_EQ(window.window(), nullptr) << "a run out of sight closes its window";
    advanceSeconds(10);
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::resultReady)
        << "the green dot waits for the person";
    session.openLastReport();
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::idle);
    ASSERT_NE(reports.window(), nullptr);
    EXPECT_EQ(reports.window()->title(), "Find tea");

    failing = true;
    runToTheEnd(QStringLiteral("Find coffee"));
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::failed);
    EXPECT_EQ(session.lastReport()->summary, "The browser run failed before finishing. No model.");
    EXPECT_TRUE(notes.last().startsWith("\U0001F4EC Couldn't finish researching \"Find coffee\""));
    advanceSeconds(2.9);
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::failed);
    advanceSeconds(0.2);
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::idle);
}

TEST_F(BrowserAgentSessionRuns, AStoppedRunKeepsTheLastReportAndWritesNoNote)
{
    reply = agentDone("First answer.");
    runToTheEnd(QStringLiteral("First"));
    ASSERT_EQ(notes.size(), 1);

    reply = agentText("Working on it.");
    reply["choices"][0]["message"]["tool_calls"] = Json::array(
        {{{"id", "l1"}, {"type", "function"}, {"function", {{"name", "list_tabs"}, {"arguments", "{}"}}}}});
    onRequest = [this] { session.requestStop(); };
    runToTheEnd(QStringLiteral("Second"));
    EXPECT_EQ(session.phase(), BrowserAgentSession::Phase::idle);
    EXPECT_EQ(session.lastReport()->goal, "First");
    EXPECT_EQ(notes.size(), 1);
    EXPECT_EQ(session.priorTurns().back(), (BrowserAgentPriorTurn{"Second", "Cancelled at step 1."}));
}

TEST_F(BrowserAgentSessionRuns, NineRunsKeepTheLastEightTurnsAndABusySessionSaysSo)
{
    for (int i = 1; i <= 9; ++i) {
        reply = agentText("Answer " + std::to_string(i));
        runToTheEnd(QStringLiteral("Goal %1").arg(i));
    }
    ASSERT_EQ(session.priorTurns().size(), 8u);
    EXPECT_EQ(session.priorTurns().front(), (BrowserAgentPriorTurn{"Goal 2", "Answer 2"}));

    session.startRun(QStringLiteral(" \n "), BrowserAgentSession::Launch::background);
    EXPECT_FALSE(session.isRunning()) << "a blank goal starts nothing";
    session.startRun(QStringLiteral("Goal 10"), BrowserAgentSession::Launch::background);
    const std::size_t before = workspace.messages().size();
    session.startRun(QStringLiteral("Goal 11"), BrowserAgentSession::Launch::background);
    ASSERT_EQ(workspace.messages().size(), before + 1);
    EXPECT_EQ(workspace.messages().back().text, "I'm already working on something — let that finish first.");
    ASSERT_TRUE(waitUntil([&] { return !session.isRunning(); }, 30s));
}

TEST_F(BrowserAgentSessionRuns, TheSidebarsGoalRunsInTheShownWindowAndItsCancelStopsIt)
{
    reply = agentText("Working on it.");
    reply["choices"][0]["message"]["tool_calls"] = Json::array(
        {{{"id", "l1"}, {"type", "function"}, {"function", {{"name", "list_tabs"}, {"arguments", "{}"}}}}});
    onRequest = [this] { Q_EMIT window.stopRequested(); };
    Q_EMIT window.goalSubmitted(QStringLiteral("From the sidebar"));
    ASSERT_TRUE(session.isRunning());
    ASSERT_NE(window.window(), nullptr);
    EXPECT_TRUE(window.isOnScreen()) << "a sidebar run shows the window";
    ASSERT_TRUE(waitUntil([&] { return !session.isRunning(); }, 30s));
    EXPECT_EQ(session.priorTurns().back(),
              (BrowserAgentPriorTurn{"From the sidebar", "Cancelled at step 1."}));
    EXPECT_TRUE(window.isOnScreen()) << "the window the person has open stays";
}

} // namespace
} // namespace plumora::testing
