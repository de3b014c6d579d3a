// The step loop against the local backend's "llm-proxy" scripted by the test, over a workspace
// whose page is a fake.

#include "FakeBrowserTabView.h"
#include "PlumoraApp/Browser/BrowserAgentRunner.h"
#include "PlumoraApp/Browser/BrowserWorkspaceModel.h"
#include "PlumoraServices/Backend/BackendTestSupport.h"
#include "PlumoraServices/Backend/SupabaseAgentLLMService.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QImage>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

Json toolCallReply(const std::string& id, const std::string& name, const std::string& arguments,
                   const std::string& text = "")
{
    Json message = {
        {"role", "assistant"},
        {"content", text},
        {"tool_calls", Json::array({{{"id", id},
                                     {"type", "function"},
                                     {"function", {{"name", name}, {"arguments", arguments}}}}})}};
    return {{"choices", Json::array({{{"message", message}}})}};
}

Json textReply(const std::string& text)
{
    return {{"choices", Json::array({{{"message", {{"role", "assistant"}, {"content", text}}}}})}};
}

class BrowserAgentRun : public BackendTest
{
protected:
    void SetUp() override
    {
        page.scripts = [](const QString& script, BrowserScriptWorld) -> BrowserScriptOutcome {
            if (script.contains(QLatin1String("const actionKind = \"get_content\"")) ||
                script.contains(QLatin1String("const actionKind = \"observe_page\"")))
                return {QJsonValue(QJsonObject{
                            {"success", true}, {"title", "Tea shop"}, {"url", "https://tea.test/"}}),
                        std::nullopt};
            return {QJsonValue(QJsonObject{{"success", true}, {"summary", "Done it."}}), std::nullopt};
        };
        workspace.registerWebView(workspace.activeTabID(), page);
        backend.addFunctionReply(QStringLiteral("llm-proxy"),
                                 [this](const QString&, const RecordedRequest& request) {
                                     requests.push_back(QJsonDocument::fromJson(request.body).object());
                                     if (onRequest)
                                         onRequest(int(requests.size()));
                                     const Json reply = replies.empty() ? textReply("") : replies.front();
                                     if (replies.size() > 1)
                                         replies.erase(replies.begin());
                                     return ScriptedReply::json(reply);
                                 });
    }

    BrowserRunOutcome run(const QString& goal, std::vector<BrowserAgentPriorTurn> prior = {})
    {
        std::optional<BrowserRunOutcome> outcome;
        QObject owner;
        startTask(clock, &owner, QStringLiteral("run"), [&](TaskContext context) -> QCoro::Task<> {
            outcome = co_await runner.run(context, goal, prior);
        });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 30s));
        return outcome.value_or(BrowserRunOutcome{});
    }

    QStringList sidebar() const
    {
        QStringList texts;
        for (const BrowserChatMessage& message : workspace.messages())
            texts << message.text;
        return texts;
    }

    static int countOf(const QJsonObject& request, const QString& prefix)
    {
        int count = 0;
        for (const QJsonValue& message : request.value("messages").toArray()) {
            const QJsonValue content = message.toObject().value("content");
            count += content.isString() && content.toString().startsWith(prefix) ? 1 : 0;
        }
        return count;
    }

    FakeBrowserTabView page;
    BrowserWorkspaceModel workspace{QStringLiteral("/nonexistent-home")};
    SupabaseAgentLLMService llm{adapterClient(SupabaseAgentLLMService::requestTimeout, true)};
    BrowserAgentRunner runner{{.workspace = &workspace, .llm = llm}};
    std::vector<Json> replies;
    std::vector<QJsonObject> requests;
    std::function<void(int)> onRequest;
};

TEST_F(BrowserAgentRun, ARunEndsWithDoneAndItsSummary)
{
    replies = {toolCallReply("c1", "observe_page", "{}", "Plan:\n1. Look"),
               toolCallReply("c2", "done", R"({"summary":"## Tea\n- green"})")};
    const BrowserRunOutcome outcome = run(QStringLiteral("Find tea"), {{"Earlier", "It went"}});
    EXPECT_EQ(outcome, (BrowserRunOutcome{BrowserRunStatus::done, "## Tea\n- green", 2}));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].keys(), QStringList({"messages", "tools"}));
    EXPECT_EQ(requests[0].value("tools").toArray().size(), 19);
    const QJsonArray opening = requests[0].value("messages").toArray();
    ASSERT_EQ(opening.size(), 4);
    EXPECT_EQ(opening.at(1).toObject().value("content").toString(), "Earlier goal: Earlier");
    EXPECT_EQ(opening.at(2).toObject().value("content").toString(), "Earlier outcome: It went");
    const QJsonArray parts = opening.at(3).toObject().value("content").toArray();
    ASSERT_EQ(parts.size(), 2) << "no screenshot without an image";
    EXPECT_TRUE(parts.at(0).toObject().value("text").toString().startsWith("Page metadata:\nPage: Tea shop"));
    EXPECT_EQ(parts.at(1).toObject().value("text").toString(), "Goal: Find tea");
    const QJsonObject toolResult = requests[1].value("messages").toArray().last().toObject();
    EXPECT_EQ(toolResult.value("role").toString(), "tool");
    EXPECT_EQ(toolResult.value("tool_call_id").toString(), "c1");
    EXPECT_TRUE(toolResult.value("content").toString().startsWith("Page: Tea shop"));
    EXPECT_EQ(sidebar(), QStringList({"Plan:\n1. Look", "## Tea\n- green"}));
    EXPECT_EQ(workspace.browserAgentStatus(), QString());
}

TEST_F(BrowserAgentRun, ATextOnlyReplyIsASoftFinishAndInvalidCallsAreDropped)
{
    Json reply = textReply("Here is what I found.");
    reply["choices"][0]["message"]["tool_calls"] = Json::array({{{"function", {{"name", "click"}}}}});
    replies = {reply};
    EXPECT_EQ(run(QStringLiteral("Look")),
              (BrowserRunOutcome{BrowserRunStatus::softFinish, "Here is what I found.", 1}));
    replies = {textReply("  ")};
    EXPECT_EQ(run(QStringLiteral("Look")).summary, "Finished without a summary.");
}

TEST_F(BrowserAgentRun, FortyStepsEndAtTheLimitWithCheckInsOnTheirSteps)
{
    for (int i = 0; i < 39; ++i)
        replies.push_back(toolCallReply("c" + std::to_string(i), "list_tabs", "{}"));
    replies.push_back(textReply("Still going."));
    const BrowserRunOutcome outcome = run(QStringLiteral("Keep going"));
    EXPECT_EQ(outcome, (BrowserRunOutcome{BrowserRunStatus::maxSteps, "Stopped at the 40-step limit.", 40}));
    ASSERT_EQ(requests.size(), 40u);
    const QString checkIn = QStringLiteral("Plan check-in: we are on step ");
    EXPECT_EQ(countOf(requests[4], checkIn), 0) << "step 5";
    EXPECT_EQ(countOf(requests[5], checkIn), 1) << "step 6";
    EXPECT_EQ(countOf(requests[39], checkIn), 7) << "steps 6, 11, ..., 36";
    EXPECT_TRUE(sidebar().last().startsWith("I hit the 40-step limit before finishing."));
}

TEST_F(BrowserAgentRun, AStopEndsTheRunBeforeTheReplysToolsRun)
{
    replies = {toolCallReply("c1", "click", R"({"selector":"#buy"})")};
    onRequest = [this](int) { runner.requestCancel(); };
    EXPECT_EQ(run(QStringLiteral("Buy tea")),
              (BrowserRunOutcome{BrowserRunStatus::cancelled, "Cancelled at step 1.", 1}));
    EXPECT_FALSE(page.calls.contains("script") && page.calls.count("script") > 1)
        << "only the opening details ran";
}

TEST_F(BrowserAgentRun, RefusedTwiceIsNotSignedIn)
{
    backend.addFunctionReply(QStringLiteral("llm-proxy"), [](const QString&, const RecordedRequest&) {
        return ScriptedReply::json({{"message", "JWT expired"}}, 401);
    });
    EXPECT_EQ(
        run(QStringLiteral("Look")),
        (BrowserRunOutcome{BrowserRunStatus::failed, "Not signed in — the browser run couldn't start.", 1}));
    EXPECT_EQ(sidebar().last(), "I need you to be signed in before I can browse for you.");
}

TEST_F(BrowserAgentRun, AServerFailureSaysWhatTheServerSaid)
{
    backend.addFunctionReply(QStringLiteral("llm-proxy"), [](const QString&, const RecordedRequest&) {
        return ScriptedReply::json({{"error", "unavailable"}, {"message", "No model here."}}, 503);
    });
    EXPECT_EQ(run(QStringLiteral("Look")).summary, "The browser run failed before finishing. No model here.");
}

TEST_F(BrowserAgentRun, OnlyTheNewestScreenshotsTravel)
{
    page.image = QImage(40, 30, QImage::Format_RGB32);
    page.image.fill(Qt::red);
    replies = {toolCallReply("s1", "screenshot", "{}"), toolCallReply("s2", "screenshot", "{}"),
               toolCallReply("s3", "screenshot", "{}"), textReply("Seen.")};
    run(QStringLiteral("Look"));
    ASSERT_EQ(requests.size(), 4u);
    int withImages = 0;
    int removed = 0;
    for (const QJsonValue& message : requests[3].value("messages").toArray()) {
        const QJsonValue content = message.toObject().value("content");
        const QByteArray text = QJsonDocument(QJsonArray{content}).toJson(QJsonDocument::Compact);
        withImages += text.contains("image_url") ? 1 : 0;
        removed += int(text.count("(earlier screenshot removed to save space)"));
    }
    EXPECT_EQ(withImages, 2) << "the previous and the newest screenshots";
    EXPECT_EQ(removed, 2) << "the opening's and the first screenshot's";
    const QJsonArray messages = requests[1].value("messages").toArray();
    EXPECT_EQ(messages.at(messages.size() - 2).toObject().value("content").toString(),
              "Captured page layout screenshot. (image attached below)");
}

} // namespace
} // namespace plumora::testing
