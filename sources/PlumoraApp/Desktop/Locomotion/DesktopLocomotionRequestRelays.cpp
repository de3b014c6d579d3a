#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionRequestRelays.h"

namespace plumora {

std::optional<double> DesktopLocomotionRequestAutonomyRelay::userHotspotProgress() const
{
    return target() ? target()->userHotspotProgress() : std::nullopt;
}

CompanionContextCategory DesktopLocomotionRequestAutonomyRelay::currentContextCategory() const
{
    return target() ? target()->currentContextCategory() : CompanionContextCategory::unknown;
}

bool DesktopLocomotionRequestAutonomyRelay::desktopAutonomyBlockedByUserInteraction() const
{
    return target() && target()->desktopAutonomyBlockedByUserInteraction();
}

bool DesktopLocomotionRequestAutonomyRelay::menuPresented() const
{
    return target() && target()->menuPresented();
}

bool DesktopLocomotionRequestAutonomyRelay::isDesktopIdleActivityCoolingDown(const QString& key,
                                                                             const QDateTime& now) const
{
    return target() && target()->isDesktopIdleActivityCoolingDown(key, now);
}

void DesktopLocomotionRequestAutonomyRelay::markDesktopIdleActivityCooldown(const QString& key,
                                                                            const QDateTime& referenceDate)
{
    if (target())
        target()->markDesktopIdleActivityCooldown(key, referenceDate);
}

void DesktopLocomotionRequestAutonomyRelay::adjustInPlaceActivityConversationToleranceDepth(int delta)
{
    if (target())
        target()->adjustInPlaceActivityConversationToleranceDepth(delta);
}

std::optional<CompanionDriveState> DesktopLocomotionRequestAutonomyRelay::advanceDrive(const QDateTime& now,
                                                                                       UserPresence presence)
{
    return target() ? target()->advanceDrive(now, presence) : std::nullopt;
}

void DesktopLocomotionRequestAutonomyRelay::applyDriveOutcome(const BehaviorCandidate& candidate,
                                                              const QDateTime& now)
{
    if (target())
        target()->applyDriveOutcome(candidate, now);
}

QCoro::Task<>
DesktopLocomotionRequestAutonomyRelay::windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context)
{
    // Looked up as the task starts, so a join or leave before then is honoured.
    if (DesktopLocomotionRequestAutonomy* autonomy = target())
        co_await autonomy->windDownDesktopRestingPoseForCompanionSwapIfNeeded(context);
}

bool DesktopLocomotionActivityPerformerRelay::performsActivities() const
{
    return target() && target()->performsActivities();
}

void DesktopLocomotionActivityPerformerRelay::windDownDesktopPhasedActivityForConversationIfNeeded()
{
    if (target())
        target()->windDownDesktopPhasedActivityForConversationIfNeeded();
}

QCoro::Task<> DesktopLocomotionActivityPerformerRelay::performReviewedDesktopActivityIfEligible(
    TaskContext context, QString familyID, CompanionContextCategory category)
{
    if (DesktopLocomotionActivityPerformer* performer = target())
        co_await performer->performReviewedDesktopActivityIfEligible(context, std::move(familyID), category);
}

} // namespace plumora
