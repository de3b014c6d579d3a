#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalAgentModelProxy.h"
#include "PlumoraLocalBackend/Functions/Chat/LocalChatModel.h"
#include "TestSupport/OpenAiCompatibleModelDouble.h"
#include "TestSupport/TaskWait.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::ChatCompletionScript;
using testing::OpenAiCompatibleModelDouble;
using testing::waitForTaskResult;

// The browser agent's request as it sends it: a screenshot beside the texts of its opening.
const Json agentBody = Json::parse(R"({
  "messages": [{"role": "system", "content": "You drive the tab."},
               {"role": "user", "content": [{"type": "text", "text": "Page metadata:\nPage: Tea"},
                                            {"type": "image_url", "image_url": {"url": "data:image/jpeg;base64,AA=="}},
                                            {"type": "text", "text": "Goal: Find tea"}]}],
  "tools": [{"type": "function", "function": {"name": "done", "description": "Finish.",
    "parameters": {"type": "object", "properties": {}}}}]
})");

class LocalAgentModelProxyTest : public ::testing::Test
{
protected:
    LocalReply ask(LocalChatModel& model, const Json& body = agentBody, bool signedIn = true)
    {
        LocalRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/functions/v1/llm-proxy");
        request.headers = {{"Content-Type", "application/octet-stream"}};
        request.body = QByteArray::fromStdString(body.dump());
        LocalCaller caller;
        if (signedIn)
            caller.userId = QStringLiteral("0b6f1c8e-7d3a-4e52-9a41-2f0c5d8b7e19");
        return waitForTaskResult(localAgentModelProxyFunction(model, network, clock)(request, caller));
    }

    LocalChatModelSettings settingsFor(QUrl baseUrl)
    {
        LocalChatModelSettings settings;
        settings.baseUrl = std::move(baseUrl);
        settings.model = QStringLiteral("local-model");
        settings.discoveryUrls = {};
        return settings;
    }

    VirtualClock clock;
    QNetworkAccessManager network;
    OpenAiCompatibleModelDouble server;
};

TEST_F(LocalAgentModelProxyTest, TheRequestGoesToTheChatModelWithoutImagesAndTheCompletionComesBackUnchanged)
{
    LocalChatModel model(settingsFor(server.v1Url()), clock, network);
    const QByteArray completion =
        R"({"object":"chat.completion","choices":[{"message":{"role":"assistant","content":"Plan: look"}}]})";
    server.queueCompletion(ChatCompletionScript::wholeBody(completion));
    const LocalReply reply = ask(model);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, completion);
    ASSERT_EQ(server.completionBodies().size(), 1u);
    const Json sent = server.completionBodies().front();
    EXPECT_EQ(sent.at("model"), "local-model");
    EXPECT_EQ(sent.at("stream"), false);
    EXPECT_EQ(sent.at("messages").at(1).at("content"), "Page metadata:\nPage: Tea\n\nGoal: Find tea");
    EXPECT_EQ(sent.at("tools"), agentBody.at("tools"));
    EXPECT_EQ(sent.dump().find("image_url"), std::string::npos);
}

TEST_F(LocalAgentModelProxyTest, AFailingModelAnAnonymousCallerAndABrokenBodyAreRefused)
{
    LocalChatModel model(settingsFor(server.v1Url()), clock, network);
    server.queueCompletion(ChatCompletionScript::failing(500));
    EXPECT_EQ(ask(model).status, 502);
    EXPECT_EQ(ask(model, agentBody, false).status, 401);
    EXPECT_EQ(ask(model, Json{{"tools", Json::array()}}).status, 400);
}

} // namespace
} // namespace plumora
