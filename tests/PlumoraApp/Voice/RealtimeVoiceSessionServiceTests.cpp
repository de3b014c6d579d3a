#include "PlumoraApp/Chat/ChatToolMissionRecorder.h"
#include "PlumoraApp/Voice/RealtimeVoiceSessionService.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"
#include "PlumoraServices/Voice/VoiceConversationAudio.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/LoopbackServer.h"
#include "TestSupport/VirtualClockTest.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Event = RealtimeVoiceSessionEvent;

class SilentAgentAudio final : public VoiceConversationAudio
{
public:
    void start(VoiceConversationAudioSink&) override { ++starts; }
    void stop() override {}
    bool play(const QByteArray&, int) override { return true; }
    void cutPlayback() override {}
    int starts = 0;
};

// One declared tool, "open_app" with a required "name"; it answers as scripted and counts runs.
class ScriptedRegistry final : public MacAgentToolRegistry
{
public:
    explicit ScriptedRegistry(std::vector<QString>& runs, MacAgentToolResult answer)
        : m_runs(runs), m_answer(std::move(answer))
    {
    }
    QCoro::Task<MacAgentToolResult> execute(QString toolName, Json) override
    {
        m_runs.push_back(toolName);
        co_return m_answer;
    }

private:
    std::vector<QString>& m_runs;
    MacAgentToolResult m_answer;
};

class ScriptedCatalog final : public MacAgentToolCatalog
{
public:
    std::vector<MacAgentToolSchema> all() const override
    {
        MacAgentToolSchema openApp{QStringLiteral("open_app"), QStringLiteral("Opens an app."), {}};
        openApp.parameters.properties.push_back(
            {QStringLiteral("name"),
             JSONSchemaProperty{QStringLiteral("string"), QStringLiteral("The app."), {}}});
        openApp.parameters.required.push_back(QStringLiteral("name"));
        MacAgentToolSchema integration{QStringLiteral("GMAIL_SEND"), QStringLiteral("Sends mail."), {}};
        return {openApp, integration};
    }
    QSet<QString> composioToolNames() const override { return {QStringLiteral("GMAIL_SEND")}; }
    QString progressLabel(const QString& name) const override { return name; }
    QString completedLabel(const QString& name) const override { return name; }
    QString failedLabel(const QString& name) const override { return name; }
    std::unique_ptr<MacAgentToolRegistry>
    makeRegistry(std::optional<MacAgentToolExecutionContext> context) override
    {
        contexts.push_back(context);
        return std::make_unique<ScriptedRegistry>(runs, answer);
    }

    MacAgentToolResult answer{true,
                              QStringLiteral("opened"),
                              QStringLiteral("Opened."),
                              {{QStringLiteral("opened_app"), QStringLiteral("calendar")}},
                              {}};
    std::vector<QString> runs;
    std::vector<std::optional<MacAgentToolExecutionContext>> contexts;
};

class RecordingMissions final : public ChatToolMissionRecorder
{
public:
    void recordToolSucceeded(const QString& toolName, const MacAgentToolResult&) override
    {
        succeeded.push_back(toolName);
    }
    std::vector<QString> succeeded;
};

class VoiceSessionService : public VirtualClockTest
{
protected:
    std::unique_ptr<RealtimeVoiceSessionService>
    makeService(std::optional<RealtimeVoiceSessionService::AgentOverride> agentOverride = std::nullopt,
                PlumoraSecretStore* secrets = nullptr)
    {
        RealtimeVoiceStartDescriptor descriptor;
        descriptor.provider = QStringLiteral("local");
        descriptor.signedURL = agent.webSocketUrl(QStringLiteral("/voice-agent/v1/conversation?token=t"));
        descriptor.dynamicVariables =
            std::map<QString, QString>{{QStringLiteral("user_name"), QStringLiteral("Ada")}};
        auto service = std::make_unique<RealtimeVoiceSessionService>(
            descriptor, CompanionAgentProfile{QStringLiteral("voice-7"), QStringLiteral("You are Mochi.")},
            MacAgentToolExecutionContext{
                QStringLiteral("mochi"), QStringLiteral("You are Mochi."), {}, false},
            std::nullopt,
            RealtimeVoiceSessionService::Needs{.audio = audio,
                                               .clock = clock,
                                               .diagnostics = nullptr,
                                               .toolCatalog = catalog,
                                               .missionRecorder = &missions,
                                               .agentOverride = std::move(agentOverride),
                                               .secrets = secrets});
        service->setEventHandler([this](const Event& event) { events.push_back(event); });
        return service;
    }

    std::unique_ptr<RealtimeVoiceSessionService> startedService()
    {
        auto service = makeService();
        service->start();
        EXPECT_TRUE(agent.waitForWebSocketMessages(1));
        EXPECT_TRUE(waitUntil([&] { return audio.starts == 1; }));
        return service;
    }

    void agentSends(const char* json) { agent.sendWebSocketText(0, QString::fromUtf8(json)); }

    Json frame(std::size_t index) const
    {
        return Json::parse(agent.webSocketMessages().at(index).payload.toStdString());
    }

    template <typename Case> std::vector<Case> eventsOf() const
    {
        std::vector<Case> found;
        for (const Event& event : events)
            if (const Case* value = std::get_if<Case>(&event.value))
                found.push_back(*value);
        return found;
    }

    LoopbackServer agent;
    SilentAgentAudio audio;
    ScriptedCatalog catalog;
    RecordingMissions missions;
    std::vector<Event> events;
};

TEST_F(VoiceSessionService, StartingTwiceOpensOneConversationWithTheCompanionsVoicePromptAndVariables)
{
    auto service = startedService();
    service->start();
    waitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(agent.webSocketConnections().size(), 1u);
    EXPECT_EQ(frame(0), Json::parse(R"({"type":"conversation_initiation_client_data",
        "conversation_config_override":{"agent":{"prompt":{"prompt":"You are Mochi."}},"tts":{"voice_id":"voice-7"}},
        "dynamic_variables":{"user_name":"Ada"}})"));
    EXPECT_EQ(catalog.contexts.size(), 1u);
    EXPECT_EQ(catalog.contexts.at(0)->companionID, QStringLiteral("mochi"));
    service->end(QStringLiteral("session_ended"));
}

TEST_F(VoiceSessionService, TranscriptsKeepTheSessionsIndexAndNothingArrivesAfterTheEnd)
{
    auto service = startedService();
    agentSends(R"({"type":"user_transcript","user_transcription_event":{"user_transcript":"hi there"}})");
    agentSends(R"({"type":"agent_response","agent_response_event":{"agent_response":"Hello!"}})");
    ASSERT_TRUE(waitUntil([&] { return eventsOf<Event::AgentResponse>().size() == 1; }));
    EXPECT_EQ(eventsOf<Event::UserTranscript>(),
              (std::vector{Event::UserTranscript{QStringLiteral("hi there"), 0}}));
    EXPECT_EQ(eventsOf<Event::AgentResponse>(),
              (std::vector{Event::AgentResponse{QStringLiteral("Hello!"), 1}}));
    ASSERT_FALSE(eventsOf<Event::Status>().empty());
    EXPECT_EQ(eventsOf<Event::Status>().front().status.kind,
              ElevenLabsAgentVoiceSession::Status::Kind::connecting);

    service->end(QStringLiteral("session_ended"));
    const std::size_t before = events.size();
    EXPECT_FALSE(service->isRunning());
    ASSERT_TRUE(waitUntil([&] { return !agent.webSocketConnections().at(0).open; }));
    EXPECT_EQ(agent.webSocketConnections().at(0).closeCode, 1001);
    EXPECT_EQ(events.size(), before) << "the stop's own end is not handed on";
    service->end(QStringLiteral("session_ended"));
}

TEST_F(VoiceSessionService, ADeclaredToolRunsForEveryCallCountsAsAMissionAndIsAnswered)
{
    auto service = startedService();
    agentSends(R"({"type":"client_tool_call","client_tool_call":{"tool_name":"open_app","tool_call_id":"c1",
                   "parameters":{"name":"Calendar"}}})");
    agentSends(R"({"type":"client_tool_call","client_tool_call":{"tool_name":"open_app","tool_call_id":"c2",
                   "parameters":{"name":"Calendar"}}})");
    ASSERT_TRUE(agent.waitForWebSocketMessages(3));
    EXPECT_EQ(catalog.runs.size(), 2u) << "each id runs; the gate keeps no ids or cap for voice";
    EXPECT_EQ(missions.succeeded, (std::vector{QStringLiteral("open_app"), QStringLiteral("open_app")}));
    const Json answer = frame(1);
    EXPECT_EQ(answer.at("type"), "client_tool_result");
    EXPECT_EQ(answer.at("tool_call_id"), "c1");
    EXPECT_EQ(answer.at("is_error"), false);
    EXPECT_EQ(Json::parse(answer.at("result").get<std::string>()).at("status"), "opened");
    EXPECT_EQ(eventsOf<Event::ToolActivityChanged>().front(), Event::ToolActivityChanged{true});
    service->end(QStringLiteral("session_ended"));
}

TEST_F(VoiceSessionService, RefusedToolsRunNothingAndAnswerWhy)
{
    struct Case
    {
        const char* name;
        const char* call;
        const char* status;
    };
    const Case cases[] = {
        {"an unknown tool", R"({"tool_name":"format_disk","tool_call_id":"c1"})", "tool_not_declared"},
        {"an integration tool", R"({"tool_name":"GMAIL_SEND","tool_call_id":"c2"})", "tool_not_declared"},
        {"a missing argument", R"({"tool_name":"open_app","tool_call_id":"c3","parameters":{}})",
         "invalid_parameters"},
    };
    auto service = startedService();
    std::size_t expected = 1;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        agent.sendWebSocketText(0, QStringLiteral(R"({"type":"client_tool_call","client_tool_call":%1})")
                                       .arg(QString::fromUtf8(row.call)));
        ASSERT_TRUE(agent.waitForWebSocketMessages(++expected));
        const Json answer = frame(expected - 1);
        EXPECT_EQ(answer.at("is_error"), true);
        EXPECT_EQ(Json::parse(answer.at("result").get<std::string>()).at("status"), row.status);
    }
    EXPECT_TRUE(catalog.runs.empty());
    EXPECT_TRUE(missions.succeeded.empty());
    service->end(QStringLiteral("session_ended"));
}

TEST_F(VoiceSessionService, EndingAServiceThatNeverStartedOnlyForgetsTheHandler)
{
    auto service = makeService();
    service->sendContextualUpdate(QStringLiteral("research finished"));
    service->end(QStringLiteral("session_ended"));
    EXPECT_FALSE(service->isRunning());
    EXPECT_TRUE(agent.webSocketConnections().empty());
    EXPECT_TRUE(events.empty());
}

TEST(VoiceSessionServiceResults, ACallAfterTheEndIsAnsweredAsTheBridgeGone)
{
    EXPECT_EQ(RealtimeVoiceSessionService::bridgeGoneResult(),
              (MacAgentToolResult{
                  false, QStringLiteral("bridge_gone"), QStringLiteral("Tool bridge released"), {}, {}}));
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

TEST(VoiceSessionServiceAgentOverride, OnlyANonBlankAgentIDOverridesAndTheKeyAndHostComeFromTheConfiguration)
{
    PlumoraRuntimeConfig configuration;
    EXPECT_FALSE(RealtimeVoiceSessionService::agentOverrideFrom(configuration));
    configuration.realtimeVoiceAgentIDOverride = QStringLiteral(" \n ");
    EXPECT_FALSE(RealtimeVoiceSessionService::agentOverrideFrom(configuration));

    configuration.realtimeVoiceAgentIDOverride = QStringLiteral("  agent-7\n");
    auto hosted = RealtimeVoiceSessionService::agentOverrideFrom(configuration);
    ASSERT_TRUE(hosted);
    EXPECT_EQ(hosted->agentID, QStringLiteral("agent-7"));
    EXPECT_EQ(hosted->apiKey, QString());
    EXPECT_EQ(hosted->vendorBaseURL,
              QUrl(QString::fromLatin1(PlumoraRuntimeConfig::defaultElevenLabsBaseURL)));

    configuration.elevenLabsAPIKey = QStringLiteral(" key ");
    configuration.elevenLabsBaseURL = QUrl(QStringLiteral("http://127.0.0.1:9"));
    auto local = RealtimeVoiceSessionService::agentOverrideFrom(configuration);
    EXPECT_EQ(local->apiKey, QStringLiteral("key"));
    EXPECT_EQ(local->vendorBaseURL, QUrl(QStringLiteral("http://127.0.0.1:9")));
}

// The developer's agent: the key kept in the secret store signs its address at the vendor, and
// the conversation still carries the descriptor's variables but never goes to its address.
TEST_F(VoiceSessionService, AnAgentOverrideSignsWithTheStoredKeyAndLeavesTheDescriptorsAddress)
{
    SimSecretStore secrets;
    ASSERT_TRUE(waitFor(secrets.setStringValue(
        QStringLiteral("stored-key"), QString::fromLatin1(PlumoraSecretStore::elevenLabsAPIKeyAccount))));
    agent.on("GET", "/v1/convai/conversation/get-signed-url",
             ScriptedReply::json(
                 {{"signed_url",
                   agent.webSocketUrl(QStringLiteral("/vendor-signed?sig=s")).toString().toStdString()}}));
    auto service = makeService(
        RealtimeVoiceSessionService::AgentOverride{
            .agentID = QStringLiteral("dev-agent"), .apiKey = QString(), .vendorBaseURL = agent.baseUrl()},
        &secrets);
    service->start();
    service->start();
    ASSERT_TRUE(agent.waitForWebSocketMessages(1));
    const auto signing = agent.requestsTo(QStringLiteral("/v1/convai/conversation/get-signed-url"));
    ASSERT_EQ(signing.size(), 1u);
    EXPECT_EQ(signing[0].header("xi-api-key"), QByteArray("stored-key"));
    EXPECT_EQ(signing[0].query.queryItemValue(QStringLiteral("agent_id")), QStringLiteral("dev-agent"));
    ASSERT_EQ(agent.webSocketConnections().size(), 1u);
    EXPECT_EQ(agent.webSocketConnections()[0].requestUrl.path(), QStringLiteral("/vendor-signed"));
    EXPECT_EQ(frame(0).at("dynamic_variables"), Json::parse(R"({"user_name":"Ada"})"));
    service->end(QStringLiteral("session_ended"));
}

// A store that takes its time to answer, as a keyring asking the user would.
class SlowSecretStore final : public PlumoraSecretStore
{
public:
    QCoro::Task<std::optional<QString>> stringValue(QString) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(30));
        co_return QStringLiteral("slow-key");
    }
    QCoro::Task<bool> setStringValue(QString, QString) override { co_return false; }
};

TEST_F(VoiceSessionService, EndingWhileTheKeyIsReadOpensNothing)
{
    SlowSecretStore secrets;
    auto service = makeService(
        RealtimeVoiceSessionService::AgentOverride{
            .agentID = QStringLiteral("dev-agent"), .apiKey = QString(), .vendorBaseURL = agent.baseUrl()},
        &secrets);
    service->start();
    EXPECT_TRUE(service->isStarting());
    service->end(QStringLiteral("user"));
    waitUntil([] { return false; }, std::chrono::milliseconds(80));
    EXPECT_TRUE(agent.requests().empty());
    EXPECT_TRUE(agent.webSocketConnections().empty());
    EXPECT_FALSE(service->isRunning());
}

} // namespace
} // namespace plumora::testing
