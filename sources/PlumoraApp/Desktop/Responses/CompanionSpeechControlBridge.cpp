#include "PlumoraApp/Desktop/Responses/CompanionSpeechControlBridge.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"

namespace plumora {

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

} // namespace plumora
