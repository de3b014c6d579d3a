#pragma once

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// Autonomy and its activities as the locomotion requests hold them from their construction on.
// Autonomy is built from those requests: the locomotion's composition makes the relays first and
// hands them in, and autonomy's composition joins autonomy and its activities for autonomy's
// lifetime (Joined). Until they join, and after they leave, each answer is the "Unset" one the
// port writes beside the call. Main thread.
class DesktopLocomotionRequestAutonomyRelay final : public DesktopLocomotionRequestAutonomy,
                                                    public JoinedRelay<DesktopLocomotionRequestAutonomy>
{
public:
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
};

class DesktopLocomotionActivityPerformerRelay final : public DesktopLocomotionActivityPerformer,
                                                      public JoinedRelay<DesktopLocomotionActivityPerformer>
{
public:
    bool performsActivities() const override;
    void windDownDesktopPhasedActivityForConversationIfNeeded() override;
    QCoro::Task<> performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                           CompanionContextCategory category) override;
};

} // namespace plumora
