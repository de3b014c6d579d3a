#include "PlumoraApp/Voice/VoiceChordToggle.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraApp/Voice/VoicePushToTalk.h"
#include "PlumoraApp/Voice/VoiceSessionSurface.h"
#include "PlumoraAppSupport/Task.h"

namespace plumora {

VoiceChordToggle::VoiceChordToggle(Needs needs, QObject* parent) : QObject(parent), m_needs(std::move(needs))
{
}

void VoiceChordToggle::toggle()
{
    startTask(m_needs.clock, this, QStringLiteral("voice chord"), [this](TaskContext) -> QCoro::Task<> {
        QCoro::Task<> toggling = toggleVoice();
        co_await std::move(toggling);
    });
}

QCoro::Task<> VoiceChordToggle::toggleVoice()
{
    RealtimeVoiceController* realtime = m_needs.realtime;
    if (realtime && realtime->isActive()) {
        realtime->end();
        co_return;
    }
    if (!RealtimeVoiceController::packSupportsRealtimeVoice(m_needs.companionScene.selectedPack(),
                                                            m_needs.partnerPackIDs)) {
        QCoro::Task<> toggling = togglePushToTalk();
        co_await std::move(toggling);
        co_return;
    }
    // With the voice agent off, a companion with a voice has nothing to start.
    if (realtime)
        realtime->toggle();
}

QCoro::Task<> VoiceChordToggle::togglePushToTalk()
{
    if (m_needs.surface.speechCaptureVoiceSessionActive()) {
        QCoro::Task<> ending = m_needs.surface.endVoiceSessionSurface();
        co_await std::move(ending);
        co_return;
    }
    SpeechCaptureSession& capture = m_needs.speechCapture;
    if (capture.desktopContinuousListening()) {
        capture.disableContinuousSpeechListening();
        if (capture.desktopIsListening()) {
            QCoro::Task<std::optional<QString>> stopping = capture.stopSpeechCapture(true, true);
            co_await std::move(stopping);
        }
    }
    QCoro::Task<> toggling = m_needs.pushToTalk.toggleVoiceSessionSpeechInput();
    co_await std::move(toggling);
}

} // namespace plumora
