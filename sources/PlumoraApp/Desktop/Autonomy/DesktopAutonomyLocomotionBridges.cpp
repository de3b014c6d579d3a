#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyLocomotionBridges.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchController.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

QCoro::Task<DesktopAutonomyLocomotion::StagePresence>
DesktopAutonomyLocomotionBridge::enforceDesktopStagePresence(TaskContext context)
{
    const DesktopStagePresenceEnforcement result = co_await m_locomotion.enforceDesktopStagePresence(context);
    switch (result) {
    case DesktopStagePresenceEnforcement::enteredStage:
        co_return StagePresence::enteredStage;
    case DesktopStagePresenceEnforcement::notReady:
        co_return StagePresence::awaitingCompanion;
    case DesktopStagePresenceEnforcement::proceed:
        break;
    }
    co_return StagePresence::proceed;
}

void DesktopAutonomyLocomotionBridge::pauseDesktopMovement(bool showPresence, bool preserveGroundedPose,
                                                           bool refreshIdleVariant)
{
    m_locomotion.pauseDesktopMovement(showPresence, preserveGroundedPose, refreshIdleVariant);
}

void DesktopAutonomyLocomotionBridge::holdDesktopPosition()
{
    m_locomotion.holdDesktopPosition();
}

void DesktopAutonomyLocomotionBridge::restoreDesktopIdlePose(bool clearPresence, bool preferFullBody)
{
    m_locomotion.restoreDesktopIdlePose(clearPresence, preferFullBody);
}

double DesktopAutonomyLocomotionBridge::currentDesktopProgress() const
{
    return m_locomotion.currentDesktopProgress(m_clock.now());
}

std::optional<DesktopTravelFacts::StageMetrics>
DesktopAutonomyLocomotionBridge::currentDesktopStageMetrics() const
{
    return m_locomotion.currentDesktopStageMetrics();
}

bool DesktopAutonomyLocomotionBridge::hasDesktopMotionSegment() const
{
    return m_locomotion.hasDesktopMotionSegment();
}

QCoro::Task<> DesktopAutonomyLocomotionBridge::performDesktopWalkCycle(TaskContext context,
                                                                       DesktopTravelPlan plan,
                                                                       bool keepGrounded,
                                                                       bool preservesFacing)
{
    co_await m_locomotion.performDesktopWalkCycle(context, plan, keepGrounded, preservesFacing);
}

bool DesktopAutonomyLocomotionBridge::shouldAttemptCrossDisplayWalk()
{
    return m_locomotion.shouldAttemptCrossDisplayWalk();
}

QCoro::Task<> DesktopAutonomyLocomotionBridge::performCrossDisplayWalk(TaskContext context)
{
    co_await m_locomotion.performCrossDisplayWalk(context);
}

void DesktopAutonomyLocomotionBridge::refreshDockPlatformGeometry()
{
    m_locomotion.refreshDockPlatformGeometry();
}

QCoro::Task<bool> DesktopAutonomyLocomotionBridge::performDockPlatformHop(TaskContext context,
                                                                          std::uint64_t sequenceID,
                                                                          double atProgress,
                                                                          double targetLift)
{
    const auto variant = m_locomotion.weightedJumpVariant();
    const bool finished = co_await m_locomotion.performDockPlatformHop(context, sequenceID, atProgress,
                                                                       targetLift, variant, std::nullopt);
    co_return finished;
}

bool DesktopLocomotionAutonomyFactsBridge::conversationActive() const
{
    return m_autonomy.conversationActive();
}

bool DesktopLocomotionAutonomyFactsBridge::ambientThoughtSpeechOnly() const
{
    return m_autonomy.ambientThoughtSpeechOnly();
}

bool DesktopLocomotionAutonomyFactsBridge::desktopAutonomyHardBlockedIgnoringMenu() const
{
    return m_autonomy.desktopAutonomyHardBlockedIgnoringMenu();
}

bool DesktopLocomotionAutonomyFactsBridge::desktopAutonomyBlockedByUserInteraction() const
{
    return m_autonomy.desktopAutonomyBlockedByUserInteraction();
}

bool DesktopLocomotionAutonomyFactsBridge::desktopAutonomyHardBlockedToleratingCompanionSwap() const
{
    return m_autonomy.desktopAutonomyHardBlockedToleratingCompanionSwap();
}

std::optional<std::uint64_t> DesktopLocomotionAutonomyFactsBridge::creatorActivitySequenceID() const
{
    return m_autonomy.creatorActivitySequenceID();
}

int DesktopLocomotionAutonomyFactsBridge::inPlaceActivityMenuToleranceDepth() const
{
    return m_autonomy.inPlaceActivityMenuToleranceDepth();
}

int DesktopLocomotionAutonomyFactsBridge::inPlaceActivityConversationToleranceDepth() const
{
    return m_autonomy.inPlaceActivityConversationToleranceDepth();
}

bool DesktopLocomotionAutonomyFactsBridge::menuPresented() const
{
    return m_menu.menuPresented();
}

bool DesktopLocomotionAutonomyFactsBridge::desktopChatExpanded() const
{
    return m_chat.desktopChatExpanded();
}

bool DesktopLocomotionAutonomyFactsBridge::desktopConversationPending() const
{
    return m_chat.desktopConversationPending();
}

bool DesktopLocomotionAutonomyFactsBridge::desktopIsListening() const
{
    return m_autonomy.gates().isListening();
}

bool DesktopLocomotionAutonomyFactsBridge::desktopIsSpeaking() const
{
    return m_speech.desktopIsSpeaking();
}

bool DesktopLocomotionAutonomyFactsBridge::hasPendingBrainLocomotion() const
{
    return m_brain && m_brain->pendingBrainLocomotion().has_value();
}

void DesktopLocomotionDriveBridge::recordLocomotionOutcome(DesktopLocomotionOutcome outcome,
                                                           const QDateTime& now)
{
    const bool roam = outcome == DesktopLocomotionOutcome::freeRoam;
    const BehaviorCandidate candidate{
        roam ? BehaviorArchetype::freeRoam : BehaviorArchetype::shortStroll,
        roam ? BehaviorPlace::roaming : BehaviorPlace::nearby,
        BehaviorCandidate::Dispatch::of(roam ? BehaviorCandidate::Dispatch::Kind::freeRoam
                                             : BehaviorCandidate::Dispatch::Kind::shortStroll)};
    m_drive.applyOutcome(candidate, now);
}

bool DesktopAutonomyPerchingBridge::hasAutonomousPerchTarget()
{
    return m_perch.chooseAutonomousPerchTarget(m_perch.autonomousPerchCandidates()).has_value();
}

QCoro::Task<bool> DesktopAutonomyPerchingBridge::beginAutonomousElementPerch(TaskContext context)
{
    Q_UNUSED(context);
    co_return co_await m_perch.beginAutonomousElementPerch();
}

bool DesktopAutonomyPerchingBridge::beginAutonomousSnapPerch()
{
    return m_perch.beginAutonomousSnapPerch();
}

} // namespace plumora
