#include "PlumoraApp/Voice/VoiceParts.h"

#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

VoiceParts::VoiceParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    authProvider = std::make_shared<SupabaseRealtimeVoiceAuthProvider>(
        needs.backendClients.client(BackendAdapter::realtimeVoice), env.diagnostics);
    descriptorBroker = std::make_unique<RealtimeVoiceDescriptorBroker>(authProvider, env.clock, env.random);
    if (env.configuration.featureFlags.voiceAgent == PlumoraFeatureAvailability::enabled)
        prewarm = std::make_unique<RealtimeVoicePrewarm>(*descriptorBroker, needs.access,
                                                         needs.companionScene, needs.menu);
}

VoiceParts::~VoiceParts() = default;

} // namespace plumora
