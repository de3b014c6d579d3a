#include "PlumoraApp/Desktop/Autonomy/DesktopRestAndWake.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraSleepPresenceCopy.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchPresence.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchRestParts.h"
#include "PlumoraApp/Desktop/Autonomy/SleepZFloatSchedule.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechCaptureSession.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"
#include "PlumoraCore/Models/ContextSnapshot.h"

#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace plumora {

DesktopRestAndWake::DesktopRestAndWake(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_screensaverActivationTask(parts.clock, this, QStringLiteral("screensaver-activation")),
      m_screensaverWakeTask(parts.clock, this, QStringLiteral("screensaver-wake"))
{
}

DesktopRestAndWake::~DesktopRestAndWake() = default;

namespace {

// A screensaver that ends this soon after it began leaves the companion as it was.
constexpr double kScreensaverActivationDelaySeconds = 0.45;
constexpr double kScreensaverRestInteractionHoldSeconds = 1.2;

const QString kManualBreakTitle = QStringLiteral("Fablewisp rest");
const QString kManualBreakNote = QStringLiteral("Tap Fablewisp to wake them.");
const QString kScreensaverRestTitle = QStringLiteral("Fablewisp screensaver rest");
const QString kScreensaverRestNote = QStringLiteral("Wake when you return.");

// A rest has no due time of its own: it lasts until something ends it.
QDateTime restDistantFuture()
{
    return QDateTime(QDate(4001, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace

ReminderItem DesktopRestAndWake::restItem(const QString& title, const QString& note) const
{
    return ReminderItem{QUuid::createUuid(), title, note, restDistantFuture()};
}

std::uint64_t DesktopRestAndWake::advanceScreensaverSignalGeneration(bool isActive)
{
    m_screensaverSystemActive = isActive;
    return ++m_screensaverSignalGeneration;
}

bool DesktopRestAndWake::screensaverSignalIsCurrent(std::uint64_t generation, bool isActive) const
{
    return m_screensaverSignalGeneration == generation && m_screensaverSystemActive == isActive;
}

void DesktopRestAndWake::cancelScreensaverTasks()
{
    m_screensaverActivationTask.cancel();
    m_screensaverWakeTask.cancel();
}

void DesktopRestAndWake::startBreakRest()
{
    const ReminderItem item = restItem(kManualBreakTitle, kManualBreakNote);
    m_parts.speech.stopCompanionSpeechPlayback(false);
    m_parts.notchPresence.quietNotchSpeech(false);
    cancelScreensaverTasks();
    CompanionRestController* rest = m_parts.notchRest.rest;
    if (rest) {
        rest->setQueuedRestMode(CompanionQueuedRestMode::manualBreak);
        rest->cancelDesktopSleepTransition();
    }
    m_parts.notchPresence.clearNotchSleepCommentaryCycle();
    clearDesktopSleepCommentaryCycle();
    const QStringList& lines = PlumoraSleepPresenceCopy::sleepTransitionLibrary();
    const auto pick =
        std::min<qsizetype>(qsizetype(m_parts.random.nextUnit() * double(lines.size())), lines.size() - 1);
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop)
        m_parts.stage.setDesktopPresenceMessage(lines.at(pick));
    m_parts.scene.updateState([&item](CompanionRuntimeState& state) { state.queuedReminder = item; });
    if (rest)
        rest->enterScheduledRestMode(item);
}

QCoro::Task<> DesktopRestAndWake::handleScreensaverActivated()
{
    const std::uint64_t generation = advanceScreensaverSignalGeneration(true);
    cancelScreensaverTasks();
    const auto mode = m_parts.notchRest.rest ? m_parts.notchRest.rest->queuedRestMode() : std::nullopt;
    if (mode == CompanionQueuedRestMode::manualBreak)
        co_return;
    // A reminder's own rest takes precedence.
    if (m_parts.scene.state().queuedReminder && mode != CompanionQueuedRestMode::screensaver)
        co_return;
    m_screensaverActivationTask.start([this, generation](TaskContext context) {
        return runScreensaverActivation(std::move(context), generation);
    });
}

QCoro::Task<> DesktopRestAndWake::runScreensaverActivation(TaskContext context, std::uint64_t generation)
{
    co_await context.sleepTolerant(seconds(kScreensaverActivationDelaySeconds));
    CompanionRestController* rest = m_parts.notchRest.rest;
    // Any later signal makes this one stale, even when the cancel came too late.
    if (context.isCancelled() || !screensaverSignalIsCurrent(generation, true) || !rest)
        co_return;
    if (rest->queuedRestMode() == CompanionQueuedRestMode::manualBreak)
        co_return;
    if (m_parts.scene.state().queuedReminder &&
        rest->queuedRestMode() != CompanionQueuedRestMode::screensaver)
        co_return;

    m_parts.speech.stopCompanionSpeechPlayback(false);
    m_parts.notchPresence.quietNotchSpeech(false);
    if (SpeechCaptureSession* capture = m_parts.notchRest.speechCapture) {
        capture->disableContinuousSpeechListening();
        if (capture->desktopIsListening()) {
            // Whatever was said before the screen went away is dropped, never sent and never left
            // in the field as if the user had dictated it; what they had typed stays.
            // The chat model outlives this controller; it is reached through its own guard in
            // case the controller goes while the capture stops.
            const QPointer<DesktopChatModel> chat(&m_parts.chat);
            const QString draftBefore = chat->desktopChatDraft();
            co_await capture->stopSpeechCapture(false, false);
            if (chat)
                chat->setDesktopChatDraft(draftBefore);
        }
    }
    if (context.isCancelled() || !screensaverSignalIsCurrent(generation, true))
        co_return;
    if (rest->queuedRestMode() == CompanionQueuedRestMode::manualBreak)
        co_return;

    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.chat.clearDesktopReplyPreview(false);
    stage.clearCursorAttention();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    const QDateTime now = m_parts.clock.now();
    stage.setDesktopInteractionHoldUntil(now.addMSecs(qint64(kScreensaverRestInteractionHoldSeconds * 1000)));
    m_parts.collaborators.locomotion.holdDesktopPosition();

    const ReminderItem item = restItem(kScreensaverRestTitle, kScreensaverRestNote);
    rest->setQueuedRestMode(CompanionQueuedRestMode::screensaver);
    m_parts.notchPresence.clearNotchSleepCommentaryCycle();
    clearDesktopSleepCommentaryCycle();
    m_parts.scene.updateState([&item](CompanionRuntimeState& state) { state.queuedReminder = item; });
    rest->enterScheduledRestMode(item);
}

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
struct DesktopRestAndWake::ScreensaverWakePlan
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

QString DesktopRestAndWake::restCompanionName() const
{
    return m_parts.chat.companionName();
}

void DesktopRestAndWake::setRestStatus(const QString& status)
{
    if (m_parts.notchRest.status)
        m_parts.notchRest.status->setStatusMessage(status);
}

QCoro::Task<> DesktopRestAndWake::handleScreensaverDeactivated()
{
    advanceScreensaverSignalGeneration(false);
    m_screensaverActivationTask.cancel();
    CompanionRestController* rest = m_parts.notchRest.rest;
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

void DesktopRestAndWake::notchScreensaverWake()
{
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.queuedReminder.reset(); });
    m_parts.notchRest.rest->setQueuedRestMode(std::nullopt);
    if (m_parts.notchRest.placement)
        m_parts.notchRest.placement->notchAmbient().setNotchGreetingPending(true);
    m_parts.notchPresence.clearNotchSleepCommentaryCycle();
    clearDesktopSleepCommentaryCycle();
    setRestStatus(restCompanionName() + QStringLiteral(" stirred awake"));
    m_parts.notchPresence.setNotchPresence(NotchPresenceState::crown, std::nullopt, true, false, std::nullopt,
                                           true);
    m_parts.notchPresence.restartNotchPresenceLoop();
}

void DesktopRestAndWake::desktopScreensaverStop(const QUuid& restID)
{
    DesktopStageModel& stage = m_parts.stage;
    m_parts.collaborators.locomotion.holdDesktopPosition();
    if (m_parts.notchRest.locomotion)
        m_parts.notchRest.locomotion->snapDesktopLiftToSurface();
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.clearCursorAttention();
    clearDesktopSleepCommentaryCycle();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopPendingWakeFullBodyIdleRecovery(false);
    stage.setDesktopPresenceMessage(kWakeStillRestingLine);
    setRestStatus(restCompanionName() + QStringLiteral(" is still waking up"));
    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = kWakeSleepEmote; });
    if (m_parts.notchRest.playback)
        m_parts.notchRest.playback->applyCompanionPlayback(m_parts.notchRest.rest->scheduledRestPlayback(),
                                                           true);

    ScreensaverWakePlan plan = screensaverWakePlan(restID);
    m_screensaverWakeTask.start([this, plan = std::move(plan)](TaskContext context) {
        return runScreensaverWake(std::move(context), plan);
    });
}

std::optional<QString> DesktopRestAndWake::postWakeIdleAnimationName()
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
    return m_parts.notchRest.playback ? m_parts.notchRest.playback->randomIdleAnimationName(nullptr, false)
                                      : std::nullopt;
}

DesktopRestAndWake::ScreensaverWakePlan DesktopRestAndWake::screensaverWakePlan(const QUuid& restID)
{
    CompanionRestController& rest = *m_parts.notchRest.rest;
    ScreensaverWakePlan plan;
    plan.restID = restID;
    const CompanionAnimationPlayback restLoop = rest.clips().scheduledRestPlayback();
    plan.greeting = rest.wakeLines().screensaverWakeGreeting();

    std::optional<QString> wakeClip;
    bool fromIdle = false;
    if (CompanionAnimationResolution* resolution = m_parts.notchRest.resolution) {
        wakeClip = resolution->fullBodySemanticAnimationName(
            {{CompanionAnimationSemanticRole::wake}}, std::nullopt, CompanionAnimationSemanticRoleSet{});
        if (!wakeClip) {
            wakeClip = resolution->fullBodyIdleAnimationName(nullptr);
            fromIdle = true;
        }
    }
    plan.wake = CompanionAnimationPlayback{wakeClip, fromIdle, {}, {}, kWakeEmote};
    plan.stir = rest.clips().screensaverWakeStirPlayback(restLoop.animationName, wakeClip);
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

bool DesktopRestAndWake::screensaverWakeMayGoOn(const TaskContext& context) const
{
    const auto mode = m_parts.notchRest.rest ? m_parts.notchRest.rest->queuedRestMode() : std::nullopt;
    return !context.isCancelled() && !mode && !m_parts.scene.state().queuedReminder &&
           m_parts.scene.activePlacement() == CompanionPlacement::desktop;
}

QCoro::Task<> DesktopRestAndWake::runScreensaverWake(TaskContext context, ScreensaverWakePlan plan)
{
    co_await context.sleepTolerant(seconds(kWakeStillAsleepSeconds));
    CompanionRestController* rest = m_parts.notchRest.rest;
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
        if (m_parts.notchRest.playback)
            m_parts.notchRest.playback->setCompanionPlayback(plan.stir->animationName, false, {}, queue, true,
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
        m_parts.collaborators.locomotion.holdDesktopPosition();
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
        if (m_parts.notchRest.playback)
            m_parts.notchRest.playback->setCompanionPlayback(plan.wake.animationName, plan.wake.loops,
                                                             plan.wake.overlayTracks, queue, true, 1.0f);
    }

    co_await context.sleepTolerant(seconds(plan.settleHold + kWakeSettleMarginSeconds));
    if (!screensaverWakeMayGoOn(context))
        co_return;
    m_parts.collaborators.locomotion.restoreDesktopIdlePose(false, true);
    stage.setDesktopPresenceMessage(plan.greeting);
    setRestStatus(plan.greeting);
    stage.setDesktopInteractionHoldUntil(laterWakeHold(
        stage.desktopInteractionHoldUntil(), wakeSecondsAfter(clock.now(), kWakeGreetingHoldSeconds)));
    // A greeting that names a window title is shown but not spoken.
    const bool speakable =
        !m_parts.notchRest.rest || !m_parts.notchRest.rest->wakeLines().lineCarriesWindowTitle(plan.greeting);
    m_parts.responses.queueDesktopThoughtSpeechIfAvailable(
        speakable ? std::optional<QString>(plan.greeting) : std::nullopt, false);
}

void DesktopRestAndWake::applyDesktopSleepCommentaryCycle()
{
    const SleepCommentaryCycleState step = PlumoraSleepPresenceCopy::nextDesktopSleepCycle(
        m_parts.stage.desktopPresenceMessage(), m_lastDesktopSleepCommentary,
        m_desktopSleepCommentaryVisibleUntil, m_desktopSleepCommentaryNextShowAt, m_parts.clock.now(),
        m_parts.random);
    m_lastDesktopSleepCommentary = step.lastMessage;
    m_desktopSleepCommentaryVisibleUntil = step.visibleUntil;
    m_desktopSleepCommentaryNextShowAt = step.nextShowAt;
    m_parts.stage.setDesktopPresenceMessage(step.message);
    advanceSleepZFloat(m_desktopSleepZFloatNextAt, false, m_parts.clock, m_parts.random,
                       m_parts.notchRest.floats);
}

void DesktopRestAndWake::clearDesktopSleepCommentaryCycle()
{
    m_lastDesktopSleepCommentary.reset();
    m_desktopSleepCommentaryVisibleUntil.reset();
    m_desktopSleepCommentaryNextShowAt.reset();
    m_desktopSleepZFloatNextAt.reset();
}

} // namespace plumora
