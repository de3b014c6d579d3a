#include "PlumoraApp/Desktop/Placement/PlacementModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/NotchFlightAnimations.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestTransitions.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr double kNotchFlightHoldSeconds = 1.2;
constexpr double kNotchTargetProgress = 0.5;
// Frames of a placement move.
constexpr Duration kPlacementFrame = std::chrono::milliseconds(16);

} // namespace

void PlacementModel::withoutAnimation(const std::function<void()>& body)
{
    m_animation.viewTransaction()->withoutAnimation(body);
}

void PlacementModel::startPhysics(TaskBody body)
{
    // Every figure motion (a flight, a drop, a throw) shares the landing part's one task, so any
    // new one, or cancelling the physics, interrupts the move.
    m_landing.startDesktopPhysics(std::move(body));
}

void PlacementModel::cancelPhysics()
{
    m_landing.cancelDesktopPhysics();
}

double PlacementModel::notchPortalLift(const std::optional<ScreenInfo>& screen, const QSizeF& stageSize,
                                       const QSizeF& avatarSize) const
{
    const CompanionPack* pack = m_scene.selectedPack();
    const std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    return NotchFlight::portalLift(screen, stageSize, avatarSize,
                                   m_stage.figureFloorOffset(packID, avatarSize));
}

double PlacementModel::portalLiftNow() const
{
    const auto screen = currentStageScreen();
    const QSizeF stageSize = screen ? screen->visibleFrame.size() : QSizeF();
    return notchPortalLift(screen, stageSize, desktopAvatarSize(m_scene.selectedPack()));
}

void PlacementModel::quietDesktopForNotchFlight(const QDateTime& now)
{
    m_speechControl.stopCompanionSpeechPlayback(false);
    m_speechControl.invalidateNotchSpeech();
    m_responses.invalidateDesktopThoughtSpeech();
    m_stage.setDesktopActionMenuVisible(false);
    m_chat.setDesktopChatExpanded(false);
    m_stage.setDesktopPresenceMessage(std::nullopt);
    m_chat.clearDesktopReplyPreview(false);
    m_stage.clearCursorAttention();
    m_nook.setNookExpanded(false);
    m_rest.cancelDesktopSleepTransition();
    Q_EMIT summonedOffThePerch();
    m_stage.beginDesktopMotionSequence();
    m_settling.holdDesktopPosition();
    cancelPhysics();
    m_stage.setDesktopIsDragging(false);
    m_stage.setDesktopIsAirborne(false);
    m_stage.setDesktopInteractionHoldUntil(now.addMSecs(qint64(kNotchFlightHoldSeconds * 1000)));
    if (m_notchPresence.joined())
        m_notchPresence.setNotchPresence(NotchPresenceState::crown, true);
    else
        m_autonomyRequests.showNotchPresenceCrown();
    m_scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("notch"); });
}

void PlacementModel::playNotchFlightClips(const NotchFlightClips& clips, double liftDelay)
{
    if (!m_playback)
        return;
    if (clips.leap) {
        std::vector<NativeSpineQueuedAnimation> queued;
        if (clips.glide)
            queued.push_back({*clips.glide, true, float(liftDelay)});
        m_playback->setCompanionPlayback(clips.leap, false, {}, std::move(queued), true, 1.0f);
    } else {
        m_playback->setCompanionPlayback(clips.glide, true, {}, {}, true, 1.0f);
    }
}

void PlacementModel::sendDesktopCompanionToNotch()
{
    if (m_scene.activePlacement() != CompanionPlacement::desktop || m_transition)
        return;
    Clock& clock = m_stage.clock();
    quietDesktopForNotchFlight(clock.now());

    const NotchFlightClips clips = NotchFlight::chooseClips(m_scene, &m_resolution, m_playback, &m_random);
    const double liftDelay = clips.leap ? m_resolution.notchAscentLiftDelay(clips.leap) : 0.0;
    const double duration =
        NotchFlight::transitionSeconds(NotchFlight::glideSeconds(m_scene, clips.glide), liftDelay);

    setNotchPortalSnapshot(std::nullopt);
    const QDateTime now = clock.now();
    beginPlacementTransition(CompanionPlacementTransitionDirection::toNotch, duration, now);
    rebuildOverlay();
    playNotchFlightClips(clips, liftDelay);

    FlightPlan plan;
    plan.duration = duration;
    plan.liftDelay = liftDelay;
    plan.startProgress = m_stage.currentDesktopProgress(now);
    plan.startLift = m_stage.desktopCompanionLift();
    plan.portalLift = portalLiftNow();
    startPhysics([this, plan](TaskContext context) { return flyToNotch(std::move(context), plan); });
}

QCoro::Task<> PlacementModel::flyToNotch(TaskContext context, FlightPlan plan)
{
    Clock& clock = m_stage.clock();
    const Duration start = clock.monotonicNow();
    while (!context.isCancelled()) {
        const double elapsed = toSeconds(clock.monotonicNow() - start);
        const double overall = std::clamp(elapsed / plan.duration, 0.0, 1.0);
        const double motion = std::clamp(
            (elapsed - plan.liftDelay) / std::max(plan.duration - plan.liftDelay, 0.001), 0.0, 1.0);
        const double eased = NotchFlight::smoothstep(motion);
        withoutAnimation([&] {
            m_stage.setDesktopIsAirborne(motion > 0);
            m_stage.setDesktopCompanionProgress(plan.startProgress +
                                                eased * (kNotchTargetProgress - plan.startProgress));
            m_stage.setDesktopCompanionLift(plan.startLift + eased * (plan.portalLift - plan.startLift));
        });
        if (overall >= 1)
            break;
        co_await context.sleepTolerant(kPlacementFrame);
    }
    if (context.isCancelled()) {
        recoverInterruptedPlacementTransition(CompanionPlacementTransitionDirection::toNotch);
        co_return;
    }
    arriveInNotch();
}

void PlacementModel::arriveInNotch()
{
    // The companion is in the notch before the move is over, as it is on the desktop before the
    // move down is: whoever waits for the move to end (a friend's gift) sees where it ended.
    m_scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    m_defaults.setString(QString::fromLatin1(activePlacementKey), rawValue(CompanionPlacement::notch));
    clearPlacementTransition(CompanionPlacementTransitionDirection::toNotch);
    m_stage.setDesktopIsAirborne(false);
    m_stage.setDesktopCompanionLift(0);

    const auto* settings = m_stage.settings();
    m_nook.setPendingNookEntryPlayback(!settings ||
                                       settings->featureFlags().nooks != PlumoraFeatureAvailability::off);
    // The request is consumed here so it does not outlive the arrival; the nook opens its editor.
    const bool editOnArrival = m_nook.pendingNookEditEntry();
    if (editOnArrival)
        m_nook.setPendingNookEditEntry(false);
    // The greeting waits for a companion that shows in the band, not in its room.
    m_ambient->setNotchGreetingPending(!shouldRenderActiveNookSurface());

    if (m_notchPresence.joined()) {
        if (m_notchPresence.notchPresenceState() != NotchPresenceState::crown)
            m_notchPresence.setNotchPresence(NotchPresenceState::crown, false);
    } else {
        m_autonomyRequests.showNotchPresenceCrown();
    }
    if (m_playback) {
        const CompanionAnimationPlayback crown =
            m_animation.notch()->notchPresencePlayback(NotchPresenceState::crown);
        m_scene.updateState([&crown](CompanionRuntimeState& state) { state.lastEmote = crown.emote; });
        m_playback->applyCompanionPlayback(crown, true);
    }
    m_notchPresence.startNotchPresenceLoop();
    m_speechControl.invalidateNotchSpeech();
    m_status.setStatusMessage(companionName() + QStringLiteral(" settled into the notch"));
    rebuildOverlay();
    if (editOnArrival)
        emit nookEditEntryArrived();
}

} // namespace plumora
