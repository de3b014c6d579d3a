#pragma once

#include "PlumoraApp/Voice/RealtimeVoiceConversation.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionMouthTimeline.h"
#include "PlumoraCompanionKit/Models/CompanionTimedTextAlignment.h"

#include <QDateTime>
#include <QObject>

namespace plumora {

class Clock;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechStateModel;

// Moves the companion's mouth with the agent's words: every audio chunk's timed characters
// become mouth cues, each applied when its moment comes while the conversation is on. A cue
// that shows what the last one showed changes nothing. Main thread.
class RealtimeVoiceMouth : public QObject
{
    Q_OBJECT

public:
    struct Needs
    {
        Clock& clock;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const CompanionAnimationResolution& resolution;
        CompanionConversationBeats& beats;
        CompanionSpeechStateModel& speechState;
        // Whether it is on, and whether the companion's pack moves a mouth with the words.
        const RealtimeVoiceConversation& conversation;
    };

    explicit RealtimeVoiceMouth(Needs needs, QObject* parent = nullptr);

    void schedule(const CompanionTimedTextAlignment& alignment, const QDateTime& startsAt);
    // The conversation is over: the mouth closes.
    void clear();

    const QString& mouthAnimationName() const { return m_mouthAnimationName; }
    void resetMouthAnimationName() { m_mouthAnimationName.clear(); }

private:
    QCoro::Task<> walk(TaskContext context, std::vector<CompanionMouthCue> cues, QDateTime startsAt);
    void apply(const QString& name);

    Needs m_needs;
    // The mouth the conversation last showed outside a conversation beat.
    QString m_mouthAnimationName;
};

} // namespace plumora
