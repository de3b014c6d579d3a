#pragma once

#include "PlumoraApp/Chat/CompanionAgentProfile.h"
#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraApp/Voice/RealtimeVoiceSessionEvent.h"
#include "PlumoraServices/Voice/ElevenLabsAgentVoiceSession.h"
#include "PlumoraServices/Voice/RealtimeVoiceStartDescriptor.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace plumora {

class ChatToolMissionRecorder;
class Clock;
class VoiceConversationAudio;
class MacAgentToolCallGate;
class PlumoraDiagnosticsStore;
class PlumoraSecretStore;
struct PlumoraRuntimeConfig;

// One realtime voice conversation: the agent session on the descriptor's signed address with the
// companion's voice and prompt, the agent's tool calls run through the conversation's tool gate
// (successes counted as missions), and everything the session reports handed on as one
// RealtimeVoiceSessionEvent each. Made for one conversation and dropped after end(). Main thread.
class RealtimeVoiceSessionService : public QObject
{
    Q_OBJECT

public:
    using EventHandler = std::function<void(const RealtimeVoiceSessionEvent&)>;

    // The developer's own vendor agent, reached in place of the descriptor's signed address.
    struct AgentOverride
    {
        // Trimmed and not empty.
        QString agentID;
        // The configuration's vendor key; without it the secret store's. A secret: never logged.
        QString apiKey;
        QUrl vendorBaseURL;
    };

    struct Needs
    {
        // Outlives the service.
        VoiceConversationAudio& audio;
        Clock& clock;
        PlumoraDiagnosticsStore* diagnostics = nullptr;
        // The client tools the agent may call; an empty catalog declares none (each call is
        // refused).
        MacAgentToolCatalog& toolCatalog;
        // Hears of each tool that ran well; may be null.
        ChatToolMissionRecorder* missionRecorder = nullptr;
        std::optional<AgentOverride> agentOverride;
        // Holds the vendor key when the override's configuration has none; may be null.
        PlumoraSecretStore* secrets = nullptr;
    };

    // The override the configuration asks for: none when its agent ID is blank.
    static std::optional<AgentOverride> agentOverrideFrom(const PlumoraRuntimeConfig& configuration);

    RealtimeVoiceSessionService(RealtimeVoiceStartDescriptor descriptor, CompanionAgentProfile profile,
                                MacAgentToolExecutionContext toolContext,
                                std::optional<ElevenLabsAgentVoiceSession::ConnectTiming> connectTiming,
                                Needs needs, QObject* parent = nullptr);
    ~RealtimeVoiceSessionService() override;

    // Set before start(); end() clears it, so nothing reported while stopping arrives.
    void setEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }

    // Builds the tool gate and the agent session and starts the conversation; a second call does
    // nothing. Failures arrive as status events.
    void start();
    // Ends the conversation; the reason goes to the session's end.
    void end(std::optional<QString> reason);
    // Tells the running agent something new about the conversation; nothing without a session.
    void sendContextualUpdate(const QString& text);

    bool isRunning() const { return m_session != nullptr; }
    bool isStarting() const { return m_awaitingKey; }
    const ElevenLabsAgentVoiceSession* session() const { return m_session; }
    // What the session is given as its conversation overrides.
    ElevenLabsConversationOverrides conversationOverrides() const;

    // The answer to a tool call that arrives once the conversation is over.
    static MacAgentToolResult bridgeGoneResult();

private:
    void emitEvent(RealtimeVoiceSessionEvent::Value event);
    void openSession(ElevenLabsAgentVoiceSession::Configuration configuration);
    void runToolCall(const QString& toolCallID, const QString& toolName, const QByteArray& argumentsJSON,
                     bool expectsResponse);
    std::vector<MacAgentToolSchema> declaredTools() const;

    const RealtimeVoiceStartDescriptor m_descriptor;
    const CompanionAgentProfile m_profile;
    const MacAgentToolExecutionContext m_toolContext;
    const std::optional<ElevenLabsAgentVoiceSession::ConnectTiming> m_connectTiming;
    Needs m_needs;
    EventHandler m_eventHandler;
    ElevenLabsAgentVoiceSession* m_session = nullptr;
    bool m_awaitingKey = false;
    bool m_ended = false;
    std::shared_ptr<MacAgentToolCallGate> m_toolGate;
};

} // namespace plumora
