#include "PlumoraApp/Desktop/Placement/CompanionSpeechBridge.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"

namespace plumora {

bool CompanionSpeechSurroundingsBridge::shouldRenderActiveNookSurface() const
{
    return false;
}

bool CompanionSpeechSurroundingsBridge::placementTransitionActive() const
{
    return m_placement.placementTransition().has_value();
}

std::uint64_t CompanionSpeechSurroundingsBridge::desktopThoughtSpeechGeneration() const
{
    return m_responses.desktopThoughtSpeechGeneration();
}

void CompanionSpeechSurroundingsBridge::invalidateDesktopThoughtSpeech()
{
    m_responses.invalidateDesktopThoughtSpeech();
}

bool CompanionSpeechControlBridge::ambientSpeechPlaying() const
{
    const auto surface = m_speech.activeSpeechSurface();
    return surface == CompanionSpeechSurface::desktopThought ||
           surface == CompanionSpeechSurface::notchPresence;
}

bool CompanionSpeechControlBridge::notchSpeechPlaying() const
{
    return m_speech.activeSpeechSurface() == CompanionSpeechSurface::notchPresence ||
           m_speech.notchIsSpeaking();
}

void CompanionSpeechControlBridge::stopCompanionSpeechPlayback(bool restoreVisualState)
{
    m_speech.stopCompanionSpeechPlayback(restoreVisualState);
}

void CompanionSpeechControlBridge::invalidateNotchSpeech()
{
    m_chat.invalidateNotchSpeech();
}

bool CompanionVoiceOutputGateBridge::companionFeaturesUnlocked() const
{
    return m_access.companionFeaturesUnlocked();
}

void CompanionVoiceOutputGateBridge::presentRegistrationGate(const QString& message)
{
    if (RegistrationGate* gate = m_stage.neighbours().registrationGate)
        gate->presentRegistrationGate(message, true, false);
}

} // namespace plumora
