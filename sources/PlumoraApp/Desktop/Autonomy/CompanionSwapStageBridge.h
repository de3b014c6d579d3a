#pragma once

#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"

namespace plumora {

class CompanionSwapChoreography;
class DesktopAutonomyController;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class DesktopGagBracket;
class DesktopStageModel;

// The swap's and the sign-out's walks, turns and Dock hop are the locomotion part's; the
// wind-down of a resting pose before a swap is the roaming loop's.
class CompanionSwapStageBridge final : public CompanionSwapStage
{
public:
    // Every part outlives the bridge.
    CompanionSwapStageBridge(DesktopLocomotionController& locomotion, DesktopAutonomyController& autonomy,
                             const DesktopStageModel& stage)
        : m_locomotion(locomotion), m_autonomy(autonomy), m_stage(stage)
    {
    }

    QCoro::Task<> windDownRestingPose(TaskContext context) override;
    void beginWalk(const DesktopTravelPlan& plan) override;
    void completeWalk(double progress) override;
    QCoro::Task<> walkCycle(TaskContext context, DesktopTravelPlan plan) override;
    QCoro::Task<> turn(TaskContext context, DesktopCompanionFacing facing, std::uint64_t sequenceID) override;
    QCoro::Task<> hopOffDock(TaskContext context, std::uint64_t sequenceID,
                             std::optional<CompanionJumpVariantManifest> jump) override;

private:
    DesktopLocomotionController& m_locomotion;
    DesktopAutonomyController& m_autonomy;
    const DesktopStageModel& m_stage;
};

// What the outgoing companion leaves behind in parts that exist: its perch, the user's hotspot
// and the running gags. The quest knock, the reward reveal, the reminders, the poke count and
// the accessory commentary have no owner yet and are skipped.
class CompanionSwapResetsBridge final : public CompanionSwapResets
{
public:
    // Every part outlives the bridge.
    CompanionSwapResetsBridge(DesktopSnapPerchController& perch, DesktopAutonomyController& autonomy,
                              DesktopGagBracket& gags, const DesktopStageModel& stage)
        : m_perch(perch), m_autonomy(autonomy), m_gags(gags), m_stage(stage)
    {
    }

    bool perchActive() const override;
    void cancelActivePerch() override;
    void clearOutgoingCompanionState() override;
    void cancelActiveDesktopGags() override;

private:
    DesktopSnapPerchController& m_perch;
    DesktopAutonomyController& m_autonomy;
    DesktopGagBracket& m_gags;
    const DesktopStageModel& m_stage;
};

// The stage presence's swap fact: a figure beyond an edge while a swap runs stays there for the
// swap to bring in. Onboarding has no owner yet and never holds the stage.
class CompanionSwapPresenceFactsBridge final : public DesktopStagePresenceFacts
{
public:
    explicit CompanionSwapPresenceFactsBridge(const CompanionSwapChoreography& swap) : m_swap(swap) {}
    bool companionSwapRunning() const override;
    bool onboardingOwnsStage() const override { return false; }

private:
    const CompanionSwapChoreography& m_swap;
};

} // namespace plumora
