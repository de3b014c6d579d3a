#include "PlumoraApp/Desktop/Placement/PlacementModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/NotchFlightAnimations.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestTransitions.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/NotchStageFacts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr double kDropHoldSeconds = 4.0;
constexpr double kDropProgress = 0.5;
constexpr Duration kDropFrame = std::chrono::milliseconds(16);

QDateTime secondsBefore(const QDateTime& at, double value)
{
    return at.addMSecs(-qint64(std::llround(value * 1000)));
}

} // namespace

void PlacementModel::captureNotchPortalSnapshot(const QDateTime& at)
{
    NotchPortalSnapshot snapshot;
    if (const auto retreat = m_ambient->activeNotchAmbientRetreat(at)) {
        snapshot.presenceState = retreat->presenceState;
        snapshot.shoulder = retreat->shoulder;
        // Set back by how far into its reveal the retreating figure stands, so the portal goes on
        // from exactly that pose.
        snapshot.transitionStartedAt = secondsBefore(at, retreat->remainingSeconds);
    } else {
        snapshot.presenceState = m_notchPresence.notchPresenceState();
        snapshot.shoulder = m_notchPresence.notchInteractionShoulder();
        snapshot.transitionStartedAt = m_notchPresence.notchPresenceTransitionStartedAt();
    }
    const CompanionPack* pack = m_scene.selectedPack();
    snapshot.scene = m_scene.notchCompanionScene();
    snapshot.animationName = m_scene.companionAnimationName();
    snapshot.animationLoops = m_scene.companionAnimationLoops();
    snapshot.playback = m_scene.companionPlayback();
    snapshot.previewImage = m_scene.companionPreviewImage();
    snapshot.allowsMissingSceneFallback = !m_scene.companionSceneLoadPending();
    snapshot.symbolName = pack ? pack->previewSymbolName() : QStringLiteral("sparkles");
    snapshot.message = m_notchPresence.notchPresenceMessage();
    snapshot.isSleeping = m_scene.state().queuedReminder.has_value();
    snapshot.framing = NotchCompanionFramingPolicy::framing(pack);
    setNotchPortalSnapshot(snapshot);
}

void PlacementModel::prepareDesktopForDrop(const QDateTime& now, double portalLift)
{
    cancelPhysics();
    m_stage.beginDesktopMotionSequence();
    m_stage.setDesktopPresenceMessage(std::nullopt);
    m_chat.clearDesktopReplyPreview(false);
    m_stage.clearCursorAttention();
    m_stage.setDesktopActionMenuVisible(false);
    m_chat.setDesktopChatExpanded(false);
    m_rest.cancelDesktopSleepTransition();
    m_stage.setDesktopIsDragging(false);
    m_stage.setDesktopIsWalking(false);
    m_stage.setDesktopIsAirborne(true);
    m_stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    m_stage.setDesktopCompanionProgress(kDropProgress);
    m_stage.setDesktopCompanionLift(portalLift);
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_stage.setDesktopInteractionHoldUntil(now.addMSecs(qint64(kDropHoldSeconds * 1000)));
    m_scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("float"); });
}

void PlacementModel::launchDesktopDropFromNotch(double duration)
{
    const double portalLift = portalLiftNow();
    prepareDesktopForDrop(m_stage.clock().now(), portalLift);
    const NotchFlightClips clips = NotchFlight::chooseClips(m_scene, &m_resolution, m_playback, &m_random);
    if (m_playback)
        m_playback->setCompanionPlayback(clips.glide, true, {}, {}, true, 1.0f);
    const DropPlan plan{duration, portalLift, clips.landing};
    startPhysics([this, plan](TaskContext context) { return dropFromNotch(std::move(context), plan); });
}

QCoro::Task<> PlacementModel::dropFromNotch(TaskContext context, DropPlan plan)
{
    Clock& clock = m_stage.clock();
    const Duration start = clock.monotonicNow();
    while (!context.isCancelled()) {
        const double p = std::clamp(toSeconds(clock.monotonicNow() - start) / plan.duration, 0.0, 1.0);
        const double fallLift = plan.startLift * (1 - NotchFlight::smoothstep(p));
        if (p >= 1 || fallLift <= 0)
            break;
        withoutAnimation([&] {
            m_stage.setDesktopCompanionProgress(kDropProgress);
            m_stage.setDesktopCompanionLift(fallLift);
        });
        co_await context.sleepTolerant(kDropFrame);
    }

    double hold = 0;
    if (!context.isCancelled()) {
        withoutAnimation([&] {
            m_stage.setDesktopCompanionProgress(kDropProgress);
            m_stage.setDesktopCompanionLift(0);
        });
        if (plan.landing && m_playback)
            m_playback->setCompanionPlayback(plan.landing, false, {}, {}, true, 1.0f);
        hold = NotchFlight::landingHoldSeconds(m_scene, plan.landing);
    }
    if (context.isCancelled()) {
        recoverInterruptedPlacementTransition(CompanionPlacementTransitionDirection::fromNotch);
        co_return;
    }
    if (hold > 0)
        co_await context.sleepTolerant(seconds(hold));
    if (context.isCancelled()) {
        recoverInterruptedPlacementTransition(CompanionPlacementTransitionDirection::fromNotch);
        co_return;
    }
    handOverAfterDrop();
}

void PlacementModel::handOverAfterDrop()
{
    clearPlacementTransition(CompanionPlacementTransitionDirection::fromNotch);
    rebuildOverlay();
    if (m_notchPresence.joined())
        m_notchPresence.setNotchPresence(NotchPresenceState::crown, false);
    else
        m_autonomyRequests.showNotchPresenceCrown();
    m_stage.setDesktopIsAirborne(false);
    m_stage.setDesktopCompanionLift(0);
    m_landing.triggerLandingResponse(DesktopLandingResponseContext::notchDrop, false);
}

} // namespace plumora
