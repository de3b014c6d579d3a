#pragma once

#include "PlumoraApp/Companion/Lifecycle/CompanionLifecyclePorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

namespace plumora {

class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class DesktopStageModel;

// The swap's and the sign-out's walks over what the desktop stage offers today: a walk moves
// the figure's progress frame by frame on the clock while a run or walk clip plays, a turn plays
// the pack's turn clip and flips the facing, a hop off the Dock lowers the lift to the floor.
// The locomotion and autonomy parts take these over once they exist. Main thread.
class CompanionSwapStageBridge final : public QObject, public CompanionSwapStage
{
    Q_OBJECT

public:
    static constexpr double frameSeconds = 0.016;
    static constexpr double turnSeconds = 0.3;
    static constexpr double hopSeconds = 0.45;

    // Every part outlives the bridge.
    CompanionSwapStageBridge(DesktopStageModel& stage, CompanionPlaybackModel& playback,
                             const CompanionAnimationResolution& resolution,
                             CompanionAnimationParts& animation, Clock& clock, QObject* parent = nullptr);
    ~CompanionSwapStageBridge() override;

    QCoro::Task<> windDownRestingPose(TaskContext context) override;
    void beginWalk(const DesktopTravelPlan& plan) override;
    void completeWalk(double progress) override;
    QCoro::Task<> walkCycle(TaskContext context, DesktopTravelPlan plan) override;
    QCoro::Task<> turn(TaskContext context, DesktopCompanionFacing facing, std::uint64_t sequenceID) override;
    QCoro::Task<> hopOffDock(TaskContext context, std::uint64_t sequenceID,
                             std::optional<CompanionJumpVariantManifest> jump) override;

private:
    QCoro::Task<> walkFrames(TaskContext context, double from, DesktopTravelPlan plan);
    void withoutAnimation(const std::function<void()>& body);
    void restoreIdle();

    DesktopStageModel& m_stage;
    CompanionPlaybackModel& m_playback;
    const CompanionAnimationResolution& m_resolution;
    CompanionAnimationParts& m_animation;
    Clock& m_clock;
    // Last: destroyed first.
    SerialTask m_walk;
};

} // namespace plumora
