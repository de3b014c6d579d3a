#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAmbientMoments.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionDesktopActivityQueries.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivityTables.h"

#include <algorithm>

namespace plumora {

namespace {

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

void DesktopLocomotionController::refreshConversationComposite()
{
    m_parts.animationChoice.refreshConversationCompositeForBaseChangeIfActive();
}

CompanionContextCategory DesktopLocomotionController::currentContextCategory() const
{
    const DesktopAutonomy* autonomy = m_parts.stage.autonomy();
    return autonomy ? autonomy->currentContextCategory() : CompanionContextCategory::unknown;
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
    if (m_activities) {
        const auto phased = m_activities->currentDesktopPhasedActivityDescriptor();
        if (phased && phased->phase3)
            return DesktopSettledPose::seated;
    }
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
        std::optional<DesktopSemanticMoment> moment;
        if (m_presenceMoments)
            moment = m_presenceMoments->contextualDesktopMoment(currentContextCategory());
        if (!moment && m_ambientMoments)
            moment = m_ambientMoments->ambientReactionMoment();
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
            if (m_responses)
                m_responses->queueDesktopThoughtSpeechIfAvailable(moment->message, false);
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
    if (showPresence && m_presenceMoments)
        presence = m_presenceMoments->randomDesktopPresenceMessage();
    stage.setDesktopPresenceMessage(presence);
    if (m_responses)
        m_responses->queueDesktopThoughtSpeechIfAvailable(presence, false);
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
    if (m_responses)
        m_responses->queueDesktopThoughtSpeechIfAvailable(presenceMessage, false);
}

void DesktopLocomotionController::applyDesktopCursorAttentionPlayback(DesktopCursorAttentionPose pose)
{
    m_parts.stage.setDesktopCursorAttentionPose(pose);
    if (!m_ambientMoments)
        return;
    // Applying records the playback's emote as the last one.
    m_parts.playback.applyCompanionPlayback(m_ambientMoments->cursorAttentionPlayback(pose), true);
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
