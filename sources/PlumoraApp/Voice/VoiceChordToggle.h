#pragma once

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <vector>

namespace plumora {

class Clock;
class CompanionSceneModel;
class RealtimeVoiceController;
class SpeechCaptureSession;
class VoicePushToTalk;
class VoiceSessionSurface;

// The voice chord: a conversation with the companion's voice when it has one (ended when one is
// on), else hands-free listening in the desktop chat shown as a voice session, toggled the same
// way. Main thread.
class VoiceChordToggle : public QObject
{
    Q_OBJECT

public:
    struct Needs
    {
        Clock& clock;
        CompanionSceneModel& companionScene;
        // None while the voice agent is off.
        RealtimeVoiceController* realtime = nullptr;
        VoiceSessionSurface& surface;
        SpeechCaptureSession& speechCapture;
        VoicePushToTalk& pushToTalk;
        std::vector<QString> partnerPackIDs;
    };

    explicit VoiceChordToggle(Needs needs, QObject* parent = nullptr);

    // Returns at once; the toggle runs as a task.
    void toggle();
    QCoro::Task<> toggleVoice();

private:
    QCoro::Task<> togglePushToTalk();

    Needs m_needs;
};

} // namespace plumora
