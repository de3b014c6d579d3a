#pragma once

#include "PlumoraApp/Voice/RealtimeVoicePrewarm.h"
#include "PlumoraServices/Voice/RealtimeVoiceDescriptorBroker.h"
#include "PlumoraServices/Voice/SupabaseRealtimeVoiceAuthProvider.h"

#include <memory>

namespace plumora {

class AccessModel;
struct AppModelEnvironment;
class BackendClientSet;
class CompanionSceneModel;
class MenuRoutingModel;

// Realtime voice: the provider of start descriptors on the voice adapter's client, the broker
// that keeps one minted and, while the voice agent is on, what keeps it warm.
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
    };

    explicit VoiceParts(const Needs& needs);
    ~VoiceParts();

    VoiceParts(const VoiceParts&) = delete;
    VoiceParts& operator=(const VoiceParts&) = delete;

    std::shared_ptr<SupabaseRealtimeVoiceAuthProvider> authProvider;
    std::unique_ptr<RealtimeVoiceDescriptorBroker> descriptorBroker;
    // None while the voice agent is off: nothing is minted for a conversation nobody can start.
    std::unique_ptr<RealtimeVoicePrewarm> prewarm;
};

} // namespace plumora
