#include "PlumoraServices/Voice/ElevenLabsAgentMessages.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using FrameKind = ElevenLabsAgentMessage::Kind;
namespace Wire = ElevenLabsAgentWire;

TEST(AgentConversationInitiation, CarriesOnlyTheOverridesThatSaySomething)
{
    EXPECT_EQ(Wire::conversationInitiation(std::nullopt),
              Json::parse(R"({"type":"conversation_initiation_client_data"})"));

    ElevenLabsConversationOverrides blank;
    blank.prompt = QStringLiteral("  \n ");
    blank.voiceID = QString();
    blank.dynamicVariables = std::map<QString, QString>{{QStringLiteral("name"), QStringLiteral(" Ada ")}};
    EXPECT_EQ(Wire::conversationInitiation(blank),
              Json::parse(R"({"type":"conversation_initiation_client_data",
        "dynamic_variables":{"name":" Ada "}})"))
        << "no override object at all; variables go out untrimmed";

    ElevenLabsConversationOverrides full;
    full.prompt = QStringLiteral("\n\nYou are Mochi.\n");
    full.voiceID = QStringLiteral(" v1 ");
    full.speed = 1.1;
    full.dynamicVariables = std::map<QString, QString>{};
    EXPECT_EQ(Wire::conversationInitiation(full),
              Json::parse(R"({"type":"conversation_initiation_client_data",
        "conversation_config_override":{"agent":{"prompt":{"prompt":"You are Mochi."}},
                                        "tts":{"voice_id":"v1","speed":1.1}}})"));
}

TEST(AgentFramesSent, PongAndToolResultKeepTheirTypes)
{
    EXPECT_EQ(Wire::pong(7).dump(), R"({"event_id":7,"type":"pong"})") << "the id is a number";
    EXPECT_EQ(Wire::clientToolResult(QStringLiteral("t1"), QStringLiteral(R"({"ok":false})"), true),
              Json::parse(R"({"type":"client_tool_result","tool_call_id":"t1","result":"{\"ok\":false}",
                              "is_error":true})"))
        << "the result is JSON text, not an object";
    EXPECT_EQ(Wire::userAudioChunk(QByteArray("\x01\x02\x03", 3)),
              Json::parse(R"({"user_audio_chunk":"AQID"})"));
}

struct ReadCase
{
    const char* name;
    const char* frame;
    FrameKind kind;
};

const ReadCase readCases[] = {
    {"NotJson", "{oops", FrameKind::unparseable},
    {"BareString", R"("audio")", FrameKind::unparseable},
    {"Array", "[1,2]", FrameKind::ignored},
    {"NoType", R"({"audio_event":{}})", FrameKind::ignored},
    {"TypeOfOtherCase", R"({"type":"Ping","ping_event":{"event_id":1}})", FrameKind::ignored},
    {"UnknownType", R"({"type":"vad_score"})", FrameKind::ignored},
    {"PingWithStringId", R"({"type":"ping","ping_event":{"event_id":"7"}})", FrameKind::ignored},
    {"PingWithoutEvent", R"({"type":"ping"})", FrameKind::ignored},
    {"AudioNotBase64", R"({"type":"audio","audio_event":{"audio_base_64":"%%%"}})", FrameKind::ignored},
    {"TranscriptWithoutText", R"({"type":"user_transcript","user_transcription_event":{}})",
     FrameKind::ignored},
    {"ToolCallWithoutId", R"({"type":"client_tool_call","client_tool_call":{"tool_name":"x"}})",
     FrameKind::ignored},
    {"Metadata", R"({"type":"conversation_initiation_metadata"})", FrameKind::metadata},
    {"Interruption", R"({"type":"interruption"})", FrameKind::interruption},
    {"End", R"({"type":"conversation_end"})", FrameKind::conversationEnd},
};

class AgentFrameRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(AgentFrameRead, TellsWhatTheFrameIs)
{
    EXPECT_EQ(Wire::read(GetParam().frame).kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(Frames, AgentFrameRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AgentFramesRead, AudioCarriesItsTimingsOnlyWhenEveryListLinesUp)
{
    const auto timed = Wire::read(R"({"type":"audio","audio_event":{"audio_base_64":"AQID",
        "alignment":{"chars":["H","i"],"char_start_times_ms":[0,120],"char_durations_ms":[120,80]}}})");
    ASSERT_EQ(timed.kind, FrameKind::audio);
    EXPECT_EQ(timed.pcm, QByteArray("\x01\x02\x03", 3));
    ASSERT_TRUE(timed.alignment);
    EXPECT_EQ(timed.alignment->characters, (std::vector<QString>{QStringLiteral("H"), QStringLiteral("i")}));
    EXPECT_EQ(timed.alignment->characterStartTimesSeconds, (std::vector<double>{0.0, 0.12}));
    EXPECT_EQ(timed.alignment->characterEndTimesSeconds, (std::vector<double>{0.12, 0.2}));

    const auto uneven = Wire::read(R"({"type":"audio","audio_event":{"audio_base_64":"AQID",
        "alignment":{"chars":["H","i"],"char_start_times_ms":[0],"char_durations_ms":[120,80]}}})");
    ASSERT_EQ(uneven.kind, FrameKind::audio) << "the audio still plays";
    EXPECT_FALSE(uneven.alignment);
}

TEST(AgentFramesRead, AToolCallDefaultsItsParametersAndExpectsAResponseUnlessToldFalse)
{
    const auto plain = Wire::read(R"({"type":"client_tool_call","client_tool_call":{"tool_name":"open_app",
        "tool_call_id":"c1"}})");
    ASSERT_EQ(plain.kind, FrameKind::toolCall);
    EXPECT_EQ(plain.parametersJSON, QByteArray("{}"));
    EXPECT_TRUE(plain.expectsResponse);

    const auto quiet = Wire::read(R"({"type":"client_tool_call","client_tool_call":{"tool_name":"open_app",
        "tool_call_id":"c2","parameters":{"app":"calendar"},"expects_response":false}})");
    EXPECT_EQ(Json::parse(quiet.parametersJSON.toStdString()), Json::parse(R"({"app":"calendar"})"));
    EXPECT_FALSE(quiet.expectsResponse);
    EXPECT_TRUE(
        Wire::read(R"({"type":"client_tool_call","client_tool_call":{"tool_name":"a","tool_call_id":"c",
        "expects_response":"no"}})")
            .expectsResponse)
        << "anything but the boolean false expects a response";
}

TEST(AgentOutputFormat, OnlyPcmWithinTheUsualRatesIsUnderstood)
{
    EXPECT_EQ(Wire::pcmSampleRate(QStringLiteral("pcm_22050")), 22050);
    EXPECT_EQ(Wire::pcmSampleRate(QStringLiteral("pcm_8000")), 8000);
    EXPECT_EQ(Wire::pcmSampleRate(QStringLiteral("pcm_48000")), 48000);
    for (const char* format :
         {"pcm_7999", "pcm_48001", "pcm_", "pcm_abc", "ulaw_8000", "pcm_-16000", "PCM_16000"})
        EXPECT_EQ(Wire::pcmSampleRate(QString::fromLatin1(format)), std::nullopt) << format;
}

TEST(AgentAddress, SecureAnywhereOrPlainToThisMachineOnly)
{
    for (const char* allowed : {"wss://agent.example/v1/convai?x=1", "ws://127.0.0.1:5000/voice-agent",
                                "ws://localhost:1/a", "ws://[::1]:8/a"})
        EXPECT_TRUE(Wire::isAllowedAgentAddress(QUrl(QString::fromLatin1(allowed)))) << allowed;
    for (const char* refused :
         {"ws://agent.example/a", "https://agent.example/a", "ws://10.0.0.2/a", "wss:///a", ""})
        EXPECT_FALSE(Wire::isAllowedAgentAddress(QUrl(QString::fromLatin1(refused)))) << refused;
}

TEST(AgentAddress, QueriesAreCutFromEveryAddressInAText)
{
    EXPECT_EQ(Wire::withoutAddressQueries(QStringLiteral(
                  "Connection to wss://agent.example/c?token=secret&x=1 failed; ws://127.0.0.1:9/v?t=a#f")),
              QStringLiteral("Connection to wss://agent.example/c failed; ws://127.0.0.1:9/v"));
    EXPECT_EQ(Wire::withoutAddressQueries(QStringLiteral("no address here?")),
              QStringLiteral("no address here?"));
}

} // namespace
} // namespace plumora::testing
