#include "PlumoraApp/Chat/CompanionChatStreamReader.h"

#include "PlumoraAppSupport/Json.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using Error = CompanionConversationServiceError;
using Stop = CompanionChatStreamReader::Stop;

struct ReadResult
{
    std::vector<QString> tokens;
    std::optional<Stop> stop;
};

ReadResult readChunks(const std::vector<QByteArray>& chunks)
{
    CompanionChatStreamReader reader;
    ReadResult result;
    for (const QByteArray& chunk : chunks) {
        result.stop = reader.feed(chunk, [&](const QString& token) { result.tokens.push_back(token); });
        if (result.stop)
            break;
    }
    return result;
}

QByteArray delta(const char* text)
{
    return QByteArray(R"(data: {"id":"c1","choices":[{"delta":{"content":")") + text +
           R"("},"finish_reason":null}]})" + "\n\n";
}

bool isFinished(const std::optional<Stop>& stop)
{
    return stop && std::holds_alternative<CompanionChatStreamReader::Finished>(*stop);
}

// Framing: which lines carry frames and where a reply ends.

struct FramingCase
{
    const char* name;
    std::vector<QByteArray> chunks;
    std::vector<QString> tokens;
    bool finished;
};

class ChatStreamFraming : public ::testing::TestWithParam<FramingCase>
{
};

TEST_P(ChatStreamFraming, ReadsOnlyExactDataLines)
{
    const FramingCase& row = GetParam();
    const ReadResult result = readChunks(row.chunks);
    EXPECT_EQ(result.tokens, row.tokens);
    EXPECT_EQ(isFinished(result.stop), row.finished);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChatStreamFraming,
    ::testing::Values(
        FramingCase{"TwoFramesInOneChunk", {delta("Hel") + delta("lo")}, {"Hel", "lo"}, false},
        FramingCase{"AFrameSplitOverChunksIsReadOnceItsLineEnds",
                    {"data: {\"choices\":[{\"delta\"", ":{\"content\":\"Hi\"}}]}", "\n"},
                    {"Hi"},
                    false},
        FramingCase{"DataWithoutTheBlankIsSkippedEvenBeforeTheEnd",
                    {"data:[DONE]\n", delta("still"), "data:" + delta("x").mid(6)},
                    {"still"},
                    false},
        FramingCase{
            "TheEndMarkerFollowedByABlankIsNoEndMarker", {"data: [DONE] \n", delta("on")}, {"on"}, false},
        FramingCase{
            "NothingAfterTheEndMarkerIsRead", {delta("a") + "data: [DONE]\n" + delta("b")}, {"a"}, true},
        FramingCase{"OtherFieldsCommentsAndUpperCaseAreSkipped",
                    {"event: delta\nid: 4\n: keep-alive\nDATA: {}\n" + delta("x")},
                    {"x"},
                    false},
        FramingCase{"CarriageReturnsBeforeLineFeedsAreDropped",
                    {"data: {\"choices\":[{\"delta\":{\"content\":\"a\"}}]}\r\n\r\ndata: [DONE]\r\n"},
                    {"a"},
                    true},
        FramingCase{"ALastLineWithoutLineFeedIsNotRead", {delta("a"), "data: [DONE]"}, {"a"}, false},
        FramingCase{"EmptyMissingAndNonTextContentYieldNothing",
                    {"data: {\"choices\":[{\"delta\":{\"content\":\"\"}}]}\n"
                     "data: {\"choices\":[{\"delta\":{}}]}\n"
                     "data: {\"choices\":[{\"delta\":{\"content\":5}}]}\n"
                     "data: {\"choices\":[]}\n"
                     "data: {\"choices\":[{\"delta\":{\"content\":\"a\"}},{\"index\":1}]}\n"
                     "data: {\"choices\":[{\"delta\":{\"content\":null}}]}\n"
                     "data: not json\n"
                     "data: [1,2]\n" +
                     delta("kept")},
                    {"kept"},
                    false},
        FramingCase{
            "OnlyTheFirstChoiceCounts",
            {"data: {\"choices\":[{\"delta\":{\"content\":\"one\"}},{\"delta\":{\"content\":\"two\"}}]}\n"},
            {"one"},
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the body left off: only bytes after the last line feed, with no stop read, are a line
// still waiting for its end (the sign of a cut body).

struct BodyEndCase
{
    const char* name;
    std::vector<QByteArray> chunks;
    bool insideLine;
};

class ChatStreamBodyEnd : public ::testing::TestWithParam<BodyEndCase>
{
};

TEST_P(ChatStreamBodyEnd, IsInsideALineOnlyAfterBytesWithoutALineFeed)
{
    CompanionChatStreamReader reader;
    for (const QByteArray& chunk : GetParam().chunks)
        reader.feed(chunk, {});
    EXPECT_EQ(reader.isInsideLine(), GetParam().insideLine);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChatStreamBodyEnd,
    ::testing::Values(BodyEndCase{"AfterALineFeed", {delta("a")}, false},
                      BodyEndCase{"AfterAFrameSplitAtItsLineFeed", {"data: {\"choices\":[]}", "\n"}, false},
                      BodyEndCase{"InsideAFrame", {delta("a"), "data: {\"cho"}, true},
                      BodyEndCase{"InsideTheEndMarkersLine", {"data: [DONE]"}, true},
                      BodyEndCase{"AfterACarriageReturnAlone", {"data: x\r"}, true},
                      BodyEndCase{"PastTheEndMarker", {"data: [DONE]\ndata: {\"cho"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChatStreamReader, AReplyReadsTheSameWhereverItIsCut)
{
    // Two-byte, three-byte and four-byte characters, so some cuts fall inside a character.
    const QByteArray reply = delta("Grüße ") + delta("日本 🦊!") + "data: [DONE]\n";
    const std::vector<QString> whole = {QStringLiteral("Grüße "), QStringLiteral("日本 🦊!")};
    for (qsizetype cut = 0; cut <= reply.size(); ++cut) {
        for (qsizetype second = cut; second <= reply.size(); second += 7) {
            const ReadResult result =
                readChunks({reply.left(cut), reply.mid(cut, second - cut), reply.mid(second)});
            ASSERT_EQ(result.tokens, whole) << "cut at " << cut << " and " << second;
            ASSERT_TRUE(isFinished(result.stop));
        }
    }
}

TEST(ChatStreamReader, BytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    const ReadResult result = readChunks({"data: {\"choices\":[{\"delta\":{\"content\":\"a\xff\xfe"
                                          "b\"}}]}\n"});
    EXPECT_EQ(result.tokens, (std::vector<QString>{QStringLiteral("a\uFFFD\uFFFDb")}));
}

// Frames that stop the reply.

TEST(ChatStreamReader, AToolCallHandsOverTheTextBeforeIt)
{
    const QByteArray call =
        R"(data: {"type":"client_tool_call","tool_call_id":"call_1","name":"music_control","arguments":"{\"action\":\"play\"}"})";
    const ReadResult afterText =
        readChunks({delta("Let me ") + delta("check.") + call + "\n" + delta("never")});
    ASSERT_TRUE(afterText.stop);
    const auto* pending = std::get_if<ClientToolCallPending>(&*afterText.stop);
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->precedingText, QStringLiteral("Let me check."));
    EXPECT_EQ(pending->frame,
              (ClientToolCallFrame{"client_tool_call", "call_1", "music_control", R"({"action":"play"})"}));
    EXPECT_EQ(afterText.tokens.size(), 2u);

    const ReadResult first = readChunks({call + "\n"});
    ASSERT_TRUE(first.stop);
    EXPECT_EQ(std::get<ClientToolCallPending>(*first.stop).precedingText, QString());
}

TEST(ChatStreamReader, IncompleteStopFramesFallThroughAndAreSkipped)
{
    const ReadResult result =
        readChunks({R"(data: {"type":"error"})"
                    "\n"
                    R"(data: {"type":"error","error":7})"
                    "\n"
                    R"(data: {"type":"client_tool_call","tool_call_id":"c","name":"x"})"
                    "\n"
                    R"(data: {"type":"notice","error":"rate_limited","choices":[{"delta":{"content":"ok"}}]})"
                    "\n"
                    R"(data: {"type":"other","tool_call_id":"c","name":"x","arguments":"{}"})"
                    "\n"});
    EXPECT_FALSE(result.stop);
    EXPECT_EQ(result.tokens, (std::vector<QString>{QStringLiteral("ok")}));
}

TEST(ChatStreamReader, AnErrorFrameStopsAfterTheTextAlreadyRead)
{
    const ReadResult result =
        readChunks({delta("partial") + R"(data: {"type":"error","error":"rate_limited"})" + "\n"});
    EXPECT_EQ(result.tokens, (std::vector<QString>{QStringLiteral("partial")}));
    ASSERT_TRUE(result.stop);
    EXPECT_EQ(std::get<Error>(*result.stop), Error::rateLimited(60, Error::RateLimitType::unknown));
}

// Error frames to errors.

struct ErrorFrameCase
{
    const char* name;
    const char* payload;
    Error expected;
    const char* description;
};

class ChatStreamErrorFrames : public ::testing::TestWithParam<ErrorFrameCase>
{
};

TEST_P(ChatStreamErrorFrames, MapToTheirErrors)
{
    const ErrorFrameCase& row = GetParam();
    const auto frame = StreamErrorFrame::decode(Json::parse(row.payload));
    ASSERT_TRUE(frame);
    const Error error = CompanionChatStreamErrors::serviceError(*frame);
    EXPECT_EQ(error, row.expected);
    EXPECT_EQ(error.errorDescription(), QString::fromUtf8(row.description));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChatStreamErrorFrames,
    ::testing::Values(
        ErrorFrameCase{"ABareRateLimitWaitsAMinute", R"({"type":"error","error":"too_many"})",
                       Error::rateLimited(60, Error::RateLimitType::unknown),
                       "Limit reached. Try again in 1 minute."},
        ErrorFrameCase{"AMonthlyCreditWithoutSecondsOrTier",
                       R"({"type":"error","error":"credit_limit_exceeded","limit_type":"monthly"})",
                       Error::creditLimitExceeded(3600, Error::CreditLimitType::monthly, "free"),
                       "Monthly chat limit reached."},
        ErrorFrameCase{
            "AnUnknownCreditPeriodIsDaily",
            R"({"type":"error","error":"credit_limit_exceeded","limit_type":"weekly","tier":"plus","retry_after_seconds":5})",
            Error::creditLimitExceeded(5, Error::CreditLimitType::daily, "plus"),
            "Daily chat limit reached."},
        ErrorFrameCase{
            "AFractionIsCutTowardZero",
            R"({"type":"error","error":"rate_limited","limit_type":"day","retry_after_seconds":90.9})",
            Error::rateLimited(90, Error::RateLimitType::day), "Limit reached. Try again in 2 minutes."},
        ErrorFrameCase{
            "QuotedSecondsCountAsAbsent",
            R"({"type":"error","error":"rate_limited","limit_type":"minute","retry_after_seconds":"90"})",
            Error::rateLimited(60, Error::RateLimitType::minute), "Limit reached. Try again in 1 minute."},
        ErrorFrameCase{"AHostileWaitIsHeldToAMonthAndADay",
                       R"({"type":"error","error":"rate_limited","retry_after_seconds":1e300})",
                       Error::rateLimited(32 * 24 * 3600, Error::RateLimitType::unknown),
                       "Limit reached. Try again in 46080 minutes."},
        ErrorFrameCase{
            "AnHourReadsAsSixtyMinutes",
            R"({"type":"error","error":"rate_limited","limit_type":"unknown","retry_after_seconds":3600})",
            Error::rateLimited(3600, Error::RateLimitType::unknown),
            "Limit reached. Try again in 60 minutes."},
        // The local backend's failed model is a failed request, told in its own words.
        ErrorFrameCase{"AFailedChatModelIsAFailedRequest",
                       R"({"type":"error","error":"chat_model_failed","message":"The model broke off."})",
                       Error::requestFailed("The model broke off."), "The model broke off."},
        ErrorFrameCase{"AFailedChatModelWithoutAMessage", R"({"type":"error","error":"chat_model_failed"})",
                       Error::requestFailed("The chat model failed."), "The chat model failed."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChatStreamErrors, MinutesRoundUpAndAreNeverFewerThanOne)
{
    const std::vector<std::pair<qint64, const char*>> rows = {{0, "1 minute."},    {1, "1 minute."},
                                                              {60, "1 minute."},   {61, "2 minutes."},
                                                              {120, "2 minutes."}, {-30, "1 minute."}};
    for (const auto& [seconds, ending] : rows)
        EXPECT_TRUE(
            CompanionChatStreamErrors::rateLimitDescription(seconds).endsWith(QString::fromUtf8(ending)))
            << seconds;
}

} // namespace
} // namespace plumora
