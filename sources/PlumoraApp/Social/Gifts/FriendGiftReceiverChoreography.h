#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"
#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

class AccessibilitySettings;
class Clock;
class CompanionSceneModel;
class DesktopCompanionStageState;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class FriendChoreographyFigure;
class DesktopStageModel;
class DesktopTravelPlanner;
class PlacementModel;

// The user's companion getting ready for a friend's courier: it gets up from a resting pose, runs
// part of the way toward the edge the courier will come from, turns to face it, and autonomy is
// held off meanwhile. Nothing
// moves while the companion is in the notch, moving between placements, dragged, in the air or
// without a laid-out stage; with reduce motion it only turns. Main thread.
class FriendGiftReceiverChoreography
{
public:
    struct Parts
    {
        Clock& clock;
        DesktopStageModel& stage;
        const DesktopCompanionStageState& stageState;
        DesktopLocomotionController& locomotion;
        const DesktopTravelPlanner& planner;
        const CompanionSceneModel& companionScene;
        const PlacementModel& placement;
        const AccessibilitySettings* accessibility = nullptr;
        // Ends a window perch when the receiver settles; none leaves a perch alone.
        DesktopSnapPerchController* snapPerch = nullptr;
        // Ends a resting pose before the receiver runs; none leaves it to the delivery's deferral.
        FriendChoreographyFigure* figure = nullptr;
    };
    explicit FriendGiftReceiverChoreography(const Parts& parts);

    // `courierPackID` is the sender's companion (none or not installed: the courier is sized as
    // a companion of no pack). True except when, with reduce motion, the turn was superseded.
    // After a reveal: off any window perch and back on the floor (Linux has no Dock platform, so
    // no lift), not airborne.
    void settleFriendGiftReceiverOnDock();
    QCoro::Task<bool> prepareFriendGiftReceiverForDelivery(TaskContext context, QString courierPackID);
    bool friendGiftReceiverCanChoreograph() const;

    // The side the courier comes from, as the receiver's facing: the nearer edge unless the
    // receiver stands too close to it for the courier to stop beside it. The overlay's route
    // picks its entry by the same rule.
    static DesktopCompanionFacing facingTowardSender(double stageWidth, double receiverCenterX,
                                                     double avatarWidth, double courierWidth);
    // How far from its edge the receiver runs to: room for the courier to stop beside it.
    static double runInset(double stageWidth, double avatarWidth, double courierWidth);
    // Whether the receiver at stage progress `current` runs to `target`: only toward the entry
    // edge (left: the lower progress), and never for less than a step.
    static bool runsToward(bool fromLeft, double current, double target);

private:
    DesktopCompanionFacing facingTowardSender(QSizeF courierSize) const;
    QCoro::Task<bool> turnTowardSender(TaskContext context, QSizeF courierSize);
    QCoro::Task<> runTowardEntryEdge(TaskContext context, QSizeF courierSize);
    // A seated or phased resting pose plays its exit, and the receiver waits it out.
    QCoro::Task<> windDownRestingPose(TaskContext context);
    DesktopTravelPace greetingPace() const;
    QSizeF courierSize(const QString& packID) const;
    void holdAutonomyUntil(const QDateTime& until);

    Parts m_parts;
};

} // namespace plumora
