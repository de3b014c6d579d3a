#include "PlumoraApp/Voice/VoiceParts.h"

#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraCore/Stage/BubbleSizingPolicy.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

namespace {

constexpr double maximumBubbleWidth = 236;

// Fewer than three lines in the desktop bubble, laid out as the stage draws it.
RealtimeVoiceReplyText::BubbleFit desktopBubbleFit()
{
    // Made at the first reply: the font needs the running application.
    struct Layout
    {
        std::shared_ptr<const BubbleTextLayoutMeasurer> measurer;
        std::optional<BubbleSizingPolicy> policy;
    };
    auto layout = std::make_shared<Layout>();
    return [layout](const QString& text) {
        const BubbleSizingConstants constants = BubbleSizingConstants::desktop();
        if (!layout->measurer) {
            layout->measurer = BubbleTextLayoutMeasurer::desktopBubble();
            layout->policy.emplace(constants, BubbleTextLayoutMeasurer::shared(layout->measurer));
        }
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return true;
        const double width = layout->policy->idealBubbleWidth(trimmed, maximumBubbleWidth);
        const double contentWidth =
            std::max(width - constants.horizontalAllowance, constants.smallestContentWidth);
        return layout->measurer->measure(trimmed, contentWidth).lineCount < 3;
    };
}

} // namespace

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
    turns =
        std::make_unique<RealtimeVoiceTurns>(RealtimeVoiceTurns::Needs{.clock = env.clock,
                                                                       .userState = needs.userState,
                                                                       .companionScene = needs.companionScene,
                                                                       .chat = needs.desktopChat,
                                                                       .turn = needs.chatTurn,
                                                                       .session = needs.chatSession,
                                                                       .naming = needs.naming,
                                                                       .questContent = needs.questContent,
                                                                       .diagnostics = env.diagnostics});
    if (!env.platform.audioCapture || !env.platform.audio)
        return;
    audio = std::make_unique<ElevenLabsAgentAudioGraph>(*env.platform.audioCapture, *env.platform.audio,
                                                        env.clock, env.diagnostics);
    controller = std::make_unique<RealtimeVoiceController>(
        RealtimeVoiceController::Needs{.broker = *descriptorBroker,
                                       .provider = authProvider,
                                       .prewarm = *prewarm,
                                       .access = needs.access,
                                       .companionScene = needs.companionScene,
                                       .status = needs.status,
                                       .chat = needs.desktopChat,
                                       .playback = needs.playback,
                                       .resolution = needs.animationResolution,
                                       .beats = needs.conversationBeats,
                                       .speechState = needs.speechState,
                                       .turns = *turns,
                                       .userState = needs.userState,
                                       .features = env.configuration.featureFlags,
                                       .progression = needs.progression,
                                       .chatSession = needs.chatSession,
                                       .shortTermMemory = needs.shortTermMemory,
                                       .bubbleFits = desktopBubbleFit(),
                                       .session = {.audio = *audio,
                                                   .clock = env.clock,
                                                   .diagnostics = env.diagnostics,
                                                   .toolCatalog = needs.toolCatalog,
                                                   .missionRecorder = needs.missionRecorder}});
    m_chatTurn = &needs.chatTurn;
    m_chatTurn->setRealtimeVoice(controller.get());
}

VoiceParts::~VoiceParts()
{
    // The chat turn outlives these parts.
    if (m_chatTurn)
        m_chatTurn->setRealtimeVoice(nullptr);
}

} // namespace plumora
