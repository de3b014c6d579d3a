#include "PlumoraApp/Desktop/Placement/DesktopStageFigure.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Stage/DesktopStagePresencePolicy.h"

namespace plumora {

bool DesktopStageFigure::isDragging() const
{
    return m_parts.stage.desktopIsDragging();
}

bool DesktopStageFigure::isAirborne() const
{
    return m_parts.stage.desktopIsAirborne();
}

bool DesktopStageFigure::isWalking() const
{
    return m_parts.stage.desktopIsWalking();
}

bool DesktopStageFigure::isTurning() const
{
    return m_parts.stage.desktopIsTurning();
}

bool DesktopStageFigure::hasMotionSegment() const
{
    return m_parts.motionSegments.hasDesktopMotionSegment();
}

bool DesktopStageFigure::isOnstage() const
{
    const DesktopStagePresencePolicy::Context context{
        .isDesktopPlacement = m_parts.scene.activePlacement() == CompanionPlacement::desktop,
        .hasSelectedPack = m_parts.scene.selectedPack() != nullptr,
        .hasCompanionScene = m_parts.scene.companionScene() != nullptr,
        .hasPlacementTransition = m_parts.placement.placementTransition().has_value(),
        .isOverlaySuppressed = !browserAllowsOverlay(),
        .onboardingOwnsStage = onboardingOwnsStage()};
    const DesktopStagePresence presence =
        DesktopStagePresencePolicy::presence(DesktopStagePresencePolicy::offstageReason(context),
                                             m_parts.stage.currentDesktopProgress(m_parts.clock.now()));
    return presence.kind() == DesktopStagePresence::Kind::onstage;
}

bool DesktopStageFigure::browserAllowsOverlay() const
{
    return !m_parts.conditions.browserAwarenessSuppressesOverlay();
}

bool DesktopStageFigure::onboardingOwnsStage() const
{
    return m_parts.conditions.onboardingOwnsStage();
}

std::optional<QString> DesktopStageFigure::activePerchPlatformID() const
{
    return m_parts.stage.desktopActivePerchPlatformID();
}

std::optional<QDateTime> DesktopStageFigure::responseAnimationExpiresAt() const
{
    return m_parts.stage.desktopResponseAnimationExpiresAt();
}

void DesktopStageFigure::setResponseAnimationExpiresAt(const std::optional<QDateTime>& at)
{
    m_parts.stage.setDesktopResponseAnimationExpiresAt(at);
}

std::optional<QDateTime> DesktopStageFigure::interactionHoldUntil() const
{
    return m_parts.stage.desktopInteractionHoldUntil();
}

void DesktopStageFigure::setInteractionHoldUntil(const QDateTime& until)
{
    m_parts.stage.setDesktopInteractionHoldUntil(until);
}

void DesktopStageFigure::setPresenceMessage(const std::optional<QString>& message)
{
    m_parts.stage.setDesktopPresenceMessage(message);
}

void DesktopStageFigure::clearCursorAttention()
{
    m_parts.stage.clearCursorAttention();
}

std::uint64_t DesktopStageFigure::motionSequenceID() const
{
    return m_parts.stage.desktopMotionSequenceID();
}

std::uint64_t DesktopStageFigure::beginMotionSequence()
{
    return m_parts.stage.beginDesktopMotionSequence();
}

void DesktopStageFigure::holdDesktopPosition()
{
    m_parts.settling.holdDesktopPosition();
}

void DesktopStageFigure::restoreDesktopIdlePose(bool clearPresence, bool preferFullBody)
{
    m_parts.settling.restoreDesktopIdlePose(clearPresence, preferFullBody);
}

bool DesktopStageFigure::canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                                             bool allowDuringConversation) const
{
    return m_parts.routineGuard.canContinueAutonomousDesktopRoutine(sequenceID, allowAirborne,
                                                                    allowDuringConversation);
}

} // namespace plumora
