#pragma once

#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"

namespace plumora {

class DesktopAutonomyController;
class DesktopBrainLocomotion;
class DesktopConversationLocomotion;
class DesktopSnapPerchController;
class MenuRoutingModel;

// The locomotion requests (the tools' moves, a conversation's movement, the hobby venues, the
// test jump) wired to the autonomy, its drive store, its activity routines, the perch part and
// the menu panel, and the roaming loop's way to them. Main thread.
class LocomotionRequestsBridge final : public DesktopLocomotionRequestAutonomy,
                                       public DesktopLocomotionActivityPerformer,
                                       public DesktopLocomotionRequestPerching,
                                       public DesktopAutonomyRequests
{
public:
    struct Parts
    {
        DesktopAutonomyController& autonomy;
        const MenuRoutingModel& menu;
        DesktopBrainLocomotion& brain;
        DesktopConversationLocomotion& conversation;
        DesktopSnapPerchController& perch;
        Clock& clock;
    };

    // All parts outlive the bridge.
    explicit LocomotionRequestsBridge(Parts parts) : m_parts(parts) {}

    // DesktopLocomotionRequestAutonomy
    std::optional<double> userHotspotProgress() const override;
    CompanionContextCategory currentContextCategory() const override;
    bool desktopAutonomyBlockedByUserInteraction() const override;
    bool menuPresented() const override;
    bool isDesktopIdleActivityCoolingDown(const QString& key, const QDateTime& now) const override;
    void markDesktopIdleActivityCooldown(const QString& key, const QDateTime& referenceDate) override;
    void adjustInPlaceActivityConversationToleranceDepth(int delta) override;
    std::optional<CompanionDriveState> advanceDrive(const QDateTime& now, UserPresence presence) override;
    void applyDriveOutcome(const BehaviorCandidate& candidate, const QDateTime& now) override;
    QCoro::Task<> windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context) override;

    // DesktopLocomotionActivityPerformer: the autonomy's activity routines, once they exist.
    void windDownDesktopPhasedActivityForConversationIfNeeded() override;
    QCoro::Task<> performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                           CompanionContextCategory category) override;

    // DesktopLocomotionRequestPerching
    std::optional<QString> selectAutonomousPerchTarget(const QString& matchingBundleID) override;
    bool beginAutonomousSnapPerch(const QString& targetID) override;
    bool beginAutonomousHobbyPerch(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                   double sustainSeconds) override;
    void setDesktopLastAutonomousPerchAt(const QDateTime& at) override;

    // DesktopAutonomyRequests
    QCoro::Task<bool> performPendingBrainLocomotion(TaskContext context) override;
    QCoro::Task<> performNextDesktopConversationLocomotion(TaskContext context) override;

private:
    Parts m_parts;
};

} // namespace plumora
