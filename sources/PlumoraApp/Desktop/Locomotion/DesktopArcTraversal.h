#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopStageModel;
class SnapPerchMotion;

// One flight of the figure along an arc to a place and height on the stage.
struct DesktopArcTraversalRequest
{
    std::uint64_t sequenceID = 0;
    double targetProgress = 0;
    double targetLift = 0;
    // How far above the straight line the figure rises at mid-flight.
    double peakAdditionalLift = 0;
    double duration = 0;
    std::optional<QString> takeoffAnimation;
    std::optional<QString> airborneAnimation;
    std::optional<QString> landingAnimation;
    QString emote;
    // The flight starts from standing, with its take-off clip.
    bool groundedTakeoff = false;
};

// Flies the figure along a timed arc: faces the target, plays the take-off (from standing),
// steps progress and lift every 16 ms of the clock while the airborne clip plays, and lands with
// the landing clip. Between steps it asks the motion rules whether the flight may go on (airborne
// allowed, not during a conversation); when they refuse it resets the motion state and answers
// false. Main thread.
class DesktopArcTraversal : public QObject
{
    Q_OBJECT

public:
    static constexpr double frameSeconds = 0.016;

    DesktopArcTraversal(DesktopStageModel& stage, CompanionSceneModel& scene,
                        CompanionPlaybackModel& playback, QObject* parent = nullptr);
    ~DesktopArcTraversal() override;

    // The walk part's rules; unset, the flight only checks its sequence and its task.
    void setMotion(SnapPerchMotion* motion) { m_motion = motion; }

    // Whether the figure landed at the target.
    QCoro::Task<bool> performDesktopArcTraversal(TaskContext context, DesktopArcTraversalRequest request);

private:
    bool mayContinue(const TaskContext& context, std::uint64_t sequenceID) const;
    bool refuse();
    double clipSeconds(const std::optional<QString>& name, double fallback, double lowest,
                       double highest) const;

    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    CompanionPlaybackModel& m_playback;
    SnapPerchMotion* m_motion = nullptr;
};

} // namespace plumora
