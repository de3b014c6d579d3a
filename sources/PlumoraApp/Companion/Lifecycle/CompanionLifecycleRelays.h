#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The owners of the swap's and the removal's steps as both hold them from their construction on.
// Each owner (the autonomy, the camera) is built after them and over the desktop they change:
// the companion lifecycle's composition makes the relays first and hands them in, and the
// owner's composition joins its relay for the owner's lifetime (Joined). Until one joins, and
// after it leaves, its steps are skipped: a task ends at once, a question gets the answer
// written beside it. The removal's chat steps come through the account's relay
// (AccountChatStepsRelay). Main thread.

// No walks, turns or wind-down.
class CompanionSwapStageRelay final : public CompanionSwapStage, public JoinedRelay<CompanionSwapStage>
{
public:
    QCoro::Task<> windDownRestingPose(TaskContext context) override;
    void beginWalk(const DesktopTravelPlan& plan) override;
    void completeWalk(double progress) override;
    QCoro::Task<> walkCycle(TaskContext context, DesktopTravelPlan plan) override;
    QCoro::Task<> turn(TaskContext context, DesktopCompanionFacing facing, std::uint64_t sequenceID) override;
};

// The crown, and no change of presence.
class CompanionNotchPresenceRelay final : public CompanionNotchPresence,
                                          public JoinedRelay<CompanionNotchPresence>
{
public:
    CompanionNotchPresenceState notchPresenceState() const override;
    void setNotchPresence(CompanionNotchPresenceState state, const std::optional<QString>& message,
                          bool syncPlayback, bool preserveShoulder, bool restartTransition) override;
};

// No perch, nothing of the outgoing companion to clear.
class CompanionSwapResetsRelay final : public CompanionSwapResets, public JoinedRelay<CompanionSwapResets>
{
public:
    bool perchActive() const override;
    void cancelActivePerch() override;
    void clearOutgoingCompanionState() override;
    void cancelActiveDesktopGags() override;
};

// No camera to close.
class CompanionRemovalCameraRelay final : public CompanionRemovalCamera,
                                          public JoinedRelay<CompanionRemovalCamera>
{
public:
    QCoro::Task<> closeDesktopCameraForCompanionRemoval() override;
};

} // namespace plumora
