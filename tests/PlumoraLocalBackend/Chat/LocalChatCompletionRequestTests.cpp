#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionRequest.h"

#include "PlumoraAppSupport/Json.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

const Json clientTurnWithToolResult = Json::parse(R"({
  "companion_id": "pip",
  "system_prompt": "You are Pip.",
  "messages": [
    {"role": "user", "content": "Hi"},
    {"role": "assistant", "content": "Hello!"},
    {"role": "user", "content": "Open my notes"},
    {"role": "assistant", "tool_calls": [{"id": "call_1", "type": "function",
      "function": {"name": "open_app", "arguments": "{\"name\":\"notes\"}"}}]},
    {"role": "tool", "content": "{\"ok\":true}", "tool_call_id": "call_1"}
  ],
  "stream": true, "memory_enabled": false, "timezone": "Europe/Berlin",
  "client_tools": [{"type": "function", "function": {"name": "open_app", "description": "Opens an app",
    "parameters": {"type": "object", "properties": {"name": {"type": "string", "description": "app"}},
                   "required": ["name"]}}}]
})");

TEST(LocalChatCompletionRequest, CarriesThePromptTheConversationAndTheToolsAsChatCompletions)
{
    const Json request = localChatCompletionRequest(clientTurnWithToolResult, QStringLiteral("llama3"));

    EXPECT_EQ(request["model"], "llama3");
    EXPECT_EQ(request["stream"], true);
    EXPECT_EQ(request["messages"], Json::parse(R"([
      {"role": "system", "content": "You are Pip."},
      {"role": "user", "content": "Hi"},
      {"role": "assistant", "content": "Hello!"},
      {"role": "user", "content": "Open my notes"},
      {"role": "assistant", "content": null, "tool_calls": [{"id": "call_1", "type": "function",
        "function": {"name": "open_app", "arguments": "{\"name\":\"notes\"}"}}]},
      {"role": "tool", "content": "{\"ok\":true}", "tool_call_id": "call_1"}
    ])"));
    EXPECT_EQ(request["tools"], clientTurnWithToolResult["client_tools"]);
}

TEST(LocalChatCompletionRequest, AppendsTextAttachmentsToTheQuestionAndLeavesImagesOut)
{
    const Json body = {
        {"messages", Json::array({{{"role", "user"}, {"content", "Summarise this"}}})},
        {"attachments", Json::array({{{"image_base64", QByteArray("line one").toBase64().toStdString()},
                                      {"media_type", "text/plain"}},
                                     {{"image_base64", "iVBORw0KGgo="}, {"media_type", "image/png"}}})},
        {"screen_context", {{"image_base64", "iVBORw0KGgo="}, {"media_type", "image/png"}}},
        {"client_tools", Json::array()}};

    const Json request = localChatCompletionRequest(body, QStringLiteral("m"));

    EXPECT_EQ(request["messages"],
              Json::parse(R"([{"role": "user", "content": "Summarise this\n\nline one"}])"));
    EXPECT_FALSE(request.contains("tools")) << "an empty tool list is refused by some servers";
}

TEST(LocalChatCompletionRequest, JoinsNeighbouringAssistantTextButNotToolCallsOrToolResults)
{
    // A reply comes back from the app as one assistant message per beat.
    const Json body = Json::parse(R"({"messages": [
      {"role": "user", "content": "Open my notes"},
      {"role": "assistant", "content": "Sure."},
      {"role": "assistant", "content": "One moment."},
      {"role": "assistant", "tool_calls": [{"id": "call_1", "type": "function",
        "function": {"name": "open_app", "arguments": "{}"}}]},
      {"role": "tool", "content": "{\"ok\":true}", "tool_call_id": "call_1"},
      {"role": "assistant", "content": "Done."},
      {"role": "assistant", "content": "Anything else?"},
      {"role": "user", "content": "No"}
    ]})");

    const Json request = localChatCompletionRequest(body, QStringLiteral("m"));

    EXPECT_EQ(request["messages"], Json::parse(R"([
      {"role": "user", "content": "Open my notes"},
      {"role": "assistant", "content": "Sure.\n\nOne moment."},
      {"role": "assistant", "content": null, "tool_calls": [{"id": "call_1", "type": "function",
        "function": {"name": "open_app", "arguments": "{}"}}]},
      {"role": "tool", "content": "{\"ok\":true}", "tool_call_id": "call_1"},
      {"role": "assistant", "content": "Done.\n\nAnything else?"},
      {"role": "user", "content": "No"}
    ])"));
}

TEST(LocalChatCompletionRequest, RefusesABodyWithoutMessages)
{
    EXPECT_THROW(localChatCompletionRequest(Json{{"companion_id", "pip"}}, QStringLiteral("m")),
                 JsonDecodeError);
    EXPECT_THROW(localChatCompletionRequest(Json::array(), QStringLiteral("m")), JsonDecodeError);
}

} // namespace
} // namespace plumora
