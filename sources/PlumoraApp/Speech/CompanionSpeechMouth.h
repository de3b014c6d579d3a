#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionMouthTimeline.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace plumora {

class Clock;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionSpeechStateModel;

// The moving mouth of a line: steps through the mouth timeline's cues in time with the speech
// (the player's position, else the line's silent clock) while the line holds the speech slot,
// laying each mouth clip over the talking body; and takes the mouth track off the figure once
// speech ends. Its task is the speech state's mouth task and runs on this part. Main thread.
class CompanionSpeechMouth : public QObject
{
    Q_OBJECT

public:
    struct Parts
    {
        Clock& clock;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        // The conversation beats, which lend the body the mouth shows over.
        CompanionAnimationParts& animation;
        // The speech slot, the silent clock and the mouth task.
        CompanionSpeechStateModel& state;
        // None: every line follows its silent clock.
        CompanionSpeechPlaybackController* player = nullptr;
    };

    explicit CompanionSpeechMouth(Parts parts, QObject* parent = nullptr);

    // Replaces the mouth task with one that steps through `timeline` for the line `playbackID`
    // over `basePlayback`; with `tracksLiveBase` the body follows the activity running under it.
    void start(const std::optional<CompanionMouthTimeline>& timeline, QUuid playbackID,
               const CompanionAnimationPlayback& basePlayback, bool tracksLiveBase);
    // Takes the mouth track off the figure, keeping its base clip and other tracks.
    void clearTrack();

private:
    QCoro::Task<> run(TaskContext context, std::vector<CompanionMouthCue> cues, QUuid playbackID,
                      bool tracksLiveBase);
    // True once the speech reaches `seconds`; false when it stopped, was replaced or cancelled.
    QCoro::Task<bool> waitForPosition(TaskContext context, double seconds, QUuid playbackID);
    void applyCue(const QString& mouthAnimationName, bool tracksLiveBase);
    bool ownsSlot(const QUuid& playbackID) const;

    Parts m_parts;
};

} // namespace plumora
