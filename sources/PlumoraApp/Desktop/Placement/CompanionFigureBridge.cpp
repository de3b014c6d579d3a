#include "PlumoraApp/Desktop/Placement/CompanionFigureBridge.h"

#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Stage/DesktopStagePresencePolicy.h"

namespace plumora {

CompanionFigureBridge::CompanionFigureBridge(DesktopStageModel& stage, const PlacementModel& placement,
                                             const CompanionSceneModel& scene, Clock& clock,
                                             DesktopSettling& settling,
                                             const DesktopPresentationConditions& conditions)
    : m_stage(stage), m_conditions(conditions), m_placement(placement), m_scene(scene), m_clock(clock),
      m_settling(settling)
{
}

bool CompanionFigureBridge::isDragging() const
{
    return m_stage.desktopIsDragging();
}

bool CompanionFigureBridge::isAirborne() const
{
    return m_stage.desktopIsAirborne();
}

bool CompanionFigureBridge::isWalking() const
{
    return m_stage.desktopIsWalking();
}

bool CompanionFigureBridge::isTurning() const
{
    return m_stage.desktopIsTurning();
}

bool CompanionFigureBridge::hasMotionSegment() const
{
    return m_segments && m_segments->hasDesktopMotionSegment();
}

bool CompanionFigureBridge::isOnstage() const
{
    const DesktopStagePresencePolicy::Context context{
        .isDesktopPlacement = m_scene.activePlacement() == CompanionPlacement::desktop,
        .hasSelectedPack = m_scene.selectedPack() != nullptr,
        .hasCompanionScene = m_scene.companionScene() != nullptr,
        .hasPlacementTransition = m_placement.placementTransition().has_value(),
        .isOverlaySuppressed = !browserAllowsOverlay(),
        .onboardingOwnsStage = onboardingOwnsStage()};
    const DesktopStagePresence presence = DesktopStagePresencePolicy::presence(
        DesktopStagePresencePolicy::offstageReason(context), m_stage.currentDesktopProgress(m_clock.now()));
    return presence.kind() == DesktopStagePresence::Kind::onstage;
}

bool CompanionFigureBridge::browserAllowsOverlay() const
{
    return !m_conditions.browserAwarenessSuppressesOverlay();
}

bool CompanionFigureBridge::onboardingOwnsStage() const
{
    return m_conditions.onboardingOwnsStage();
}

std::optional<QString> CompanionFigureBridge::activePerchPlatformID() const
{
    return m_stage.desktopActivePerchPlatformID();
}

std::optional<QDateTime> CompanionFigureBridge::responseAnimationExpiresAt() const
{
    return m_stage.desktopResponseAnimationExpiresAt();
}

void CompanionFigureBridge::setResponseAnimationExpiresAt(const std::optional<QDateTime>& at)
{
    m_stage.setDesktopResponseAnimationExpiresAt(at);
}

std::optional<QDateTime> CompanionFigureBridge::interactionHoldUntil() const
{
    return m_stage.desktopInteractionHoldUntil();
}

void CompanionFigureBridge::setInteractionHoldUntil(const QDateTime& until)
{
    m_stage.setDesktopInteractionHoldUntil(until);
}

void CompanionFigureBridge::setPresenceMessage(const std::optional<QString>& message)
{
    m_stage.setDesktopPresenceMessage(message);
}

void CompanionFigureBridge::clearCursorAttention()
{
    m_stage.clearCursorAttention();
}

std::uint64_t CompanionFigureBridge::motionSequenceID() const
{
    return m_stage.desktopMotionSequenceID();
}

std::uint64_t CompanionFigureBridge::beginMotionSequence()
{
    return m_stage.beginDesktopMotionSequence();
}

void CompanionFigureBridge::holdDesktopPosition()
{
    m_settling.holdDesktopPosition();
}

void CompanionFigureBridge::restoreDesktopIdlePose(bool clearPresence, bool preferFullBody)
{
    m_settling.restoreDesktopIdlePose(clearPresence, preferFullBody);
}

bool CompanionFigureBridge::canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                                                bool allowDuringConversation) const
{
    if (m_routineGuard)
        return m_routineGuard->canContinueAutonomousDesktopRoutine(sequenceID, allowAirborne,
                                                                   allowDuringConversation);
    return m_scene.activePlacement() == CompanionPlacement::desktop &&
           m_stage.desktopMotionSequenceID() == sequenceID && !m_stage.desktopIsDragging() &&
           (allowAirborne || !m_stage.desktopIsAirborne());
}

} // namespace plumora
