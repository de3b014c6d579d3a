#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

namespace plumora {

namespace {

// A walk begun this soon after a landing recovery starts its clip afresh.
constexpr double kLandingRecoveryRestartSeconds = 1.25;

} // namespace

void DesktopLocomotionController::beginDesktopWalk(const DesktopTravelPlan& plan)
{
    DesktopStageModel& stage = m_parts.stage;
    const QDateTime current = now();
    double start = stage.desktopCompanionProgress();
    if (m_parts.stage.desktopMotionSegment()) {
        start = currentDesktopProgress(current);
        settleDesktopMotion(start);
    }
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);

    const bool landingRecovery = stage.desktopPendingFullBodyIdleRecovery();
    if (landingRecovery) {
        stage.setDesktopPendingFullBodyIdleRecovery(false);
        m_parts.settling.setLastLandingRecoveryAt(current);
    }
    bool resetPlayback = false;
    if (stage.desktopPendingWakeFullBodyIdleRecovery()) {
        stage.setDesktopPendingWakeFullBodyIdleRecovery(false);
        resetPlayback = true;
    } else if (landingRecovery) {
        resetPlayback = true;
    } else if (m_parts.settling.lastLandingRecoveryAt() &&
               m_parts.settling.lastLandingRecoveryAt()->msecsTo(current) / 1000.0 <
                   kLandingRecoveryRestartSeconds) {
        resetPlayback = true;
    }
    if (resetPlayback)
        if (const auto scene = m_parts.scene.companionScene())
            scene->resetPlaybackState();

    stage.setDesktopIsTurning(false);
    stage.setDesktopIsWalking(true);
    stage.setDesktopPresenceMessage(std::nullopt);

    const QString token = rawValue(plan.pace);
    std::optional<QString> clip = plan.animationName;
    if (!clip)
        clip = CompanionSemanticResolution::runtimeAnimationName(token, m_parts.scene.selectedPack());
    m_parts.scene.updateState([&token](CompanionRuntimeState& state) { state.lastEmote = token; });
    m_parts.playback.setCompanionPlayback(clip, true, {}, {}, true, 1.0f);
    refreshConversationComposite();

    m_parts.stage.setDesktopMotionSegment(
        DesktopMotionSegment{start, plan.targetProgress, current, plan.duration});
}

void DesktopLocomotionController::recordOutcome(DesktopTravelPace pace)
{
    if (!m_drive)
        return;
    m_drive->recordLocomotionOutcome(pace == DesktopTravelPace::run ? DesktopLocomotionOutcome::freeRoam
                                                                    : DesktopLocomotionOutcome::shortStroll,
                                     now());
}

QCoro::Task<> DesktopLocomotionController::performDesktopWalkCycle(TaskContext context,
                                                                   DesktopTravelPlan plan,
                                                                   bool preservesFacing)
{
    DesktopStageModel& stage = m_parts.stage;
    const double current = currentDesktopProgress(now());
    const std::uint64_t sequence = stage.beginDesktopMotionSequence();
    if (preservesFacing) {
        stage.setDesktopIsTurning(false);
    } else {
        const DesktopCompanionFacing wanted =
            plan.targetProgress >= current ? DesktopCompanionFacing::right : DesktopCompanionFacing::left;
        if (stage.desktopCompanionFacing() != wanted) {
            if (!co_await performDesktopTurn(context, wanted, sequence))
                co_return;
        } else {
            stage.setDesktopIsTurning(false);
        }
    }
    if (context.isCancelled() || !onDesktop() || stage.desktopActionMenuVisible() ||
        stage.desktopMotionSequenceID() != sequence || stage.desktopIsDragging() || stage.desktopIsAirborne())
        co_return;

    beginDesktopWalk(plan);
    const auto stillValid = [this, context, sequence] {
        const DesktopStageModel& model = m_parts.stage;
        return !context.isCancelled() && onDesktop() && model.desktopMotionSequenceID() == sequence &&
               !model.desktopIsDragging() && !model.desktopIsAirborne();
    };
    if (co_await settleDesktopWalkOnArrival(context, plan.targetProgress, plan.duration, stillValid))
        recordOutcome(plan.pace);
}

void DesktopLocomotionController::completeDesktopWalk(double progress)
{
    settleDesktopMotion(progress);
    restoreDesktopIdlePose(false, false);
}

void DesktopLocomotionController::settleAbortedDesktopWalkPoseIfCurrent(std::uint64_t sequenceID)
{
    const DesktopStageModel& stage = m_parts.stage;
    if (stage.desktopMotionSequenceID() != sequenceID || stage.desktopIsDragging() ||
        stage.desktopIsAirborne())
        return;
    restoreDesktopIdlePose(false, false);
    refreshConversationComposite();
}

bool DesktopLocomotionController::canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID,
                                                                      bool allowAirborne,
                                                                      bool allowDuringConversation) const
{
    return canContinueAutonomousDesktopRoutine(nullptr, sequenceID, allowAirborne, allowDuringConversation);
}

bool DesktopLocomotionController::canContinueAutonomousDesktopRoutine(const TaskContext* context,
                                                                      std::uint64_t sequenceID,
                                                                      bool allowAirborne,
                                                                      bool allowDuringConversation) const
{
    const DesktopStageModel& stage = m_parts.stage;
    const DesktopLocomotionAutonomyFacts* facts = m_autonomyFacts;
    const bool hardBlockedIgnoringMenu =
        facts ? facts->desktopAutonomyHardBlockedIgnoringMenu()
              : stage.desktopActionMenuVisible() || stage.desktopIsDragging() || stage.desktopIsAirborne();
    const bool conversation = facts && facts->conversationActive();
    const bool chatExpanded = facts && facts->desktopChatExpanded();

    bool blocked = false;
    if (allowAirborne) {
        blocked = stage.desktopActionMenuVisible() || chatExpanded || stage.desktopIsDragging() ||
                  (!allowDuringConversation && conversation);
    } else if (allowDuringConversation) {
        blocked =
            facts ? facts->desktopAutonomyHardBlockedToleratingCompanionSwap() : hardBlockedIgnoringMenu;
    } else if (facts && facts->creatorActivitySequenceID() == sequenceID) {
        blocked = stage.desktopActionMenuVisible() || stage.desktopIsDragging() || stage.desktopIsAirborne();
    } else if (!facts || facts->inPlaceActivityMenuToleranceDepth() < 1) {
        blocked = facts ? facts->desktopAutonomyBlockedByUserInteraction() : hardBlockedIgnoringMenu;
    } else if (facts->inPlaceActivityConversationToleranceDepth() < 1) {
        blocked = (conversation && !facts->ambientThoughtSpeechOnly()) || hardBlockedIgnoringMenu;
    } else {
        blocked = facts->hasPendingBrainLocomotion() || hardBlockedIgnoringMenu;
    }

    if ((context && context->isCancelled()) || !onDesktop() ||
        stage.desktopMotionSequenceID() != sequenceID || blocked)
        return false;
    return allowAirborne || !stage.desktopIsAirborne();
}

bool DesktopLocomotionController::desktopRoutineAbortIsConversationGracefulExit(
    std::uint64_t sequenceID) const
{
    const DesktopStageModel& stage = m_parts.stage;
    const DesktopLocomotionAutonomyFacts* facts = m_autonomyFacts;
    if (!facts || !facts->conversationActive() || facts->menuPresented() ||
        facts->desktopAutonomyHardBlockedIgnoringMenu())
        return false;
    return onDesktop() && stage.desktopMotionSequenceID() == sequenceID;
}

QCoro::Task<bool> DesktopLocomotionController::waitForDesktopAutonomyInteractionToClear(
    TaskContext context, std::uint64_t sequenceID, Duration pollInterval)
{
    const DesktopStageModel& stage = m_parts.stage;
    while (true) {
        if (context.isCancelled() || !onDesktop() || stage.desktopMotionSequenceID() != sequenceID ||
            stage.desktopIsDragging() || stage.desktopIsAirborne())
            co_return false;
        const DesktopLocomotionAutonomyFacts* facts = m_autonomyFacts;
        const bool busy =
            stage.desktopActionMenuVisible() ||
            (facts && ((facts->menuPresented() && facts->inPlaceActivityMenuToleranceDepth() < 1) ||
                       facts->desktopChatExpanded() || facts->desktopConversationPending() ||
                       facts->desktopIsListening() || facts->desktopIsSpeaking()));
        if (!busy)
            co_return true;
        co_await context.sleepTolerant(pollInterval);
    }
}

} // namespace plumora
