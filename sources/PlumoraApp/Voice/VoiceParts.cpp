#include "PlumoraApp/Voice/VoiceParts.h"

#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

VoiceParts::VoiceParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    authProvider = std::make_shared<SupabaseRealtimeVoiceAuthProvider>(
        needs.backendClients.client(BackendAdapter::realtimeVoice), env.diagnostics);
    descriptorBroker = std::make_unique<RealtimeVoiceDescriptorBroker>(authProvider, env.clock, env.random);
    if (env.configuration.featureFlags.voiceAgent != PlumoraFeatureAvailability::enabled)
        return;
    prewarm = std::make_unique<RealtimeVoicePrewarm>(*descriptorBroker, needs.access, needs.companionScene,
                                                     needs.menu);
    if (!env.platform.audioCapture || !env.platform.audio)
        return;
    audio = std::make_unique<ElevenLabsAgentAudioGraph>(*env.platform.audioCapture, *env.platform.audio,
                                                        env.clock, env.diagnostics);
    conversation = std::make_unique<RealtimeVoiceConversation>(
        RealtimeVoiceConversation::Needs{.broker = *descriptorBroker,
                                         .provider = authProvider,
                                         .prewarm = *prewarm,
                                         .access = needs.access,
                                         .companionScene = needs.companionScene,
                                         .session = {.audio = *audio,
                                                     .clock = env.clock,
                                                     .diagnostics = env.diagnostics,
                                                     .toolCatalog = needs.toolCatalog,
                                                     .missionRecorder = needs.missionRecorder}});
}

VoiceParts::~VoiceParts() = default;

} // namespace plumora
