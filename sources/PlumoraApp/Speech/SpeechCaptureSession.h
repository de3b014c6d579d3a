#pragma once

#include "PlumoraApp/Chat/DesktopChatComposerPorts.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/Speech/SpeechCaptureControl.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/SpeechCaptureFocusSurface.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace plumora {

class AppStatusModel;
class ProgressionModel;
class CompanionConversationBeats;
class CompanionSpeechRecognitionControlling;
class DesktopChatModel;

// Push-to-talk speech input as the desktop and menu chats use it, from the moment a capture
// starts (elsewhere) to its end here: the recognised text goes into the desktop chat draft, the
// companion is credited for the voice session and the microphone goes back to wake-word
// listening. Also switches hands-free listening off. The desktop's speech input is built above the
// session and hears its ends through signals. Generations make a listening start still in flight
// harmless after a stop. Main thread.
class SpeechCaptureSession : public QObject,
                             public SpeechCaptureControl,
                             public DesktopChatComposerListening,
                             public DesktopChatSpeechCapture
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The microphone is listening for the chat.
    Q_PROPERTY(bool desktopIsListening READ desktopIsListening NOTIFY desktopIsListeningChanged)
    // The microphone's level, 0 to 1, while listening.
    Q_PROPERTY(
        double desktopSpeechInputLevel READ desktopSpeechInputLevel NOTIFY desktopSpeechInputLevelChanged)
    // Hands-free listening is on.
    Q_PROPERTY(bool desktopContinuousListening READ desktopContinuousListening NOTIFY
                   desktopContinuousListeningChanged)

public:
    struct Parts
    {
        Clock& clock;
        DesktopChatModel& chat;
        AppStatusModel& status;
        // A finished capture is a voice session: care, XP and the day's voice missions.
        ProgressionModel& progression;
        // Null without a recognizer: a stop then hands back no text.
        CompanionSpeechRecognitionControlling* recognizer = nullptr;
        // Null without the figure's conversation beats.
        CompanionConversationBeats* conversation = nullptr;
    };
    // Every part outlives the session.
    explicit SpeechCaptureSession(const Parts& parts, QObject* parent = nullptr);
    ~SpeechCaptureSession() override;

    bool desktopIsListening() const override { return m_listening; }
    double desktopSpeechInputLevel() const override { return m_inputLevel; }
    void setDesktopSpeechInputLevel(double level);
    bool desktopContinuousListening() const override { return m_continuousListening; }
    void setDesktopContinuousListening(bool on);

    // A capture started from `surface` now: listening, with its start time and surface kept.
    void noteSpeechCaptureStarted(SpeechCaptureFocusSurface surface);
    // The recognizer ended its session by itself: no longer listening, the level at rest.
    void noteSpeechCaptureEnded();
    // A listening start takes the next generation; every earlier start and capture goes stale.
    GenerationCounter::Value beginSpeechListeningRequest() { return m_listeningGeneration.advance(); }
    const std::optional<QDateTime>& activeSpeechCaptureStartedAt() const { return m_startedAt; }
    const std::optional<SpeechCaptureFocusSurface>& activeSpeechCaptureFocusSurface() const override
    {
        return m_focusSurface;
    }
    // The surface of a capture paused while the program was in the background.
    const std::optional<SpeechCaptureFocusSurface>& suspendedSpeechCaptureFocusSurface() const
    {
        return m_suspendedSurface;
    }
    void setSuspendedSpeechCaptureFocusSurface(std::optional<SpeechCaptureFocusSurface> surface)
    {
        m_suspendedSurface = surface;
    }
    // A listening start takes the value and goes on only while it is still current.
    GenerationCounter::Value speechListeningRequestGeneration() const
    {
        return m_listeningGeneration.current();
    }
    bool isCurrentListeningRequest(GenerationCounter::Value generation) const
    {
        return m_listeningGeneration.isCurrent(generation);
    }
    // The pending automatic send of hands-free listening; both operations below cancel it.
    SerialTask& continuousSpeechAutoSubmitTask() { return m_autoSubmit; }

    // Ends the capture and hands back what was recognised (none when nothing was). With
    // `requestFocusOnStop` the chat field that started it takes the keyboard again; with
    // `announceCapture` a recognised note is confirmed in the status line and the bubble.
    QCoro::Task<std::optional<QString>> stopSpeechCapture(bool requestFocusOnStop,
                                                          bool announceCapture) override;
    // Switches hands-free listening off; a running capture goes on until it is stopped.
    void disableContinuousSpeechListening() override;
    // The composer collapsed: the chat field that started the capture takes the keyboard again
    // and a recognised note is announced; it is already in the draft.
    QCoro::Task<> stopCaptureIntoChatField() override;
    // The chat field of `surface` takes keyboard focus (every call, even twice in a row).
    void requestChatFocus(SpeechCaptureFocusSurface surface);
    void creditVoiceSession(const QDateTime& startedAt);

Q_SIGNALS:
    void desktopIsListeningChanged();
    void desktopSpeechInputLevelChanged();
    void desktopContinuousListeningChanged();
    // An announced capture was heard: the presence bubble beside the companion says `message`.
    void presenceMessageDue(const QString& message);
    // Hands-free listening went off: the interaction's capture for a voice session ends.
    void voiceSessionCaptureEnded();

private:
    void setListening(bool listening);

    Parts m_parts;
    bool m_listening = false;
    double m_inputLevel = 0;
    bool m_continuousListening = false;
    std::optional<QDateTime> m_startedAt;
    std::optional<SpeechCaptureFocusSurface> m_focusSurface;
    std::optional<SpeechCaptureFocusSurface> m_suspendedSurface;
    GenerationCounter m_listeningGeneration;
    // Last: destroyed first.
    SerialTask m_autoSubmit;
};

} // namespace plumora
