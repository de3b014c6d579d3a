#include "PlumoraApp/Desktop/Responses/CompanionSpeechControlBridge.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"

namespace plumora {

bool CompanionSpeechControlBridge::ambientSpeechPlaying() const
{
    const auto surface = m_parts.speech.activeSpeechSurface();
    return surface == CompanionSpeechSurface::desktopThought ||
           surface == CompanionSpeechSurface::notchPresence;
}

bool CompanionSpeechControlBridge::notchSpeechPlaying() const
{
    return m_parts.speech.activeSpeechSurface() == CompanionSpeechSurface::notchPresence ||
           m_parts.speech.notchIsSpeaking();
}

void CompanionSpeechControlBridge::stopCompanionSpeechPlayback(bool restoreVisualState)
{
    m_parts.speech.stopCompanionSpeechPlayback(restoreVisualState);
}

void CompanionSpeechControlBridge::invalidateNotchSpeech()
{
    m_parts.chat.invalidateNotchSpeech();
}

} // namespace plumora
