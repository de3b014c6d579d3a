#include "PlumoraApp/Speech/SpeechCaptureSession.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechRecognitionControlling.h"
#include "PlumoraAppSupport/Clock.h"

#include <cmath>

namespace plumora {

SpeechCaptureSession::SpeechCaptureSession(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_autoSubmit(parts.clock, this, QStringLiteral("continuous speech auto-submit"))
{
}

SpeechCaptureSession::~SpeechCaptureSession() = default;

void SpeechCaptureSession::setListening(bool listening)
{
    if (listening == m_listening)
        return;
    m_listening = listening;
    Q_EMIT desktopIsListeningChanged();
}

void SpeechCaptureSession::setDesktopSpeechInputLevel(double level)
{
    if (level == m_inputLevel)
        return;
    m_inputLevel = level;
    Q_EMIT desktopSpeechInputLevelChanged();
}

void SpeechCaptureSession::setDesktopContinuousListening(bool on)
{
    if (on == m_continuousListening)
        return;
    m_continuousListening = on;
    Q_EMIT desktopContinuousListeningChanged();
}

void SpeechCaptureSession::noteSpeechCaptureStarted(SpeechCaptureFocusSurface surface)
{
    m_startedAt = m_parts.clock.now();
    m_focusSurface = surface;
    setListening(true);
}

void SpeechCaptureSession::noteSpeechCaptureEnded()
{
    setListening(false);
    setDesktopSpeechInputLevel(0);
}

QCoro::Task<std::optional<QString>> SpeechCaptureSession::stopSpeechCapture(bool requestFocusOnStop,
                                                                            bool announceCapture)
{
    m_listeningGeneration.advance();
    m_autoSubmit.cancel();

    std::optional<QString> transcript;
    if (m_parts.recognizer)
        transcript = co_await m_parts.recognizer->stopListening();

    const std::optional<SpeechCaptureFocusSurface> surface = m_focusSurface;
    const std::optional<QDateTime> sessionStart = m_startedAt;
    m_focusSurface.reset();
    m_startedAt.reset();
    setListening(false);
    setDesktopSpeechInputLevel(0);
    if (m_parts.conversation)
        m_parts.conversation->stopConversationOverlayBeat(CompanionConversationState::listening);
    if (requestFocusOnStop && surface)
        requestChatFocus(*surface);
    if (sessionStart)
        creditVoiceSession(*sessionStart);

    // A draft of spaces is still what was heard; only no text leaves the draft alone.
    if (transcript && !transcript->isEmpty()) {
        m_parts.chat.setDesktopChatDraft(*transcript);
        if (announceCapture) {
            m_parts.status.setStatusMessage(QStringLiteral("Captured your voice note"));
            Q_EMIT presenceMessageDue(QStringLiteral("I caught that."));
        }
    }
    co_return transcript;
}

void SpeechCaptureSession::creditVoiceSession(const QDateTime& startedAt)
{
    // Whole seconds, halves away from zero; a capture shorter than half a second is no session.
    const qint64 seconds = std::llround(double(startedAt.msecsTo(m_parts.clock.now())) / 1000.0);
    if (seconds <= 0)
        return;
    m_parts.progression.applyCareActionToActiveCompanion(PlumoraCareAction::voiceConversationSession);
    m_parts.progression.recordMissionEvent(PlumoraMissionEvent::voiceConversation(seconds));
}

QCoro::Task<> SpeechCaptureSession::stopCaptureIntoChatField()
{
    co_await stopSpeechCapture(true, true);
}

void SpeechCaptureSession::disableContinuousSpeechListening()
{
    setDesktopContinuousListening(false);
    Q_EMIT voiceSessionCaptureEnded();
    setDesktopSpeechInputLevel(0);
    m_suspendedSurface.reset();
    m_autoSubmit.cancel();
    m_listeningGeneration.advance();
    m_parts.chat.setDesktopChatComposerVoiceOrigin(false);
}

void SpeechCaptureSession::requestChatFocus(SpeechCaptureFocusSurface surface)
{
    switch (surface) {
    case SpeechCaptureFocusSurface::overlay:
        m_parts.chat.requestDesktopChatFocus();
        return;
    case SpeechCaptureFocusSurface::menu:
        m_parts.chat.requestMenuChatFocus();
        return;
    }
}

} // namespace plumora
