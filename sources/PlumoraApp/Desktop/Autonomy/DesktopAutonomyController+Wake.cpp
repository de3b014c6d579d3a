#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionNaming.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

// The companion sleeps on this long after the user is back, so the wake does not start under a
// fading lock screen.
constexpr double kWakeStillAsleepSeconds = 1.8;
constexpr double kWakeSettleMarginSeconds = 0.46;
constexpr double kWakeInteractionMarginSeconds = 10;
constexpr double kWakeGreetingHoldSeconds = 6.2;
constexpr double kWakeHoldWithoutScene = 0.92;
constexpr double kWakeHoldMinimum = 0.38;
constexpr double kWakeHoldMaximum = 1.65;
constexpr double kStirWithoutScene = 0.62;
constexpr double kStirMinimum = 0.34;
constexpr double kStirMaximum = 13.5;

const QString kWakeStillRestingLine = QStringLiteral("Shh\u2026 I'm resting.");
const QString kWakeEmote = QStringLiteral("wake");
const QString kWakeSleepEmote = QStringLiteral("sleep");

QDateTime wakeSecondsAfter(const QDateTime& start, double seconds)
{
    return start.addMSecs(qint64(std::llround(seconds * 1000)));
}

QDateTime laterWakeHold(const std::optional<QDateTime>& current, const QDateTime& candidate)
{
    return current && *current > candidate ? *current : candidate;
}

} // namespace

// What the staged wake plays, decided once when the user comes back.
struct DesktopAutonomyController::ScreensaverWakePlan
{
    QUuid restID;
    QString greeting;
    CompanionAnimationPlayback wake;
    std::optional<CompanionAnimationPlayback> stir;
    std::optional<QString> followUpWake;
    std::optional<QString> postWakeIdle;
    double stirSeconds = 0;
    double followUpHold = 0;
    double settleHold = 0;
};

QString DesktopAutonomyController::restCompanionName() const
{
    return desktopCompanionName(m_parts.stage.neighbours(), m_parts.scene);
}

void DesktopAutonomyController::setRestStatus(const QString& status)
{
    if (m_notchRest.status)
        m_notchRest.status->setStatusMessage(status);
}

QCoro::Task<> DesktopAutonomyController::handleScreensaverDeactivated()
{
    advanceScreensaverSignalGeneration(false);
    m_screensaverActivationTask.cancel();
    CompanionRestController* rest = m_notchRest.rest;
    if (!rest || rest->queuedRestMode() != CompanionQueuedRestMode::screensaver)
        co_return;
    const auto& queued = m_parts.scene.state().queuedReminder;
    if (!queued)
        co_return;
    const QUuid restID = queued->id;
    rest->cancelDesktopSleepTransition();
    m_screensaverWakeTask.cancel();
    if (m_parts.scene.activePlacement() == CompanionPlacement::notch)
        notchScreensaverWake();
    else
        desktopScreensaverStop(restID);
}

void DesktopAutonomyController::notchScreensaverWake()
{
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.queuedReminder.reset(); });
    m_notchRest.rest->setQueuedRestMode(std::nullopt);
    if (CompanionSpeechControl* speech = m_parts.stage.neighbours().speech)
        speech->scheduleWakeWordSync();
    if (m_notchRest.placement)
        m_notchRest.placement->notchAmbient().setNotchGreetingPending(true);
    clearNotchSleepCommentaryCycle();
    clearDesktopSleepCommentaryCycle();
    setRestStatus(restCompanionName() + QStringLiteral(" stirred awake"));
    setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt, true);
    startNotchPresenceLoop();
}

void DesktopAutonomyController::desktopScreensaverStop(const QUuid& restID)
{
    DesktopStageModel& stage = m_parts.stage;
    if (m_neighbours.locomotion)
        m_neighbours.locomotion->holdDesktopPosition();
    if (m_notchRest.locomotion)
        m_notchRest.locomotion->snapDesktopLiftToSurface();
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.clearCursorAttention();
    clearDesktopSleepCommentaryCycle();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopPendingWakeFullBodyIdleRecovery(false);
    stage.setDesktopPresenceMessage(kWakeStillRestingLine);
    setRestStatus(restCompanionName() + QStringLiteral(" is still waking up"));
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = kWakeSleepEmote; });
    if (m_notchRest.playback)
        m_notchRest.playback->applyCompanionPlayback(m_notchRest.rest->scheduledRestPlayback(), true);

    ScreensaverWakePlan plan = screensaverWakePlan(restID);
    m_screensaverWakeTask.start([this, plan = std::move(plan)](TaskContext context) {
        return runScreensaverWake(std::move(context), plan);
    });
}

std::optional<QString> DesktopAutonomyController::postWakeIdleAnimationName()
{
    std::vector<const CompanionIdleVariantManifest*> kept;
    if (const CompanionPack* pack = m_parts.scene.selectedPack(); pack && pack->animations())
        for (const CompanionIdleVariantManifest& variant : pack->animations()->idle) {
            const QString lowered = variant.animation.toLower();
            // Overlay-track clips only pose part of the figure.
            if (!lowered.startsWith(u"track0/") && !lowered.contains(u"_0_"))
                kept.push_back(&variant);
        }
    if (const auto index = weightedChoiceIndex(
            kept, [](const auto* variant) { return variant->weight; }, m_parts.random))
        return kept[*index]->animation;
    return m_notchRest.playback ? m_notchRest.playback->randomIdleAnimationName(nullptr, false)
                                : std::nullopt;
}

DesktopAutonomyController::ScreensaverWakePlan
DesktopAutonomyController::screensaverWakePlan(const QUuid& restID)
{
    CompanionRestController& rest = *m_notchRest.rest;
    ScreensaverWakePlan plan;
    plan.restID = restID;
    const CompanionAnimationPlayback restLoop = rest.scheduledRestPlayback();
    plan.greeting = rest.screensaverWakeGreeting();

    std::optional<QString> wakeClip;
    bool fromIdle = false;
    if (CompanionAnimationResolution* resolution = m_notchRest.resolution) {
        wakeClip = resolution->fullBodySemanticAnimationName(
            {{CompanionAnimationSemanticRole::wake}}, std::nullopt, CompanionAnimationSemanticRoleSet{});
        if (!wakeClip) {
            wakeClip = resolution->fullBodyIdleAnimationName(nullptr);
            fromIdle = true;
        }
    }
    plan.wake = CompanionAnimationPlayback{wakeClip, fromIdle, {}, {}, kWakeEmote};
    plan.stir = rest.screensaverWakeStirPlayback(restLoop.animationName, wakeClip);
    if (plan.stir && wakeClip && plan.stir->animationName != wakeClip)
        plan.followUpWake = wakeClip;
    plan.postWakeIdle = postWakeIdleAnimationName();

    const auto scene = m_parts.scene.companionScene();
    plan.stirSeconds = scene
                           ? std::clamp(scene->duration(plan.stir ? plan.stir->animationName : std::nullopt),
                                        kStirMinimum, kStirMaximum)
                           : kStirWithoutScene;
    const double wakeHold = std::clamp(scene ? scene->duration(wakeClip) : kWakeHoldWithoutScene,
                                       kWakeHoldMinimum, kWakeHoldMaximum);
    plan.followUpHold = plan.followUpWake ? wakeHold : 0;
    plan.settleHold = plan.stir ? plan.followUpHold : wakeHold;
    return plan;
}

bool DesktopAutonomyController::screensaverWakeMayGoOn(const TaskContext& context) const
{
    const auto mode = m_notchRest.rest ? m_notchRest.rest->queuedRestMode() : std::nullopt;
    return !context.isCancelled() && !mode && !m_parts.scene.state().queuedReminder &&
           m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

QCoro::Task<> DesktopAutonomyController::runScreensaverWake(TaskContext context, ScreensaverWakePlan plan)
{
    co_await context.sleepTolerant(seconds(kWakeStillAsleepSeconds));
    CompanionRestController* rest = m_notchRest.rest;
    const auto& queued = m_parts.scene.state().queuedReminder;
    if (context.isCancelled() || !rest || rest->queuedRestMode() != CompanionQueuedRestMode::screensaver ||
        !queued || queued->id != plan.restID ||
        m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        co_return;

    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = m_parts.clock;
    const auto endRest = [&] {
        m_parts.scene.updateState([](CompanionRuntimeState& state) { state.queuedReminder.reset(); });
        rest->setQueuedRestMode(std::nullopt);
        if (CompanionSpeechControl* speech = stage.neighbours().speech)
            speech->scheduleWakeWordSync();
        stage.setDesktopPendingWakeFullBodyIdleRecovery(true);
    };
    const auto showEmote = [&](const QString& emote) {
        m_parts.scene.updateState([&](CompanionRuntimeState& state) {
            state.lastEmote = emote;
            state.emotion = CompanionPlaybackRules::emotionFromEmote(emote, clock);
        });
    };

    if (plan.stir) {
        stage.setDesktopInteractionHoldUntil(
            laterWakeHold(stage.desktopInteractionHoldUntil(),
                          wakeSecondsAfter(clock.now(), plan.stirSeconds + plan.followUpHold +
                                                            kWakeInteractionMarginSeconds)));
        endRest();
        stage.setDesktopPresenceMessage(std::nullopt);
        showEmote(plan.stir->emote);
        setRestStatus(restCompanionName() + QStringLiteral(" is stirring awake"));
        stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
        std::vector<NativeSpineQueuedAnimation> queue;
        if (plan.followUpWake)
            queue.push_back({*plan.followUpWake, plan.wake.loops, 0.0f});
        if (plan.postWakeIdle && !plan.wake.loops &&
            (queue.empty() || queue.back().animationName != *plan.postWakeIdle))
            queue.push_back({*plan.postWakeIdle, true, 0.0f});
        if (m_notchRest.playback)
            m_notchRest.playback->setCompanionPlayback(plan.stir->animationName, false, {}, queue, true,
                                                       1.0f);

        co_await context.sleepTolerant(seconds(plan.stirSeconds));
        if (!screensaverWakeMayGoOn(context))
            co_return;
        if (plan.followUpWake) {
            showEmote(plan.wake.emote);
            setRestStatus(restCompanionName() + QStringLiteral(" is waking up"));
        }
    } else {
        endRest();
        stage.beginDesktopMotionSequence();
        if (m_neighbours.locomotion)
            m_neighbours.locomotion->holdDesktopPosition();
        stage.clearCursorAttention();
        stage.setDesktopActionMenuVisible(false);
        m_parts.chat.setDesktopChatExpanded(false);
        stage.setDesktopInteractionHoldUntil(
            wakeSecondsAfter(clock.now(), plan.settleHold + kWakeInteractionMarginSeconds));
        stage.setDesktopPresenceMessage(std::nullopt);
        stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
        showEmote(plan.wake.emote);
        setRestStatus(restCompanionName() + QStringLiteral(" is waking up"));
        std::vector<NativeSpineQueuedAnimation> queue;
        if (!plan.wake.loops && plan.postWakeIdle)
            queue.push_back({*plan.postWakeIdle, true, 0.0f});
        if (m_notchRest.playback)
            m_notchRest.playback->setCompanionPlayback(plan.wake.animationName, plan.wake.loops,
                                                       plan.wake.overlayTracks, queue, true, 1.0f);
    }

    co_await context.sleepTolerant(seconds(plan.settleHold + kWakeSettleMarginSeconds));
    if (!screensaverWakeMayGoOn(context))
        co_return;
    if (m_neighbours.locomotion)
        m_neighbours.locomotion->restoreDesktopIdlePose(false, true);
    stage.setDesktopPresenceMessage(plan.greeting);
    setRestStatus(plan.greeting);
    stage.setDesktopInteractionHoldUntil(laterWakeHold(
        stage.desktopInteractionHoldUntil(), wakeSecondsAfter(clock.now(), kWakeGreetingHoldSeconds)));
    // A greeting that names a window title is shown but not spoken.
    const bool speakable = !m_notchRest.rest || !m_notchRest.rest->lineCarriesWindowTitle(plan.greeting);
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(
        speakable ? std::optional<QString>(plan.greeting) : std::nullopt, false);
}

} // namespace plumora
