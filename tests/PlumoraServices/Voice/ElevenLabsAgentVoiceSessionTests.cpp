#include "VoiceDiagnosticsSink.h"

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraServices/Voice/ElevenLabsAgentVoiceSession.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Session = ElevenLabsAgentVoiceSession;

// Lets queued deliveries and socket traffic run for a while, for checks that nothing more comes.
void processEventsFor(std::chrono::milliseconds span)
{
    waitUntil([] { return false; }, span);
}
using StatusKind = Session::Status::Kind;

// The conversation's audio as a test drives it: what was played, cuts, and a start that may fail.
class ScriptedAgentAudio final : public VoiceConversationAudio
{
public:
    void start(VoiceConversationAudioSink& sink) override
    {
        if (failStart)
            throw PlumoraError("no input device");
        this->sink = &sink;
        ++starts;
    }
    void stop() override
    {
        sink = nullptr;
        ++stops;
    }
    bool play(const QByteArray& pcm, int sampleRate) override
    {
        played.emplace_back(pcm.size(), sampleRate);
        return true;
    }
    void cutPlayback() override { ++cuts; }

    bool failStart = false;
    VoiceConversationAudioSink* sink = nullptr;
    int starts = 0;
    int stops = 0;
    int cuts = 0;
    std::vector<std::pair<qsizetype, int>> played;
};

class AgentVoiceSession : public VirtualClockTest
{
protected:
    std::unique_ptr<Session> makeSession(QUrl address = {})
    {
        Session::Configuration configuration;
        configuration.signedURL =
            address.isEmpty() ? agent.webSocketUrl(QStringLiteral("/v1/convai?token=secret")) : address;
        return makeSession(std::move(configuration));
    }

    // A configured agent on the loopback vendor: no signed address handed in.
    std::unique_ptr<Session> makeAgentSession(QString apiKey, QUrl vendorBaseURL = {})
    {
        return makeSession(Session::Configuration{.agentID = QStringLiteral("agent-7"),
                                                  .apiKey = std::move(apiKey),
                                                  .vendorBaseURL = vendorBaseURL.isEmpty() ? agent.baseUrl()
                                                                                           : vendorBaseURL});
    }

    std::unique_ptr<Session> makeSession(Session::Configuration configuration)
    {
        auto session = std::make_unique<Session>(Session::Parts{.configuration = configuration,
                                                                .audio = audio,
                                                                .clock = clock,
                                                                .diagnostics = &diagnostics.store()});
        QObject::connect(session.get(), &Session::statusChanged,
                         [this](const Session::Status& status) { statuses.push_back(status); });
        QObject::connect(session.get(), &Session::transcript,
                         [this](const QString& text, bool agentSaid, int index) {
                             transcripts.push_back({text, agentSaid, index});
                         });
        QObject::connect(session.get(), &Session::agentTurnEnded, [this] { ++turnEnds; });
        QObject::connect(session.get(), &Session::toolCallRequested,
                         [this](const QString& id, const QString& name, const QByteArray&, bool expects) {
                             toolCalls.push_back({id, name, expects});
                         });
        return session;
    }

    // Started and past the initiation, as the agent sees it.
    std::unique_ptr<Session> openSession()
    {
        auto session = makeSession();
        session->start();
        EXPECT_TRUE(agent.waitForWebSocketMessages(1));
        EXPECT_TRUE(waitUntil([&] { return audio.starts == 1; }));
        return session;
    }

    void agentSends(const char* json) { agent.sendWebSocketText(0, QString::fromUtf8(json)); }

    std::vector<Json> framesReceived() const
    {
        std::vector<Json> frames;
        for (const WebSocketMessage& message : agent.webSocketMessages())
            frames.push_back(Json::parse(message.payload.toStdString()));
        return frames;
    }

    bool hasStatus(StatusKind kind) const
    {
        return std::any_of(statuses.begin(), statuses.end(),
                           [kind](const auto& s) { return s.kind == kind; });
    }

    std::vector<VoiceDiagnosticsEvent> recorded(const QString& message) const
    {
        std::vector<VoiceDiagnosticsEvent> found;
        for (const auto& event : diagnostics.events())
            if (event.message == message)
                found.push_back(event);
        return found;
    }

    struct Transcript
    {
        QString text;
        bool isAgent;
        int index;
        bool operator==(const Transcript&) const = default;
    };
    struct ToolCall
    {
        QString id;
        QString name;
        bool expectsResponse;
    };

    LoopbackServer agent;
    ScriptedAgentAudio audio;
    VoiceDiagnostics diagnostics;
    std::vector<Session::Status> statuses;
    std::vector<Transcript> transcripts;
    std::vector<ToolCall> toolCalls;
    int turnEnds = 0;
};

TEST_F(AgentVoiceSession, TheInitiationGoesFirstAndThePreRollKeepsTheNewestChunksUntilTheAgentIsReady)
{
    auto session = openSession();
    EXPECT_EQ(framesReceived().at(0), Json::parse(R"({"type":"conversation_initiation_client_data"})"));
    EXPECT_TRUE(hasStatus(StatusKind::connecting));
    for (int index = 0; index < 40; ++index) {
        session->enqueueAudioChunk(QByteArray(1280, char(index)), 0.1f);
        EXPECT_LE(session->preRollBytes(), Session::preRollLimitBytes);
    }
    agentSends(R"({"type":"conversation_initiation_metadata",
                   "conversation_initiation_metadata_event":{"agent_output_audio_format":"pcm_22050"}})");
    ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::listening); }));
    session->enqueueAudioChunk(QByteArray(1280, char(99)), 0.1f);
    ASSERT_TRUE(agent.waitForWebSocketMessages(22));

    const auto frames = framesReceived();
    for (int sent = 0; sent < 21; ++sent) {
        const char expected = sent < 20 ? char(20 + sent) : char(99);
        EXPECT_EQ(frames.at(1 + sent).at("user_audio_chunk"),
                  QByteArray(1280, expected).toBase64().toStdString())
            << "chunk " << sent;
    }
    EXPECT_EQ(session->playbackSampleRate(), 22050);
    EXPECT_EQ(recorded(QStringLiteral("realtime_voice_vad_ready")).size(), 1u);

    // A second metadata changes nothing: no flush, no other rate.
    agentSends(R"({"type":"conversation_initiation_metadata",
                   "conversation_initiation_metadata_event":{"agent_output_audio_format":"pcm_16000"}})");
    agentSends(R"({"type":"ping","ping_event":{"event_id":7}})");
    ASSERT_TRUE(agent.waitForWebSocketMessages(23));
    EXPECT_EQ(agent.webSocketMessages().back().payload, QByteArray(R"({"event_id":7,"type":"pong"})"));
    EXPECT_EQ(session->playbackSampleRate(), 22050);
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                            [](const auto& s) { return s.kind == StatusKind::listening; }),
              1);
}

TEST_F(AgentVoiceSession, AChunkLargerThanThePreRollIsDroppedAtOnce)
{
    auto session = openSession();
    session->enqueueAudioChunk(QByteArray(Session::preRollLimitBytes + 2, 'x'), 0.1f);
    EXPECT_EQ(session->preRollBytes(), 0);
}

TEST_F(AgentVoiceSession, EachToolCallIdRunsOnceAndOnlyAnAwaitedOneIsAnswered)
{
    auto session = openSession();
    agentSends(
        R"({"type":"client_tool_call","client_tool_call":{"tool_name":"open_app","tool_call_id":"c1"}})");
    agentSends(
        R"({"type":"client_tool_call","client_tool_call":{"tool_name":"open_app","tool_call_id":"c1"}})");
    agentSends(R"({"type":"client_tool_call","client_tool_call":{"tool_name":"note","tool_call_id":"c2",
                   "expects_response":false}})");
    ASSERT_TRUE(waitUntil([&] { return toolCalls.size() == 2; }));
    processEventsFor(std::chrono::milliseconds(50));
    ASSERT_EQ(toolCalls.size(), 2u) << "the repeated id ran once";
    EXPECT_TRUE(toolCalls[0].expectsResponse);
    EXPECT_FALSE(toolCalls[1].expectsResponse);

    session->completeToolCall(QStringLiteral("c2"), QStringLiteral(R"({"ok":true})"), false);
    session->completeToolCall(QStringLiteral("c1"), QStringLiteral(R"({"ok":false})"), true);
    session->completeToolCall(QStringLiteral("c1"), QStringLiteral(R"({"ok":false})"), true);
    ASSERT_TRUE(agent.waitForWebSocketMessages(2));
    processEventsFor(std::chrono::milliseconds(50));
    const auto frames = framesReceived();
    ASSERT_EQ(frames.size(), 2u) << "one answer, for the awaited call";
    EXPECT_EQ(frames[1], Json::parse(R"({"type":"client_tool_result","tool_call_id":"c1",
                                         "result":"{\"ok\":false}","is_error":true})"));
}

TEST_F(AgentVoiceSession, TranscriptsShareOneIndexAndBlankOnesAreNotForwarded)
{
    auto session = openSession();
    agentSends(R"({"type":"user_transcript","user_transcription_event":{"user_transcript":"  "}})");
    agentSends(R"({"type":"user_transcript","user_transcription_event":{"user_transcript":"hello"}})");
    agentSends(R"({"type":"agent_response","agent_response_event":{"agent_response":" hi there"}})");
    ASSERT_TRUE(waitUntil([&] { return transcripts.size() == 2; }));
    EXPECT_EQ(transcripts, (std::vector<Transcript>{{QStringLiteral("hello"), false, 0},
                                                    {QStringLiteral(" hi there"), true, 1}}));
}

TEST_F(AgentVoiceSession, ThePlaybackClockRunsOnFromTheLastChunkAndTheTurnEndsAQuarterSecondAfterIt)
{
    auto session = openSession();
    const QDateTime first = clock.now();
    const QByteArray oneSecond = QByteArray(32000, '\0').toBase64();
    const auto audioFrame = [&] {
        return QStringLiteral(R"({"type":"audio","audio_event":{"audio_base_64":"%1"}})")
            .arg(QString::fromLatin1(oneSecond));
    };
    agent.sendWebSocketText(0, audioFrame());
    ASSERT_TRUE(waitUntil([&] { return audio.played.size() == 1; }));
    EXPECT_EQ(session->playbackEnd(), first.addSecs(1));
    advance(std::chrono::milliseconds(200));
    agent.sendWebSocketText(0, audioFrame());
    ASSERT_TRUE(waitUntil([&] { return audio.played.size() == 2; }));
    EXPECT_EQ(session->playbackEnd(), first.addSecs(2)) << "the second starts where the first ends";

    advance(std::chrono::milliseconds(1800 + 249));
    processEventsFor(std::chrono::milliseconds(20));
    EXPECT_EQ(turnEnds, 0);
    advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil([&] { return turnEnds == 1; }));
}

TEST_F(AgentVoiceSession, TheAnnouncedRateTimesTheAgentsAudio)
{
    auto session = openSession();
    agentSends(R"({"type":"conversation_initiation_metadata",
                   "conversation_initiation_metadata_event":{"agent_output_audio_format":"pcm_24000"}})");
    const QDateTime now = clock.now();
    agent.sendWebSocketText(0, QStringLiteral(R"({"type":"audio","audio_event":{"audio_base_64":"%1"}})")
                                   .arg(QString::fromLatin1(QByteArray(48000, '\0').toBase64())));
    ASSERT_TRUE(waitUntil([&] { return audio.played.size() == 1; }));
    EXPECT_EQ(audio.played[0], (std::pair<qsizetype, int>{48000, 24000}));
    EXPECT_EQ(session->playbackEnd(), now.addSecs(1));
    const auto applied = recorded(QStringLiteral("agent_output_format_applied"));
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].metadata->at(QStringLiteral("sample_rate")), QStringLiteral("24000"));
}

TEST_F(AgentVoiceSession, AnUnsupportedFormatKeepsTheRateAndSaysWhy)
{
    auto session = openSession();
    agentSends(R"({"type":"conversation_initiation_metadata",
                   "conversation_initiation_metadata_event":{"agent_output_audio_format":"pcm_96000"}})");
    ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::listening); }));
    EXPECT_EQ(session->playbackSampleRate(), Session::defaultSampleRate);
    const auto refused = recorded(QStringLiteral("agent_output_format_unsupported"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].metadata->at(QStringLiteral("reason")), QStringLiteral("pcm_96000"));
}

TEST_F(AgentVoiceSession, AnInterruptionCutsPlaybackAndEndsTheTurnOnce)
{
    auto session = openSession();
    agentSends(R"({"type":"audio","audio_event":{"audio_base_64":"AAAAAAAA"}})");
    ASSERT_TRUE(waitUntil([&] { return audio.played.size() == 1; }));
    agentSends(R"({"type":"interruption"})");
    ASSERT_TRUE(waitUntil([&] { return turnEnds == 1; }));
    EXPECT_EQ(audio.cuts, 1);
    advanceSeconds(5);
    processEventsFor(std::chrono::milliseconds(20));
    EXPECT_EQ(turnEnds, 1) << "the cut chunk's watch does not end the turn again";
}

TEST_F(AgentVoiceSession, TheTurnLatencyCountsFromTheTranscriptToTheFirstAudio)
{
    auto session = openSession();
    agentSends(R"({"type":"user_transcript","user_transcription_event":{"user_transcript":"hello"}})");
    ASSERT_TRUE(waitUntil([&] { return transcripts.size() == 1; }));
    advance(std::chrono::milliseconds(300));
    agentSends(R"({"type":"audio","audio_event":{"audio_base_64":"AAAA"}})");
    ASSERT_TRUE(waitUntil([&] { return !recorded(QStringLiteral("realtime_voice_turn_latency")).empty(); }));
    const auto metadata = recorded(QStringLiteral("realtime_voice_turn_latency")).at(0).metadata.value();
    EXPECT_EQ(metadata.at(QStringLiteral("turn")), QStringLiteral("1"));
    EXPECT_EQ(metadata.at(QStringLiteral("ms_transcript_to_first_audio")), QStringLiteral("300"));
    EXPECT_FALSE(metadata.contains(QStringLiteral("ms_response_to_first_audio")));
}

TEST_F(AgentVoiceSession, TheAgentsEndEndsTheSessionOnceAndClosesGoingAway)
{
    auto session = openSession();
    agentSends(R"({"type":"conversation_end"})");
    ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::ended); }));
    session->stop(QStringLiteral("session_ended"));
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                            [](const auto& s) { return s.kind == StatusKind::ended; }),
              1);
    EXPECT_EQ(statuses.back(), Session::Status::ended(QStringLiteral("agent_end")));
    EXPECT_EQ(audio.stops, 1);
}

TEST_F(AgentVoiceSession, ADroppedSocketRecordsItsCodeAndReasonWithoutTheAddressesToken)
{
    auto session = openSession();
    agent.closeWebSocket(0, 4001, QStringLiteral("bye from ws://127.0.0.1:1/x?token=secret"));
    ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::ended); }));
    const auto dropped = recorded(QStringLiteral("websocket_receive_failed"));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].metadata->at(QStringLiteral("close_code")), QStringLiteral("4001"));
    EXPECT_EQ(dropped[0].metadata->at(QStringLiteral("reason")),
              QStringLiteral("bye from ws://127.0.0.1:1/x"));
    EXPECT_TRUE(statuses.back().text->startsWith(QStringLiteral("receive: ")));
    for (const auto& event : diagnostics.events())
        for (const auto& [key, value] : event.metadata.value_or(DiagnosticsMetadata{}))
            EXPECT_FALSE(value.contains(QStringLiteral("secret"))) << key.toStdString();
}

TEST_F(AgentVoiceSession, AnAddressElsewhereOverPlainTextFailsBeforeAnythingOpens)
{
    auto session = makeSession(QUrl(QStringLiteral("ws://agent.example/v1/convai?token=secret")));
    session->start();
    ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::failed); }));
    processEventsFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(statuses.back().text->startsWith(QStringLiteral("ws_url: ")));
    EXPECT_FALSE(hasStatus(StatusKind::ended));
    EXPECT_EQ(audio.starts, 0);
    EXPECT_EQ(recorded(QStringLiteral("ws_url_resolution_failed")).size(), 1u);
}

TEST_F(AgentVoiceSession, AFailedAudioStartFailsAndEndsTheSession)
{
    audio.failStart = true;
    auto session = makeSession();
    session->start();
    ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::ended); }));
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses[statuses.size() - 2],
              Session::Status::failed(QStringLiteral("audio_setup: no input device")));
    EXPECT_EQ(statuses.back(), Session::Status::ended(QStringLiteral("audio_setup_failed")));
}

TEST_F(AgentVoiceSession, AStopDuringTheStartClosesWhatItOpenedAndReportsOnlyTheEnd)
{
    auto session = makeSession();
    session->start();
    session->stop(QStringLiteral("session_ended"));
    session->stop(QStringLiteral("again"));
    processEventsFor(std::chrono::milliseconds(200));
    EXPECT_EQ(audio.starts, 0);
    EXPECT_FALSE(hasStatus(StatusKind::failed));
    EXPECT_EQ(statuses.back(), Session::Status::ended(QStringLiteral("session_ended")));
    EXPECT_EQ(std::count_if(statuses.begin(), statuses.end(),
                            [](const auto& s) { return s.kind == StatusKind::ended; }),
              1);
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

constexpr auto signingPath = "/v1/convai/conversation/get-signed-url";
constexpr auto vendorKey = "xi-secret-key-1234";

TEST_F(AgentVoiceSession, AConfiguredAgentWithAKeyAsksTheVendorToSignItsAddressAndOpensThat)
{
    agent.on(
        "GET", signingPath,
        ScriptedReply::json(
            {{"signed_url",
              agent.webSocketUrl(QStringLiteral("/v1/convai/signed?token=secret")).toString().toStdString()},
             {"unread", 1}}));
    auto session = makeAgentSession(QString::fromLatin1(vendorKey));
    session->start();
    ASSERT_TRUE(agent.waitForWebSocketMessages(1));
    const auto signing = agent.requestsTo(QString::fromLatin1(signingPath));
    ASSERT_EQ(signing.size(), 1u);
    EXPECT_EQ(signing[0].query.queryItemValue(QStringLiteral("agent_id")), QStringLiteral("agent-7"));
    EXPECT_EQ(signing[0].header("xi-api-key"), QByteArray(vendorKey));
    EXPECT_EQ(agent.webSocketConnections().at(0).requestUrl.path(), QStringLiteral("/v1/convai/signed"));
    EXPECT_EQ(framesReceived().at(0).at("type"), "conversation_initiation_client_data");
}

TEST_F(AgentVoiceSession, AConfiguredAgentWithoutAKeyOpensItsPublicAddress)
{
    auto session = makeAgentSession(QString());
    session->start();
    ASSERT_TRUE(agent.waitForWebSocketMessages(1));
    const QUrl opened = agent.webSocketConnections().at(0).requestUrl;
    EXPECT_EQ(opened.path(), QStringLiteral("/v1/convai/conversation"));
    EXPECT_EQ(QUrlQuery(opened).queryItemValue(QStringLiteral("agent_id")), QStringLiteral("agent-7"));
    EXPECT_TRUE(agent.requestsTo(QString::fromLatin1(signingPath)).empty());
    EXPECT_EQ(
        Session::publicAgentAddress(QUrl(QStringLiteral("https://vendor.example")), QStringLiteral("a b")),
        QUrl(QStringLiteral("wss://vendor.example/v1/convai/conversation?agent_id=a%20b")));
}

// A signing that goes wrong fails the start with the address step's error, opens nothing and
// never shows the key.
TEST_F(AgentVoiceSession, ASigningThatGoesWrongFailsTheStartWithoutOpeningAnything)
{
    struct Case
    {
        const char* name;
        ScriptedReply reply;
        QString expectedText;
    };
    const std::vector<Case> cases{
        {"refused key", ScriptedReply::json({{"detail", "invalid key"}}, 401),
         QStringLiteral("ws_url: Signed URL request failed (401)")},
        {"server error", ScriptedReply::empty(503),
         QStringLiteral("ws_url: Signed URL request failed (503)")},
        {"not JSON", ScriptedReply::text("<html>"),
         QStringLiteral("ws_url: The signed URL reply could not be read")},
        {"no address", ScriptedReply::json({{"url", "wss://x"}}),
         QStringLiteral("ws_url: The signed URL reply could not be read")},
        {"plain text elsewhere", ScriptedReply::json({{"signed_url", "ws://agent.example/c?token=secret"}}),
         QStringLiteral("ws_url: Signed URL was not parseable")},
        {"dropped", ScriptedReply::dropConnection(), QString()},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LoopbackServer vendor;
        vendor.on("GET", signingPath, testCase.reply);
        statuses.clear();
        diagnostics.forget();
        auto session = makeAgentSession(QString::fromLatin1(vendorKey), vendor.baseUrl());
        session->start();
        ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::failed); }));
        processEventsFor(std::chrono::milliseconds(30));
        const QString text = statuses.back().text.value_or(QString());
        if (testCase.expectedText.isEmpty())
            EXPECT_TRUE(text.startsWith(QStringLiteral("ws_url: "))) << text.toStdString();
        else
            EXPECT_EQ(text, testCase.expectedText);
        EXPECT_FALSE(text.contains(QLatin1String("secret")));
        EXPECT_FALSE(hasStatus(StatusKind::ended));
        EXPECT_EQ(recorded(QStringLiteral("ws_url_resolution_failed")).size(), 1u);
        EXPECT_TRUE(vendor.webSocketConnections().empty());
        for (const auto& event : diagnostics.events())
            for (const auto& [key, value] : event.metadata.value_or(DiagnosticsMetadata{}))
                EXPECT_FALSE(value.contains(QLatin1String(vendorKey))) << key.toStdString();
    }
    EXPECT_EQ(audio.starts, 0);
}

TEST_F(AgentVoiceSession, TheKeyIsNeverSentToAVendorHostOverPlainTextElsewhere)
{
    auto session =
        makeAgentSession(QString::fromLatin1(vendorKey), QUrl(QStringLiteral("http://vendor.example")));
    session->start();
    ASSERT_TRUE(waitUntil([&] { return hasStatus(StatusKind::failed); }));
    EXPECT_EQ(statuses.back().text, QStringLiteral("ws_url: Signed URL was not parseable"));
}

TEST_F(AgentVoiceSession, AStopWhileTheVendorSignsReportsOnlyTheEnd)
{
    agent.on("GET", signingPath, ScriptedReply::noAnswer());
    auto session = makeAgentSession(QString::fromLatin1(vendorKey));
    session->start();
    ASSERT_TRUE(agent.waitForRequests(1));
    session->stop(QStringLiteral("user"));
    processEventsFor(std::chrono::milliseconds(100));
    EXPECT_EQ(statuses.back(), Session::Status::ended(QStringLiteral("user")));
    EXPECT_FALSE(hasStatus(StatusKind::failed));
    EXPECT_TRUE(agent.webSocketConnections().empty());
}

} // namespace
} // namespace plumora::testing
