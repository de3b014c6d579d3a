#include "PlumoraApp/Voice/RealtimeVoiceSessionService.h"

#include "PlumoraApp/Chat/ChatToolMissionRecorder.h"
#include "PlumoraApp/Chat/MacAgentToolCallGate.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

#include <QPointer>

namespace plumora {

RealtimeVoiceSessionService::RealtimeVoiceSessionService(
    RealtimeVoiceStartDescriptor descriptor, CompanionAgentProfile profile,
    MacAgentToolExecutionContext toolContext,
    std::optional<ElevenLabsAgentVoiceSession::ConnectTiming> connectTiming, Needs needs, QObject* parent)
    : QObject(parent), m_descriptor(std::move(descriptor)), m_profile(std::move(profile)),
      m_toolContext(std::move(toolContext)), m_connectTiming(std::move(connectTiming)), m_needs(needs)
{
}

// Releasing the service releases the session without a stop of its own: the owner ends first.
RealtimeVoiceSessionService::~RealtimeVoiceSessionService() = default;

MacAgentToolResult RealtimeVoiceSessionService::bridgeGoneResult()
{
    return MacAgentToolResult{
        false, QStringLiteral("bridge_gone"), QStringLiteral("Tool bridge released"), {}, {}};
}

ElevenLabsConversationOverrides RealtimeVoiceSessionService::conversationOverrides() const
{
    ElevenLabsConversationOverrides overrides;
    overrides.prompt = m_profile.systemPrompt;
    overrides.voiceID = m_profile.voiceID;
    overrides.dynamicVariables = m_descriptor.dynamicVariables;
    return overrides;
}

std::vector<MacAgentToolSchema> RealtimeVoiceSessionService::declaredTools() const
{
    // Integration tools need the user's consent per tool, which a voice conversation never asks.
    const QSet<QString> integrations = m_needs.toolCatalog.composioToolNames();
    std::vector<MacAgentToolSchema> tools;
    for (MacAgentToolSchema& tool : m_needs.toolCatalog.all())
        if (!integrations.contains(tool.name))
            tools.push_back(std::move(tool));
    return tools;
}

std::optional<RealtimeVoiceSessionService::AgentOverride>
RealtimeVoiceSessionService::agentOverrideFrom(const PlumoraRuntimeConfig& configuration)
{
    const QString agentID = configuration.realtimeVoiceAgentIDOverride.value_or(QString()).trimmed();
    if (agentID.isEmpty())
        return std::nullopt;
    return AgentOverride{.agentID = agentID,
                         .apiKey = configuration.elevenLabsAPIKey.value_or(QString()).trimmed(),
                         .vendorBaseURL = configuration.elevenLabsBaseURL.value_or(
                             QUrl(QString::fromLatin1(PlumoraRuntimeConfig::defaultElevenLabsBaseURL)))};
}

void RealtimeVoiceSessionService::start()
{
    if (m_session || m_awaitingKey || m_ended)
        return;
    std::unique_ptr<MacAgentToolRegistry> registry = m_needs.toolCatalog.makeRegistry(m_toolContext);
    // The recorder is asked at each success, so one that went meanwhile hears nothing.
    ChatToolMissionRecorder* recorder = m_needs.missionRecorder;
    m_toolGate = std::make_shared<MacAgentToolCallGate>(
        std::move(registry), declaredTools(),
        [recorder](const QString& name, const MacAgentToolResult& result) {
            if (recorder)
                recorder->recordToolSucceeded(name, result);
        });

    ElevenLabsAgentVoiceSession::Configuration configuration{.connectTiming = m_connectTiming,
                                                             .overrides = conversationOverrides()};
    if (!m_needs.agentOverride) {
        configuration.signedURL = m_descriptor.signedURL;
        openSession(std::move(configuration));
        return;
    }
    const AgentOverride& agent = *m_needs.agentOverride;
    if (m_needs.diagnostics)
        m_needs.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("voice"),
                                    QStringLiteral("realtime_voice_agent_override_active"),
                                    DiagnosticsMetadata{{QStringLiteral("agent_id"), agent.agentID}});
    configuration.agentID = agent.agentID;
    configuration.apiKey = agent.apiKey;
    configuration.vendorBaseURL = agent.vendorBaseURL;
    if (!configuration.apiKey.isEmpty() || !m_needs.secrets) {
        openSession(std::move(configuration));
        return;
    }
    m_awaitingKey = true;
    PlumoraSecretStore* secrets = m_needs.secrets;
    QPointer<RealtimeVoiceSessionService> self(this);
    startTask(m_needs.clock, this, QStringLiteral("voice agent key"),
              [self, secrets, configuration](TaskContext) mutable -> QCoro::Task<> {
                  QCoro::Task<std::optional<QString>> lookup =
                      secrets->stringValue(QString::fromLatin1(PlumoraSecretStore::elevenLabsAPIKeyAccount));
                  const std::optional<QString> stored = co_await std::move(lookup);
                  if (!self || self->m_ended)
                      co_return;
                  self->m_awaitingKey = false;
                  configuration.apiKey = stored.value_or(QString()).trimmed();
                  self->openSession(std::move(configuration));
              });
}

void RealtimeVoiceSessionService::openSession(ElevenLabsAgentVoiceSession::Configuration configuration)
{
    m_session = new ElevenLabsAgentVoiceSession(
        ElevenLabsAgentVoiceSession::Parts{.configuration = std::move(configuration),
                                           .audio = m_needs.audio,
                                           .clock = m_needs.clock,
                                           .diagnostics = m_needs.diagnostics},
        this);
    ElevenLabsAgentVoiceSession* session = m_session;
    connect(session, &ElevenLabsAgentVoiceSession::statusChanged, this,
            [this](const ElevenLabsAgentVoiceSession::Status& status) {
                emitEvent(RealtimeVoiceSessionEvent::Status{status});
            });
    connect(session, &ElevenLabsAgentVoiceSession::transcript, this,
            [this](const QString& text, bool isAgent, int turnIndex) {
                if (isAgent)
                    emitEvent(RealtimeVoiceSessionEvent::AgentResponse{text, turnIndex});
                else
                    emitEvent(RealtimeVoiceSessionEvent::UserTranscript{text, turnIndex});
            });
    connect(session, &ElevenLabsAgentVoiceSession::agentAudio, this,
            [this](const CompanionTimedTextAlignment& alignment, const QDateTime& startsAt) {
                emitEvent(RealtimeVoiceSessionEvent::Alignment{alignment, startsAt});
            });
    connect(session, &ElevenLabsAgentVoiceSession::micLevel, this,
            [this](float level) { emitEvent(RealtimeVoiceSessionEvent::MicLevel{level}); });
    connect(session, &ElevenLabsAgentVoiceSession::toolActivityChanged, this,
            [this](bool inFlight) { emitEvent(RealtimeVoiceSessionEvent::ToolActivityChanged{inFlight}); });
    connect(session, &ElevenLabsAgentVoiceSession::agentTurnEnded, this,
            [this] { emitEvent(RealtimeVoiceSessionEvent::AgentTurnEnded{}); });
    connect(session, &ElevenLabsAgentVoiceSession::toolCallRequested, this,
            &RealtimeVoiceSessionService::runToolCall);
    session->start();
}

void RealtimeVoiceSessionService::end(std::optional<QString> reason)
{
    ElevenLabsAgentVoiceSession* session = m_session;
    m_session = nullptr;
    m_ended = true;
    m_awaitingKey = false;
    m_toolGate.reset();
    m_eventHandler = nullptr;
    if (!session)
        return;
    session->stop(std::move(reason));
    // Its socket finishes closing first; what it still posts is for a handler that is gone.
    session->disconnect(this);
    session->deleteLater();
}

void RealtimeVoiceSessionService::sendContextualUpdate(const QString& text)
{
    if (m_session)
        m_session->sendContextualUpdate(text);
}

void RealtimeVoiceSessionService::emitEvent(RealtimeVoiceSessionEvent::Value event)
{
    if (m_eventHandler)
        m_eventHandler(RealtimeVoiceSessionEvent{std::move(event)});
}

void RealtimeVoiceSessionService::runToolCall(const QString& toolCallID, const QString& toolName,
                                              const QByteArray& argumentsJSON, bool expectsResponse)
{
    std::weak_ptr<MacAgentToolCallGate> weakGate = m_toolGate;
    QPointer<ElevenLabsAgentVoiceSession> session(m_session);
    startTask(m_needs.clock, this, QStringLiteral("voice tool call"),
              [weakGate, session, toolCallID, toolName, argumentsJSON,
               expectsResponse](TaskContext) -> QCoro::Task<> {
                  MacAgentToolResult result = bridgeGoneResult();
                  // Held while the tool runs: ending the conversation meanwhile lets it finish.
                  if (std::shared_ptr<MacAgentToolCallGate> gate = weakGate.lock()) {
                      QCoro::Task<MacAgentToolResult> running = gate->run(toolName, argumentsJSON);
                      result = co_await std::move(running);
                  }
                  if (expectsResponse && session)
                      session->completeToolCall(toolCallID, QString::fromStdString(result.encoded().dump()),
                                                !result.ok);
              });
}

} // namespace plumora
