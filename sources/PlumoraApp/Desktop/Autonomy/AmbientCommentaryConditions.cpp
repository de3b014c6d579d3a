#include "PlumoraApp/Desktop/Autonomy/AmbientCommentaryConditions.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognizer.h"

namespace plumora {

double AmbientCommentaryConditions::companionVoiceFrequency() const
{
    return m_parts.settings.companionVoiceFrequency();
}

bool AmbientCommentaryConditions::proactiveCheckinsEnabled() const
{
    return m_parts.settings.featureFlags().proactiveCheckins == PlumoraFeatureAvailability::enabled;
}

namespace {

QStringList titlesOf(const std::optional<ContextSnapshot>& context)
{
    QStringList titles;
    if (!context)
        return titles;
    if (context->frontmostWindowTitle)
        titles.append(*context->frontmostWindowTitle);
    for (const BrowserTabSnapshot& tab : context->browserTabs)
        titles.append(tab.title);
    return titles;
}

} // namespace

CompanionAutonomyBehaviorPolicy::AmbientSpeechFacts AmbientCommentaryConditions::ambientSpeechFacts() const
{
    const auto voice = m_parts.speech.selectedPackVoiceProfile();
    const CompanionRuntimeState& state = m_parts.scene.state();
    return {.hostedVoiceProfile = voice && voice->provider == QLatin1String("elevenlabs"),
            .voiceOutputVolume = m_parts.settings.voiceOutputVolume(),
            .voiceResponsesEnabled = m_parts.settings.voiceResponsesEnabled(),
            .activePlacement = state.activePlacement,
            .placementTransitionRunning = m_parts.placement.placementTransition().has_value(),
            .playbackAllowsDesktopThoughtSpeech =
                m_parts.autonomy.ambientDesktopThoughtSpeechAllowedForCurrentPlayback(),
            .reminderQueued = state.queuedReminder.has_value(),
            .conversationPending = m_parts.chat.desktopConversationPending(),
            .speechInputListening = m_parts.recognizer && m_parts.recognizer->isListening(),
            .speechSurfaceActive = m_parts.speech.activeSpeechSurface().has_value(),
            .speechAudioPlaying = m_parts.player && m_parts.player->isAudioPlaying(),
            .contextTitles = titlesOf(state.lastContext)};
}

} // namespace plumora
