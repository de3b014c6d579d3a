#include "PlumoraApp/Chat/CompanionChatStreamRequest.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Chat/MacAgentToolCallGate.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

std::set<std::string> keysOf(const Json& object)
{
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.insert(key);
    return keys;
}

CompanionChatTurnRequest plainTurn()
{
    CompanionChatTurnRequest turn;
    turn.companionID = QStringLiteral("vavad");
    turn.history = {{QStringLiteral("user"), QStringLiteral("hi")},
                    {QStringLiteral("assistant"), QStringLiteral("hey")}};
    turn.userMessage = QStringLiteral("how are you?");
    return turn;
}

MacAgentToolSchema musicSchema()
{
    return MacAgentToolSchema{
        QStringLiteral("music_control"), QStringLiteral("Controls music playback."),
        JSONSchemaObject{
            QStringLiteral("object"),
            {{QStringLiteral("action"),
              JSONSchemaProperty{QStringLiteral("string"), QStringLiteral("What to do."),
                                 std::vector<QString>{QStringLiteral("play"), QStringLiteral("pause")}}},
             {QStringLiteral("volume"),
              JSONSchemaProperty{QStringLiteral("integer"), QStringLiteral("0 to 100."), std::nullopt}},
             {QStringLiteral("app"),
              JSONSchemaProperty{QStringLiteral("string"), QStringLiteral("Which player."), std::nullopt}}},
            {QStringLiteral("action")}}};
}

TEST(ChatStreamRequest, APlainTurnSendsOnlyTheRequiredKeys)
{
    CompanionChatStreamRequest request =
        CompanionConversationService::firstRequest(plainTurn(), std::nullopt);
    request.timezone = QStringLiteral("Europe/Berlin");
    const Json body = request.encoded();
    EXPECT_EQ(keysOf(body),
              (std::set<std::string>{"companion_id", "messages", "stream", "memory_enabled", "timezone"}));
    EXPECT_EQ(body["stream"], true);
    EXPECT_EQ(body["messages"],
              Json::parse(R"([{"role":"user","content":"hi"},{"role":"assistant","content":"hey"},
                                                {"role":"user","content":"how are you?"}])"));
}

TEST(ChatStreamRequest, OptionalPartsAppearOnlyWhenGiven)
{
    CompanionChatTurnRequest turn = plainTurn();
    turn.systemPrompt = QString();
    turn.checkIn = true;
    turn.screenContext =
        ScreenContextPayload{"AAAA", "image/jpeg", 1280, 800, QRectF(0, 0, 1440, 900), QSizeF(1440, 900)};
    turn.attachments = {ChatImageAttachment{"BBBB", "image/png"}};
    const Json body =
        CompanionConversationService::firstRequest(turn, std::vector<MacAgentToolSchema>()).encoded();
    EXPECT_EQ(body["system_prompt"], "");
    EXPECT_EQ(body["check_in"], true);
    EXPECT_EQ(body["client_tools"], Json::array());
    EXPECT_EQ(
        body["screen_context"],
        Json::parse(R"({"image_base64":"AAAA","media_type":"image/jpeg","width_px":1280,"height_px":800})"));
    EXPECT_EQ(body["attachments"], Json::parse(R"([{"image_base64":"BBBB","media_type":"image/png"}])"));
}

TEST(ChatStreamRequest, ToolMessagesCarryTheCallAndItsAnswer)
{
    CompanionChatStreamRequest request;
    request.messages.push_back(CompanionChatStreamMessage{
        "assistant", std::nullopt,
        CompanionChatStreamToolCall{"call_1", "function", "music_control", R"({"a":1})"}, std::nullopt});
    request.messages.push_back(
        CompanionChatStreamMessage{"tool", "{}", std::nullopt, QStringLiteral("call_1")});
    EXPECT_EQ(Json(request.encoded()["messages"]), Json::parse(R"([
        {"role":"assistant","tool_calls":[{"id":"call_1","type":"function",
                                           "function":{"name":"music_control","arguments":"{\"a\":1}"}}]},
        {"role":"tool","content":"{}","tool_call_id":"call_1"}])"));
}

// The text itself, not the document: an object that sorts its keys would read back the same.
TEST(ChatStreamRequest, ToolDeclarationsAreWrittenInTheirOrderWithEnumsOnlyWhereSet)
{
    CompanionChatStreamRequest request;
    request.clientTools = std::vector<MacAgentToolSchema>{musicSchema()};
    EXPECT_EQ(request.encoded()["client_tools"].dump(),
              R"([{"type":"function","function":{"name":"music_control","description":"Controls music )"
              R"(playback.","parameters":{"type":"object","properties":{"action":{"type":"string",)"
              R"("description":"What to do.","enum":["play","pause"]},"volume":{"type":"integer",)"
              R"("description":"0 to 100."},"app":{"type":"string","description":"Which player."}},)"
              R"("required":["action"]}}}])");
}

TEST(ChatStreamRequest, AToolResultIsWrittenWithItsCamelCaseKeys)
{
    const MacAgentToolResult result{true, "completed", "Playing.", {{"track", "Song"}}, {}};
    EXPECT_EQ(Json::parse(CompanionConversationService::encodeToolResult(result).toStdString()),
              Json::parse(R"({"ok":true,"status":"completed","spokenSummary":"Playing.",
                              "data":{"track":"Song"},"recovery":{}})"));
}

// Arguments against a tool's parameters.

struct ArgumentsCase
{
    const char* name;
    const char* arguments;
    bool fits;
};

class ToolArguments : public ::testing::TestWithParam<ArgumentsCase>
{
};

TEST_P(ToolArguments, AreCheckedAgainstTheSchema)
{
    const ArgumentsCase& row = GetParam();
    EXPECT_EQ(!musicSchema().validationFailure(Json::parse(row.arguments)).has_value(), row.fits);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ToolArguments,
    ::testing::Values(ArgumentsCase{"AllGood", R"({"action":"play","app":"x","volume":30})", true},
                      ArgumentsCase{"ExtraMembersAreAllowed", R"({"action":"pause","mood":1})", true},
                      ArgumentsCase{"AWholeNumberWrittenWithAFraction", R"({"action":"play","volume":3.0})",
                                    true},
                      ArgumentsCase{"RequiredMissing", R"({"app":"x"})", false},
                      ArgumentsCase{"ValueOutsideTheEnum", R"({"action":"stop"})", false},
                      ArgumentsCase{"WrongType", R"({"action":"play","volume":"loud"})", false},
                      ArgumentsCase{"AFractionForAnInteger", R"({"action":"play","volume":2.5})", false},
                      ArgumentsCase{"NotAnObject", R"(["play"])", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
