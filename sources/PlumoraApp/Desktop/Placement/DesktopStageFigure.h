#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"

namespace plumora {

class DesktopPresentationConditions;
class Clock;
class CompanionSceneModel;
class DesktopSettling;
class DesktopStageModel;
class PlacementModel;

// The desktop figure as the companion's animation parts see it, over the desktop stage (its
// motion flags and marks, the presence line, the cursor attention), the placement and the scene:
// whether it is on stage follows the stage's presence rule. The motion segment and the routine
// rule belong to the locomotion, built later, which joins their relays. The stage's settling
// holds the figure and restores its idle pose. Main thread.
class DesktopStageFigure final : public CompanionDesktopFigure
{
public:
    // All outlive the figure.
    struct Parts
    {
        DesktopStageModel& stage;
        const PlacementModel& placement;
        const CompanionSceneModel& scene;
        const Clock& clock;
        DesktopSettling& settling;
        const DesktopPresentationConditions& conditions;
        // The timed motion along the floor and the rule for a routine's next step.
        const CompanionDesktopMotionSegments& motionSegments;
        const CompanionDesktopRoutineGuard& routineGuard;
    };
    explicit DesktopStageFigure(Parts parts) : m_parts(parts) {}

    bool isDragging() const override;
    bool isAirborne() const override;
    bool isWalking() const override;
    bool isTurning() const override;
    bool hasMotionSegment() const override;
    bool isPresent() const override { return true; }
    bool isOnstage() const override;
    bool browserAllowsOverlay() const override;
    std::optional<QString> activePerchPlatformID() const override;
    std::optional<QDateTime> responseAnimationExpiresAt() const override;
    void setResponseAnimationExpiresAt(const std::optional<QDateTime>& at) override;
    std::optional<QDateTime> interactionHoldUntil() const override;
    void setInteractionHoldUntil(const QDateTime& until) override;
    void setPresenceMessage(const std::optional<QString>& message) override;
    void clearCursorAttention() override;
    std::uint64_t motionSequenceID() const override;
    std::uint64_t beginMotionSequence() override;
    void holdDesktopPosition() override;
    void restoreDesktopIdlePose(bool clearPresence, bool preferFullBody) override;
    bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                             bool allowDuringConversation) const override;

private:
    bool onboardingOwnsStage() const;

    Parts m_parts;
};

} // namespace plumora
