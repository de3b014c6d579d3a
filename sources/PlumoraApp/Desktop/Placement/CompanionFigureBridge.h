#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPorts.h"

namespace plumora {

class DesktopPresentationConditions;
class Clock;
class CompanionDesktopMotionSegments;
class CompanionDesktopRoutineGuard;
class CompanionSceneModel;
class DesktopSettling;
class DesktopStageModel;
class PlacementModel;

// The desktop figure as the companion's animation parts see it, over the desktop stage (its
// motion flags and marks, the presence line, the cursor attention), the placement and the scene.
// The locomotion and the autonomy come later through their narrow interfaces; without them no
// motion segment runs and a routine answers to the stage's own facts. The stage's locomotion
// neighbour holds the figure and restores its idle pose. Main thread.
class CompanionFigureBridge final : public CompanionDesktopFigure
{
public:
    // All outlive the adapter.
    CompanionFigureBridge(DesktopStageModel& stage, const PlacementModel& placement,
                          const CompanionSceneModel& scene, Clock& clock, DesktopSettling& settling,
                          const DesktopPresentationConditions& conditions);

    void setMotionSegments(const CompanionDesktopMotionSegments* segments) { m_segments = segments; }
    void setRoutineGuard(const CompanionDesktopRoutineGuard* guard) { m_routineGuard = guard; }

    bool isDragging() const override;
    bool isAirborne() const override;
    bool isWalking() const override;
    bool isTurning() const override;
    bool hasMotionSegment() const override;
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

    DesktopStageModel& m_stage;
    const DesktopPresentationConditions& m_conditions;
    const PlacementModel& m_placement;
    const CompanionSceneModel& m_scene;
    Clock& m_clock;
    DesktopSettling& m_settling;
    const CompanionDesktopMotionSegments* m_segments = nullptr;
    const CompanionDesktopRoutineGuard* m_routineGuard = nullptr;
};

} // namespace plumora
