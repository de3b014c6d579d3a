#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>

namespace plumora {

class DesktopChatModel;
class DesktopChatTurnController;
class RealtimeVoiceController;
class SpeechCaptureSession;
class WakeWordListening;

// Whichever voice conversation runs, the realtime one with the agent or hands-free listening in
// the desktop chat, as one "voice session" views can ask about and end. No state of its own.
// Main thread.
class VoiceSessionSurface : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool speechCaptureVoiceSessionActive READ speechCaptureVoiceSessionActive NOTIFY changed)
    Q_PROPERTY(bool connected READ voiceSessionSurfaceConnected NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)

public:
    struct Needs
    {
        Clock& clock;
        // None while the voice agent is off.
        RealtimeVoiceController* realtime = nullptr;
        SpeechCaptureSession& speechCapture;
        DesktopChatTurnController& turn;
        DesktopChatModel& chat;
        WakeWordListening& wakeWord;
    };

    explicit VoiceSessionSurface(const Needs& needs, QObject* parent = nullptr);

    // Hands-free listening runs a voice session that is connecting or live.
    bool speechCaptureVoiceSessionActive() const;
    // The realtime session is connected, or else the hands-free session is live.
    bool voiceSessionSurfaceConnected() const;
    bool active() const;

    // Ends the realtime session when one runs (and nothing else); otherwise the hands-free one:
    // listening off, the capture stopped and its text dropped, the draft cleared, the wake word
    // back. Nothing when neither runs.
    QCoro::Task<> endVoiceSessionSurface();
    Q_INVOKABLE void end();

Q_SIGNALS:
    void changed();

private:
    bool realtimeActive() const;

    Needs m_needs;
};

} // namespace plumora
