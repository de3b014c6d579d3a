#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionReader.h"

#include <gtest/gtest.h>

namespace plumora {
namespace {

using Outcome = LocalChatCompletionReader::Outcome;

QByteArray readerChunk(const char* delta, const char* finishReason = "null")
{
    return QByteArray("data: {\"choices\":[{\"index\":0,\"delta\":") + delta +
           ",\"finish_reason\":" + finishReason + "}]}\n\n";
}

struct ReaderRead
{
    QStringList texts;
    Outcome outcome;
};

// Feeds the body in pieces of `pieceSize` bytes, as a network might cut it.
ReaderRead readInPieces(const QByteArray& body, qsizetype pieceSize)
{
    LocalChatCompletionReader reader;
    ReaderRead read;
    std::optional<Outcome> outcome;
    for (qsizetype at = 0; at < body.size() && !outcome; at += pieceSize)
        outcome = reader.feed(QByteArrayView(body).sliced(at, std::min(pieceSize, body.size() - at)),
                              [&read](const QString& text) { read.texts << text; });
    read.outcome =
        outcome ? *outcome : reader.endOfBody([&read](const QString& text) { read.texts << text; });
    return read;
}

TEST(LocalChatCompletionReader, TextArrivesInOrderWhateverTheChunking)
{
    const QByteArray body = ": keep-alive\n\n" + readerChunk(R"({"role":"assistant","content":"Hé"})") +
                            readerChunk(R"({"content":"llo"})") + "event: ignored\r\n" +
                            readerChunk(R"({"content":" there"})") + "data: [DONE]\n\n";
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(7), body.size()}) {
        SCOPED_TRACE(pieceSize);
        const ReaderRead read = readInPieces(body, pieceSize);
        EXPECT_EQ(read.texts, QStringList({"Hé", "llo", " there"}));
        EXPECT_EQ(read.outcome, Outcome{});
    }
}

TEST(LocalChatCompletionReader, JoinsAToolCallSpreadOverDeltasIntoOneCall)
{
    const QByteArray body =
        readerChunk(R"({"content":"Let me look."})") +
        readerChunk(
            R"({"tool_calls":[{"index":0,"id":"call_7","type":"function","function":{"name":"open_app","arguments":""}}]})") +
        readerChunk(R"({"tool_calls":[{"index":0,"function":{"arguments":"{\"na"}}]})") +
        readerChunk(R"({"tool_calls":[{"index":0,"function":{"arguments":"me\":\"notes\"}"}}]})") +
        readerChunk("{}", "\"tool_calls\"") + "data: [DONE]\n\n";

    const ReaderRead read = readInPieces(body, 5);

    EXPECT_EQ(read.texts, QStringList({"Let me look."}));
    EXPECT_EQ(read.outcome.kind, Outcome::Kind::toolCall);
    EXPECT_EQ(read.outcome.call, (LocalChatToolCall{QStringLiteral("call_7"), QStringLiteral("open_app"),
                                                    QStringLiteral(R"({"name":"notes"})")}));
}

TEST(LocalChatCompletionReader, GivesACallWithoutAnIdOneOfItsOwn)
{
    const ReaderRead read = readInPieces(
        readerChunk(R"({"tool_calls":[{"index":0,"function":{"name":"get_time","arguments":"{}"}}]})",
                    "\"tool_calls\""),
        1000);
    EXPECT_EQ(read.outcome.kind, Outcome::Kind::toolCall);
    EXPECT_TRUE(read.outcome.call.id.startsWith(QLatin1String("call_")));
}

struct BrokenReplyCase
{
    const char* name;
    QByteArray body;
};

class LocalChatCompletionReaderFailures : public ::testing::TestWithParam<BrokenReplyCase>
{
};

TEST_P(LocalChatCompletionReaderFailures, FailsTheReplyAfterTheTextBeforeIt)
{
    const ReaderRead read = readInPieces(readerChunk(R"({"content":"Hi"})") + GetParam().body, 3);
    EXPECT_EQ(read.texts, QStringList({"Hi"}));
    EXPECT_EQ(read.outcome.kind, Outcome::Kind::failed);
    EXPECT_FALSE(read.outcome.failure.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    BrokenReplies, LocalChatCompletionReaderFailures,
    ::testing::Values(
        BrokenReplyCase{"ALineThatIsNoJson",
                        "data: {\"choices\":[\n\n" + readerChunk(R"({"content":"late"})")},
        BrokenReplyCase{"AJsonLineThatIsNoObject", "data: 42\n\n"},
        BrokenReplyCase{"TheServerReportsAnError", "data: {\"error\":{\"message\":\"out of memory\"}}\n\n"},
        BrokenReplyCase{"TheBodyStopsBeforeItsEnd", readerChunk(R"({"content":""})")},
        BrokenReplyCase{"ALineWithoutEnd", QByteArray(LocalChatCompletionReader::maximumLineBytes + 1, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that ignores the ask to stream sends one completion object, often pretty-printed.
TEST(LocalChatCompletionReader, AServerThatDoesNotStreamIsReadWholeAtTheEnd)
{
    const QByteArray text = "{\n  \"choices\": [{\"index\": 0, \"message\": {\"role\": \"assistant\", "
                            "\"content\": \"Hi there.\"},\n  \"finish_reason\": \"stop\"}]\n}\n";
    const QByteArray call =
        R"({"choices":[{"message":{"content":null,"tool_calls":[{"id":"call_2","type":"function",)"
        R"("function":{"name":"open_app","arguments":"{\"name\":\"notes\"}"}}]},"finish_reason":"tool_calls"}]})";
    for (const qsizetype pieceSize : {qsizetype(1), qsizetype(9), text.size()}) {
        SCOPED_TRACE(pieceSize);
        const ReaderRead read = readInPieces(text, pieceSize);
        EXPECT_EQ(read.texts, QStringList({"Hi there."}));
        EXPECT_EQ(read.outcome, Outcome{});
    }
    const ReaderRead called = readInPieces(call, 4);
    EXPECT_TRUE(called.texts.isEmpty());
    EXPECT_EQ(called.outcome,
              (Outcome{Outcome::Kind::toolCall, {"call_2", "open_app", R"({"name":"notes"})"}, {}}));
}

TEST(LocalChatCompletionReader, AWholeBodyThatIsNoAnswerFailsIt)
{
    for (const char* body : {"{\"error\": {\"message\": \"model not loaded\"}}", "{\"choices\": []}",
                             "{\"choices\": [{\"message\": \"text\"}]}", "{\"choices\": [", "{}"}) {
        SCOPED_TRACE(body);
        const ReaderRead read = readInPieces(body, 3);
        EXPECT_TRUE(read.texts.isEmpty());
        EXPECT_EQ(read.outcome.kind, Outcome::Kind::failed);
    }
}

} // namespace
} // namespace plumora
