#pragma once

#include "PlumoraApp/Voice/RealtimeVoiceConversation.h"
#include "PlumoraApp/Voice/RealtimeVoicePrewarm.h"
#include "PlumoraServices/Voice/ElevenLabsAgentAudioGraph.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppModelEnvironment;
class BackendClientSet;
class ChatToolMissionRecorder;
class CompanionSceneModel;
class MacAgentToolCatalog;
class MenuRoutingModel;

// Realtime voice: the provider of start descriptors on the voice adapter's client, the broker
// that keeps one minted and, while the voice agent is on, what keeps it warm and the
// conversation itself.
class VoiceParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
        const BackendClientSet& backendClients;
        AccessModel& access;
        CompanionSceneModel& companionScene;
        MenuRoutingModel& menu;
        // The client tools a conversation's agent may call, and what counts their successes;
        // either may be null.
        MacAgentToolCatalog* toolCatalog;
        ChatToolMissionRecorder* missionRecorder;
    };

    explicit VoiceParts(const Needs& needs);
    ~VoiceParts();

    VoiceParts(const VoiceParts&) = delete;
    VoiceParts& operator=(const VoiceParts&) = delete;

    std::shared_ptr<SupabaseRealtimeVoiceAuthProvider> authProvider;
    std::unique_ptr<RealtimeVoiceDescriptorBroker> descriptorBroker;
    // None while the voice agent is off: nothing is minted for a conversation nobody can start.
    std::unique_ptr<RealtimeVoicePrewarm> prewarm;
    // A conversation's microphone and voice on the program's audio devices; none without them.
    std::unique_ptr<ElevenLabsAgentAudioGraph> audio;
    // The conversation the voice chord starts and ends; none while the agent is off or there is
    // no audio.
    std::unique_ptr<RealtimeVoiceConversation> conversation;
};

} // namespace plumora
