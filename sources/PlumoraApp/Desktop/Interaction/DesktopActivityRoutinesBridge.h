#pragma once

#include "PlumoraApp/Companion/CompanionAnimationServices.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"

namespace plumora {

class AppStatusModel;
class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class DesktopAutonomyController;
class DesktopHobbyVenues;
class DesktopChatTurnController;
class DesktopLocomotionController;
class DesktopTravelPlanner;

// What the activities play through: the pack's tables and clips over the animation parts, the
// routine guard, turns, travel plans and hobby venues over locomotion, the local status line.
class DesktopActivityStageBridge final : public DesktopActivityStage
{
public:
    struct Parts
    {
        CompanionAnimationServices animation;
        CompanionDesktopActivityQueries& queries;
        CompanionConversationBeats& conversation;
        DesktopLocomotionController& locomotion;
        DesktopHobbyVenues& venues;
        const DesktopTravelPlanner& travel;
        const DesktopChatTurnController& turn;
        AppStatusModel& status;
    };

    // All parts outlive the bridge.
    explicit DesktopActivityStageBridge(Parts parts) : m_parts(parts) {}

    std::vector<ReviewedBriskoDesktopActivityDescriptor>
    reviewedDesktopActivityDescriptors(CompanionContextCategory category) const override;
    bool currentPackContainsAnimation(const QString& name) const override;
    std::optional<ReviewedBriskoDesktopActivityDescriptor>
    currentDesktopPhasedActivityDescriptor() const override;
    std::optional<QString> currentDesktopSitStandUpAnimationName() const override;
    bool currentDesktopBaseIsPhasedActivityWindDown() const override;
    bool desktopActivityWindsDownForConversationReply(
        const ReviewedBriskoDesktopActivityDescriptor& descriptor) const override;
    std::optional<QString> currentDesktopBaseAnimationName() const override;
    QString companionName() const override;
    void playActivityClip(const QString& animationName, bool loops,
                          std::vector<NativeSpineQueuedAnimation> queued) override;
    std::vector<NativeSpineQueuedAnimation> idleTailQueue() override;
    void refreshConversationCompositeForBaseChangeIfActive() override;
    bool thinkingAnimationActive() const override;
    void setStatusMessage(const QString& message) override;

    bool canContinueAutonomousDesktopRoutine(const TaskContext& context, std::uint64_t sequenceID,
                                             bool allowAirborne, bool allowDuringConversation) const override;
    bool desktopRoutineAbortIsConversationGracefulExit(std::uint64_t sequenceID) const override;
    QCoro::Task<bool> performDesktopTurn(TaskContext context, DesktopCompanionFacing facing,
                                         std::uint64_t sequenceID) override;
    DesktopTravelPlan desktopTravelPlan(double toProgress, std::optional<DesktopTravelPace> paceOverride,
                                        std::pair<double, double> durationVariance) const override;
    bool beginHobbyWindowVenue(const ReviewedBriskoDesktopActivityDescriptor& descriptor) override;
    QCoro::Task<bool> performHobbySideShuffle(TaskContext context, double progress) override;
    QCoro::Task<> mountDockPlatformForHobbyIfNeeded(TaskContext context) override;

private:
    Parts m_parts;
};

} // namespace plumora
