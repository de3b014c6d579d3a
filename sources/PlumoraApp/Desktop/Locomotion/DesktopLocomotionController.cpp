#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAmbientMoments.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionPorts.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"

#include <algorithm>

namespace plumora {

namespace {

// A walk begun this soon after a landing recovery starts its clip afresh.
constexpr double kLandingRecoveryRestartSeconds = 1.25;

using Role = CompanionAnimationSemanticRole;

// Longest part of a one-shot clip a hold waits for, and what it adds for the blend out.
constexpr double kOneShotHoldCap = 8;
constexpr double kLoopingHoldTail = 0.2;
constexpr double kOneShotHoldTail = 0.35;
// The idle pose shows for at most this long before a walk arrives.
constexpr double kArrivalSettleLead = 0.192;

QDateTime poseDeadline(const QDateTime& at, double seconds)
{
    return at.addMSecs(qint64(seconds * 1000));
}

const NativeSpineTrackPlayback* poseBaseTrack(const std::optional<NativeSpinePlayback>& playback)
{
    if (!playback)
        return nullptr;
    const auto found =
        std::find_if(playback->tracks.begin(), playback->tracks.end(),
                     [](const NativeSpineTrackPlayback& track) { return track.trackIndex == 0; });
    return found == playback->tracks.end() ? nullptr : &*found;
}

bool poseHasAnyRole(const std::vector<Role>& roles, std::initializer_list<Role> wanted)
{
    return std::any_of(roles.begin(), roles.end(), [&wanted](Role role) {
        return std::find(wanted.begin(), wanted.end(), role) != wanted.end();
    });
}

} // namespace

DesktopLocomotionController::DesktopLocomotionController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_metrics({.stage = parts.stage,
                                                  .scene = parts.scene,
                                                  .placement = parts.placement,
                                                  .screens = parts.screens}),
      m_turn({.stage = parts.stage,
              .scene = parts.scene,
              .playback = parts.playback,
              .resolution = parts.resolution,
              .placement = parts.placement,
              .status = parts.status,
              .conversationComposite = parts.conversationComposite,
              .settling = parts.settling,
              .talkativeness = parts.talkativeness}),
      m_ledgeHop({.routines = *this,
                  .metrics = m_metrics,
                  .stage = parts.stage,
                  .scene = parts.scene,
                  .playback = parts.playback,
                  .resolution = parts.resolution,
                  .random = parts.random,
                  .conversationComposite = parts.conversationComposite,
                  .settling = parts.settling}),
      m_crossDisplayWalk({.walks = *this,
                          .turn = m_turn,
                          .metrics = m_metrics,
                          .stage = parts.stage,
                          .scene = parts.scene,
                          .resolution = parts.resolution,
                          .settling = parts.settling,
                          .random = parts.random,
                          .travelChooser = parts.travelChooser}),
      m_stagePresence({.walks = *this,
                       .stage = parts.stage,
                       .scene = parts.scene,
                       .placement = parts.placement,
                       .settling = parts.settling,
                       .planner = parts.planner,
                       .random = parts.random,
                       .conditions = parts.conditions,
                       .facts = parts.stagePresenceFacts,
                       .journal = parts.journal})
{
}

DesktopLocomotionController::~DesktopLocomotionController() = default;

QDateTime DesktopLocomotionController::now() const
{
    return m_parts.stage.clock().now();
}

bool DesktopLocomotionController::onDesktop() const
{
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

const std::optional<DesktopMotionSegment>& DesktopLocomotionController::desktopMotionSegment() const
{
    return m_parts.stage.desktopMotionSegment();
}

void DesktopLocomotionController::setDesktopMotionSegment(const std::optional<DesktopMotionSegment>& segment)
{
    m_parts.stage.setDesktopMotionSegment(segment);
}

double DesktopLocomotionController::currentDesktopProgress(const QDateTime& at) const
{
    return m_parts.stage.currentDesktopProgress(at);
}

void DesktopLocomotionController::settleDesktopMotion(std::optional<double> progress)
{
    m_parts.settling.settleDesktopMotion(progress);
}

void DesktopLocomotionController::holdDesktopPosition()
{
    m_parts.settling.holdDesktopPosition();
}

void DesktopLocomotionController::snapDesktopLiftToSurface()
{
    m_parts.settling.snapDesktopLiftToSurface();
}

void DesktopLocomotionController::settleLiftAfterFlight()
{
    m_parts.settling.settleLiftAfterFlight();
}

void DesktopLocomotionController::resetDesktopMotionState()
{
    m_parts.settling.resetDesktopMotionState();
}

void DesktopLocomotionController::refreshWalkablePlatforms()
{
    Q_EMIT walkablePlatformsStale();
}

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
    Q_EMIT locomotionOutcomeRecorded(pace == DesktopTravelPace::run ? DesktopLocomotionOutcome::freeRoam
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
            // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
            QCoro::Task<bool> turning = m_turn.performDesktopTurn(context, wanted, sequence);
            if (!co_await std::move(turning))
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
    QCoro::Task<bool> settling =
        settleDesktopWalkOnArrival(context, plan.targetProgress, plan.duration, stillValid);
    if (co_await std::move(settling))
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
    const DesktopLocomotionAutonomyFacts& facts = m_parts.autonomyFacts;
    const bool hardBlockedIgnoringMenu = facts.desktopAutonomyHardBlockedIgnoringMenu();
    const bool conversation = facts.conversationActive();
    const bool chatExpanded = facts.desktopChatExpanded();

    bool blocked = false;
    if (allowAirborne) {
        blocked = stage.desktopActionMenuVisible() || chatExpanded || stage.desktopIsDragging() ||
                  (!allowDuringConversation && conversation);
    } else if (allowDuringConversation) {
        blocked = facts.desktopAutonomyHardBlockedToleratingCompanionSwap();
    } else if (facts.creatorActivitySequenceID() == sequenceID) {
        blocked = stage.desktopActionMenuVisible() || stage.desktopIsDragging() || stage.desktopIsAirborne();
    } else if (facts.inPlaceActivityMenuToleranceDepth() < 1) {
        blocked = facts.desktopAutonomyBlockedByUserInteraction();
    } else if (facts.inPlaceActivityConversationToleranceDepth() < 1) {
        blocked = (conversation && !facts.ambientThoughtSpeechOnly()) || hardBlockedIgnoringMenu;
    } else {
        blocked = facts.hasPendingBrainLocomotion() || hardBlockedIgnoringMenu;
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
    const DesktopLocomotionAutonomyFacts& facts = m_parts.autonomyFacts;
    if (!facts.conversationActive() || facts.menuPresented() ||
        facts.desktopAutonomyHardBlockedIgnoringMenu())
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
        const DesktopLocomotionAutonomyFacts& facts = m_parts.autonomyFacts;
        const bool busy = stage.desktopActionMenuVisible() ||
                          (facts.menuPresented() && facts.inPlaceActivityMenuToleranceDepth() < 1) ||
                          facts.desktopChatExpanded() || facts.desktopConversationPending() ||
                          facts.desktopIsListening() || facts.desktopIsSpeaking();
        if (!busy)
            co_return true;
        co_await context.sleepTolerant(pollInterval);
    }
}

void DesktopLocomotionController::refreshConversationComposite()
{
    m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

CompanionContextCategory DesktopLocomotionController::currentContextCategory() const
{
    return m_parts.autonomy.currentContextCategory();
}

std::optional<QString> DesktopLocomotionController::currentDesktopBaseAnimationName() const
{
    if (const NativeSpineTrackPlayback* track = poseBaseTrack(m_parts.scene.companionPlayback()))
        if (track->animationName)
            return track->animationName;
    return m_parts.scene.companionAnimationName();
}

std::optional<QString> DesktopLocomotionController::settledDesktopBaseAnimationName() const
{
    if (const NativeSpineTrackPlayback* track = poseBaseTrack(m_parts.scene.companionPlayback())) {
        for (auto queued = track->queued.rbegin(); queued != track->queued.rend(); ++queued)
            if (queued->loops)
                return queued->animationName;
        if (track->animationName)
            return track->animationName;
    }
    return m_parts.scene.companionAnimationName();
}

bool DesktopLocomotionController::isGroundedDesktopPoseAnimationName(const std::optional<QString>& name) const
{
    if (!name)
        return false;
    const QString lowered = name->toLower();
    if (lowered.contains(QLatin1String("sitting")) || lowered.contains(QLatin1String("relaxing")))
        return true;
    const auto& catalog = m_parts.resolution.companionAnimationSemantics();
    return catalog && poseHasAnyRole(catalog->roles(*name), {Role::sit, Role::relaxEnter, Role::relaxLoop,
                                                             Role::relaxExit, Role::sleep});
}

bool DesktopLocomotionController::preservesGroundedDesktopPoseWhilePaused() const
{
    const DesktopStageModel& stage = m_parts.stage;
    if (stage.desktopPendingFullBodyIdleRecovery() || stage.desktopPendingWakeFullBodyIdleRecovery())
        return false;
    const QString& emote = m_parts.scene.state().lastEmote;
    if (emote == QLatin1String("sit") || emote == QLatin1String("rest"))
        return true;
    const std::optional<QString> base = currentDesktopBaseAnimationName();
    if (isGroundedDesktopPoseAnimationName(base))
        return true;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return ReviewedBriskoDesktopActivities::isReviewedDesktopActivityAnimationName(
        base, pack ? std::optional<QString>(pack->id()) : std::nullopt);
}

DesktopSettledPose DesktopLocomotionController::desktopSettledPose() const
{
    if (m_parts.stage.desktopIsWalking() || m_parts.stage.desktopMotionSegment())
        return DesktopSettledPose::moving;
    const QString name = settledDesktopBaseAnimationName().value_or(QString());
    const QString lowered = name.toLower();
    const auto& catalog = m_parts.resolution.companionAnimationSemantics();
    const std::vector<Role> roles = catalog ? catalog->roles(name) : std::vector<Role>{};
    if (poseHasAnyRole(roles, {Role::sleep}) || lowered.contains(QLatin1String("sleeping")) ||
        lowered.contains(QLatin1String("napping")))
        return DesktopSettledPose::sleeping;
    const CompanionPack* pack = m_parts.scene.selectedPack();
    if (ReviewedBriskoDesktopActivities::isReviewedDesktopActivityAnimationName(
            name, pack ? std::optional<QString>(pack->id()) : std::nullopt))
        return DesktopSettledPose::seated;
    if (poseHasAnyRole(roles, {Role::sit, Role::relaxEnter, Role::relaxLoop, Role::relaxExit}))
        return DesktopSettledPose::seated;
    if (lowered.contains(QLatin1String("sitting")) || lowered.contains(QLatin1String("relaxing")))
        return DesktopSettledPose::seated;
    if (const auto phased = m_parts.activities.currentDesktopPhasedActivityDescriptor();
        phased && phased->phase3)
        return DesktopSettledPose::seated;
    if (poseHasAnyRole(roles, {Role::idle}) || lowered.contains(QLatin1String("idle")))
        return DesktopSettledPose::idling;
    return DesktopSettledPose::otherPose;
}

void DesktopLocomotionController::restoreDesktopIdlePose(bool clearPresence, bool preferFullBody)
{
    m_parts.settling.restoreDesktopIdlePose(clearPresence, preferFullBody);
}

void DesktopLocomotionController::pauseDesktopMovement(bool showPresence, bool preserveGroundedPose,
                                                       bool refreshIdleVariant)
{
    DesktopStageModel& stage = m_parts.stage;
    const QDateTime current = now();
    const auto& expiry = stage.desktopResponseAnimationExpiresAt();
    const bool responsePlaying = preserveGroundedPose && !showPresence && expiry && *expiry > current;

    stage.beginDesktopMotionSequence();
    holdDesktopPosition();
    stage.setDesktopIsWalking(false);
    if (responsePlaying) {
        stage.setDesktopPresenceMessage(std::nullopt);
        return;
    }
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);

    if (showPresence) {
        std::optional<DesktopSemanticMoment> moment =
            m_parts.presenceMoments.contextualDesktopMoment(currentContextCategory());
        if (!moment)
            moment = m_parts.ambientMoments.ambientReactionMoment();
        if (moment) {
            m_parts.playback.applyCompanionPlayback(moment->playback, true);
            stage.setDesktopPresenceMessage(moment->message);
            m_parts.status.setStatusMessage(moment->status);
            stage.setDesktopInteractionHoldUntil(poseDeadline(current, moment->holdSeconds));
            const std::optional<double> duration = m_parts.playback.oneShotPlaybackDuration(moment->playback);
            if (!duration) {
                if (!moment->playback.overlayTracks.empty())
                    stage.setDesktopResponseAnimationExpiresAt(
                        poseDeadline(current, std::clamp(moment->holdSeconds, 1.0, 2.4)));
            } else {
                const double tail = moment->playback.loops ? kLoopingHoldTail : kOneShotHoldTail;
                stage.setDesktopResponseAnimationExpiresAt(poseDeadline(
                    current, std::max(moment->holdSeconds, std::min(*duration, kOneShotHoldCap) + tail)));
            }
            m_parts.responses.queueDesktopThoughtSpeechIfAvailable(moment->message, false);
            return;
        }
    }

    if (preserveGroundedPose && preservesGroundedDesktopPoseWhilePaused()) {
        stage.setDesktopPresenceMessage(std::nullopt);
        return;
    }

    const bool recoveryPending =
        stage.desktopPendingFullBodyIdleRecovery() || stage.desktopPendingWakeFullBodyIdleRecovery();
    if (m_parts.scene.state().lastEmote != QLatin1String("idle") && !recoveryPending) {
        m_parts.scene.updateState(
            [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("idle"); });
        m_parts.settling.applyIdlePlaybackWithHold();
    } else if (recoveryPending) {
        restoreDesktopIdlePose(false, false);
    } else if (refreshIdleVariant && !showPresence) {
        if (const auto idle = m_parts.resolution.idlePlayback(nullptr, true)) {
            m_parts.playback.applyCompanionPlayback(*idle, true);
            m_parts.settling.holdDesktopForOneShotIdleIfNeeded(*idle);
        }
    }

    std::optional<QString> presence;
    if (showPresence)
        presence = m_parts.presenceMoments.randomDesktopPresenceMessage();
    stage.setDesktopPresenceMessage(presence);
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(presence, false);
}

void DesktopLocomotionController::completeDesktopInteraction(const std::optional<QString>& presenceMessage,
                                                             double holdSeconds,
                                                             bool preserveCurrentAnimation)
{
    if (!onDesktop())
        return;
    DesktopStageModel& stage = m_parts.stage;
    if (preserveCurrentAnimation) {
        stage.beginDesktopMotionSequence();
        holdDesktopPosition();
        stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
        stage.setDesktopPresenceMessage(std::nullopt);
    } else {
        pauseDesktopMovement(false, false, false);
    }
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.clearCursorAttention();
    stage.setDesktopInteractionHoldUntil(poseDeadline(now(), holdSeconds));
    stage.setDesktopPresenceMessage(presenceMessage);
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(presenceMessage, false);
}

void DesktopLocomotionController::applyDesktopCursorAttentionPlayback(DesktopCursorAttentionPose pose)
{
    m_parts.stage.setDesktopCursorAttentionPose(pose);
    // Applying records the playback's emote as the last one.
    m_parts.playback.applyCompanionPlayback(m_parts.ambientMoments.cursorAttentionPlayback(pose), true);
}

QCoro::Task<bool> DesktopLocomotionController::settleDesktopWalkOnArrival(TaskContext context, double target,
                                                                          double duration,
                                                                          std::function<bool()> stillValid)
{
    const double lead = std::max(0.0, std::min(0.5 * duration, kArrivalSettleLead));
    co_await context.sleepTolerant(seconds(std::max(0.0, duration - lead)));
    if (!stillValid()) {
        holdDesktopPosition();
        co_return false;
    }
    if (lead > 0) {
        restoreDesktopIdlePose(false, false);
        refreshConversationComposite();
        co_await context.sleepTolerant(seconds(lead));
        if (!stillValid()) {
            holdDesktopPosition();
            co_return false;
        }
        settleDesktopMotion(target);
        refreshConversationComposite();
        co_return true;
    }
    completeDesktopWalk(target);
    refreshConversationComposite();
    co_return true;
}

} // namespace plumora
