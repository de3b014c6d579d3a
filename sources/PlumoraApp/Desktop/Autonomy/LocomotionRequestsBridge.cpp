#include "PlumoraApp/Desktop/Autonomy/LocomotionRequestsBridge.h"

#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopConversationLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

std::optional<double> LocomotionRequestsBridge::userHotspotProgress() const
{
    return m_parts.autonomy.userHotspotProgress();
}

CompanionContextCategory LocomotionRequestsBridge::currentContextCategory() const
{
    return m_parts.autonomy.currentContextCategory();
}

bool LocomotionRequestsBridge::desktopAutonomyBlockedByUserInteraction() const
{
    return m_parts.autonomy.desktopAutonomyBlockedByUserInteraction();
}

bool LocomotionRequestsBridge::menuPresented() const
{
    return m_parts.menu.menuPresented();
}

bool LocomotionRequestsBridge::isDesktopIdleActivityCoolingDown(const QString& key,
                                                                const QDateTime& now) const
{
    return m_parts.autonomy.desktopIdleActivityCooldowns().isCoolingDown(key, now);
}

void LocomotionRequestsBridge::markDesktopIdleActivityCooldown(const QString& key,
                                                               const QDateTime& referenceDate)
{
    m_parts.autonomy.markDesktopIdleActivityCooldown(key, referenceDate);
}

void LocomotionRequestsBridge::adjustInPlaceActivityConversationToleranceDepth(int delta)
{
    m_parts.autonomy.adjustInPlaceActivityConversationToleranceDepth(delta);
}

std::optional<CompanionDriveState> LocomotionRequestsBridge::advanceDrive(const QDateTime& now,
                                                                          UserPresence presence)
{
    CompanionDriveStore* drive = m_parts.autonomy.neighbours().drive;
    if (!drive)
        return std::nullopt;
    drive->advance(now, presence);
    return drive->drive();
}

void LocomotionRequestsBridge::applyDriveOutcome(const BehaviorCandidate& candidate, const QDateTime& now)
{
    if (CompanionDriveStore* drive = m_parts.autonomy.neighbours().drive)
        drive->applyOutcome(candidate, now);
}

QCoro::Task<>
LocomotionRequestsBridge::windDownDesktopRestingPoseForCompanionSwapIfNeeded(TaskContext context)
{
    co_await m_parts.autonomy.windDownDesktopRestingPoseForCompanionSwapIfNeeded(context);
}

void LocomotionRequestsBridge::windDownDesktopPhasedActivityForConversationIfNeeded()
{
    if (DesktopActivityRoutines* routines = m_parts.autonomy.neighbours().routines)
        routines->windDownDesktopPhasedActivityForConversationIfNeeded();
}

QCoro::Task<>
LocomotionRequestsBridge::performReviewedDesktopActivityIfEligible(TaskContext context, QString familyID,
                                                                   CompanionContextCategory category)
{
    if (DesktopActivityRoutines* routines = m_parts.autonomy.neighbours().routines)
        co_await routines->performReviewedDesktopActivityIfEligible(context, familyID, category);
}

std::optional<QString> LocomotionRequestsBridge::selectAutonomousPerchTarget(const QString& matchingBundleID)
{
    const std::optional<WindowSnapTarget> target =
        m_parts.perch.selectAutonomousPerchTarget(matchingBundleID);
    return target ? std::optional<QString>(target->id) : std::nullopt;
}

bool LocomotionRequestsBridge::beginAutonomousSnapPerch(const QString& targetID)
{
    return m_parts.perch.beginAutonomousSnapPerch(targetID);
}

bool LocomotionRequestsBridge::beginAutonomousHobbyPerch(
    const ReviewedBriskoDesktopActivityDescriptor& descriptor, double sustainSeconds)
{
    return m_parts.perch.beginAutonomousHobbyPerch(descriptor, sustainSeconds);
}

// The perch part owns it: it spaces its own choices by it, and the roaming loop reads it there.
void LocomotionRequestsBridge::setDesktopLastAutonomousPerchAt(const QDateTime& at)
{
    m_parts.perch.setDesktopLastAutonomousPerchAt(at);
}

QCoro::Task<bool> LocomotionRequestsBridge::performPendingBrainLocomotion(TaskContext context)
{
    const std::optional<BrainLocomotionRequest> request =
        m_parts.brain.consumePendingBrainLocomotion(m_parts.clock.now());
    if (!request)
        co_return false;
    co_await m_parts.brain.performBrainLocomotion(context, *request);
    co_return true;
}

QCoro::Task<> LocomotionRequestsBridge::performNextDesktopConversationLocomotion(TaskContext context)
{
    co_await m_parts.conversation.performNextDesktopConversationLocomotion(context);
}

} // namespace plumora
