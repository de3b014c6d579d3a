#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionConversationComposite;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopLocomotionController;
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

// Flies the figure along a timed arc: turns toward the target, holds the figure where it stands,
// plays the take-off (in place first when grounded), steps progress and lift every 16 ms of the
// clock while the airborne clip plays (the apex at 40 % of the flight time), lands with the
// landing clip and settles on the target. Between steps it asks the motion rules whether the
// flight may go on (airborne allowed, not during a conversation); when they refuse it resets the
// motion state and answers false. The answer at the end is the rules' verdict on the landed
// figure. Main thread.
class DesktopArcTraversal : public QObject
{
    Q_OBJECT

public:
    static constexpr double frameSeconds = 0.016;
    static constexpr double shortestFlightSeconds = 0.24;
    // The share of the flight time spent rising to the apex.
    static constexpr double apexFraction = 0.4;

    // All outlive the flight.
    struct Parts
    {
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        // The conversation composite each new clip refreshes.
        CompanionConversationComposite& conversationComposite;
        // The walk part's rules, asked between the flight's steps.
        SnapPerchMotion& motion;
        // The walk part: the turn toward the target and the hold before take-off; without it,
        // the figure faces the target at once.
        DesktopLocomotionController* locomotion = nullptr;
        // The airborne clip when the caller names none; without it, a random idle.
        const CompanionAnimationResolution* resolution = nullptr;
    };

    explicit DesktopArcTraversal(Parts parts, QObject* parent = nullptr);
    ~DesktopArcTraversal() override;

    // The motion rules asked between the steps.
    const SnapPerchMotion& motion() const { return m_motion; }

    // Where the flight is at `fraction` (0...1) of its time: the travelled share of the way and
    // the height of the arc above the straight line, for a peak of one point.
    static double travelFraction(double fraction);
    static double arcHeightFraction(double fraction);

    // Whether the figure landed at the target.
    QCoro::Task<bool> performDesktopArcTraversal(TaskContext context, DesktopArcTraversalRequest request);

private:
    bool mayContinue(const TaskContext& context, std::uint64_t sequenceID, bool allowAirborne) const;
    bool refuse();
    double clipSeconds(const std::optional<QString>& name, double fallback, double lowest,
                       double highest) const;
    std::optional<QString> fallbackAirborneAnimation() const;
    void play(const std::optional<QString>& name, bool loops);
    // The flight itself; false when the rules refused a frame (the state is reset then).
    QCoro::Task<bool> animateDesktopArcMotion(TaskContext& context, std::uint64_t sequenceID,
                                              double startProgress, double endProgress, double startLift,
                                              double endLift, double peakAdditionalLift, double duration);

    DesktopStageModel& m_stage;
    CompanionSceneModel& m_scene;
    CompanionPlaybackModel& m_playback;
    CompanionConversationComposite& m_conversationComposite;
    SnapPerchMotion& m_motion;
    DesktopLocomotionController* m_locomotion;
    const CompanionAnimationResolution* m_resolution;
};

} // namespace plumora
