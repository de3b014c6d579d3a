#include "PlumoraApp/Voice/VoiceSessionSurface.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/WakeWordListening.h"

namespace plumora {

VoiceSessionSurface::VoiceSessionSurface(const Needs& needs, QObject* parent)
    : QObject(parent), m_needs(needs)
{
    if (m_needs.realtime) {
        connect(m_needs.realtime, &RealtimeVoiceController::activeChanged, this,
                &VoiceSessionSurface::changed);
        connect(m_needs.realtime, &RealtimeVoiceController::connectedChanged, this,
                &VoiceSessionSurface::changed);
    }
    connect(&m_needs.speechCapture, &SpeechCaptureSession::desktopContinuousListeningChanged, this,
            &VoiceSessionSurface::changed);
    connect(&m_needs.turn, &DesktopChatTurnController::voiceSessionCaptureChanged, this,
            &VoiceSessionSurface::changed);
}

bool VoiceSessionSurface::realtimeActive() const
{
    return m_needs.realtime && m_needs.realtime->isActive();
}

bool VoiceSessionSurface::speechCaptureVoiceSessionActive() const
{
    return m_needs.speechCapture.desktopContinuousListening() &&
           m_needs.turn.voiceSessionCapture() != VoiceSessionCapture::off;
}

bool VoiceSessionSurface::voiceSessionSurfaceConnected() const
{
    if (realtimeActive())
        return m_needs.realtime->isConnected();
    return m_needs.turn.voiceSessionCapture() == VoiceSessionCapture::live;
}

bool VoiceSessionSurface::active() const
{
    return realtimeActive() || speechCaptureVoiceSessionActive();
}

QCoro::Task<> VoiceSessionSurface::endVoiceSessionSurface()
{
    if (realtimeActive()) {
        m_needs.realtime->end();
        co_return;
    }
    if (!speechCaptureVoiceSessionActive())
        co_return;
    m_needs.speechCapture.disableContinuousSpeechListening();
    if (m_needs.speechCapture.desktopIsListening()) {
        // What was said so far is dropped with the session.
        auto stopping = m_needs.speechCapture.stopSpeechCapture(false, false);
        co_await stopping;
    }
    m_needs.chat.setDesktopChatDraft(QString());
    m_needs.wakeWord.resyncWakeWordListening();
}

void VoiceSessionSurface::end()
{
    startTask(m_needs.clock, this, QStringLiteral("voice session end"), [this](TaskContext) -> QCoro::Task<> {
        auto ending = endVoiceSessionSurface();
        co_await ending;
    });
}

} // namespace plumora
