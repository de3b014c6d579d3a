#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionNotchActivities.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopMotionRestPorts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRequests.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/ContinuousListeningSwitch.h"
#include "PlumoraAppSupport/Clock.h"

#include <algorithm>

namespace plumora {

namespace {

const QString kSleepEmote = QStringLiteral("sleep");

QDateTime restSecondsAfter(const QDateTime& start, double seconds)
{
    return start.addMSecs(qint64(std::llround(seconds * 1000)));
}

} // namespace

CompanionRestController::CompanionRestController(Parts parts, QObject* parent)
    : QObject(parent), m_stage(parts.stage), m_autonomy(parts.autonomy),
      m_autonomyRequests(parts.autonomyRequests), m_scene(parts.scene), m_chat(parts.chat),
      m_playback(parts.playback), m_responses(parts.responses), m_status(parts.status),
      m_speech(parts.speech), m_settling(parts.settling), m_listening(parts.listening), m_notch(parts.notch),
      m_clips({.scene = parts.scene, .resolution = parts.resolution, .playback = parts.playback}),
      m_wakeLines({.scene = parts.scene,
                   .autonomy = parts.autonomy,
                   .random = parts.random,
                   .contextMemory = parts.contextMemory}),
      m_sleepTransition(parts.stage.clock(), this, QStringLiteral("sleep transition"))
{
}

CompanionRestController::~CompanionRestController() = default;

bool CompanionRestController::restIsQueued() const
{
    return m_scene.state().queuedReminder.has_value();
}

QString CompanionRestController::companionName() const
{
    return m_chat.companionName();
}

void CompanionRestController::snapLiftToSurface()
{
    m_stage.setDesktopCompanionLift(0);
}

std::optional<double> CompanionRestController::applyFallingAsleep()
{
    const CompanionAnimationPlayback loop = scheduledRestPlayback();
    const auto entry = m_clips.scheduledRestEntryPlayback(loop.animationName);
    if (!entry || !loop.animationName) {
        m_playback.applyCompanionPlayback(loop, true);
        return std::nullopt;
    }
    // The loop follows the entry through the queue, so no step is needed when the entry ends.
    const CompanionAnimationPlayback request{
        entry->animationName, false, {{*loop.animationName, true, 0.0f}}, {}, entry->emote};
    m_playback.applyCompanionPlayback(request, true);
    const auto scene = m_scene.companionScene();
    return scene ? std::max(shortestEntrySeconds, scene->duration(entry->animationName))
                 : entrySecondsWithoutScene;
}

void CompanionRestController::enterScheduledRestMode(const ReminderItem& /*reminder*/)
{
    if (m_scene.activePlacement() == CompanionPlacement::notch)
        enterRestInNotch();
    else
        enterRestOnDesktop();
}

void CompanionRestController::enterRestInNotch()
{
    m_sleepTransition.cancel();
    m_speech.invalidateNotchSpeech();
    if (m_speech.notchSpeechPlaying())
        m_speech.stopCompanionSpeechPlayback(false);
    m_notch.resetNotchActivity();
    Clock& clock = m_stage.clock();
    m_scene.updateState([&clock](CompanionRuntimeState& state) {
        state.lastEmote = kSleepEmote;
        state.emotion = CompanionEmotionState::neutral(clock);
    });
    m_status.setStatusMessage(companionName() + QStringLiteral(" is taking a break"));

    if (const auto entrySeconds = applyFallingAsleep()) {
        m_sleepTransition.start([this, entrySeconds](TaskContext context) -> QCoro::Task<> {
            const auto wait = seconds(*entrySeconds);
            co_await context.sleepTolerant(wait);
            context.checkCancellation();
            // The entry may have been replaced meanwhile; only a rest still in place loops on.
            const auto& state = m_scene.state();
            if (state.queuedReminder && state.activePlacement == CompanionPlacement::notch &&
                state.lastEmote == kSleepEmote)
                m_playback.applyCompanionPlayback(scheduledRestPlayback(), true);
        });
    }
    m_autonomyRequests.applyNotchSleepPresence(false);
}

void CompanionRestController::enterRestOnDesktop()
{
    m_stage.beginDesktopMotionSequence();
    m_settling.holdDesktopPosition();
    snapLiftToSurface();
    m_sleepTransition.cancel();
    m_listening.disableContinuousSpeechListening();
    m_stage.setDesktopActionMenuVisible(false);
    m_chat.setDesktopChatExpanded(false);
    m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    m_status.setStatusMessage(companionName() + QStringLiteral(" is taking a break"));
    Clock& clock = m_stage.clock();
    m_scene.updateState([&clock](CompanionRuntimeState& state) {
        state.lastEmote = kSleepEmote;
        state.emotion = CompanionEmotionState::neutral(clock);
    });

    if (const auto entrySeconds = applyFallingAsleep()) {
        m_stage.setDesktopInteractionHoldUntil(
            restSecondsAfter(clock.now(), entryInteractionMarginSeconds + *entrySeconds));
        m_sleepTransition.start([entrySeconds](TaskContext context) -> QCoro::Task<> {
            const auto wait = seconds(*entrySeconds);
            co_await context.sleepTolerant(wait);
        });
    }
}

bool CompanionRestController::applyQueuedReminderRestIfNeeded()
{
    if (!m_scene.state().queuedReminder)
        return false;
    const bool onDesktop = m_scene.activePlacement() == CompanionPlacement::desktop;
    if (m_sleepTransition.isRunning()) {
        if (onDesktop)
            m_autonomyRequests.applyDesktopSleepCommentaryCycle();
        return true;
    }
    if (m_scene.state().lastEmote != kSleepEmote || m_stage.desktopIsWalking() ||
        m_stage.desktopIsDragging() || m_stage.desktopIsAirborne()) {
        m_settling.holdDesktopPosition();
        m_stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
        Clock& clock = m_stage.clock();
        m_scene.updateState([&clock](CompanionRuntimeState& state) {
            state.lastEmote = kSleepEmote;
            state.emotion = CompanionEmotionState::neutral(clock);
        });
        m_stage.setDesktopPresenceMessage(std::nullopt);
        m_playback.applyCompanionPlayback(scheduledRestPlayback(), true);
    }
    if (onDesktop)
        m_autonomyRequests.applyDesktopSleepCommentaryCycle();
    return true;
}

void CompanionRestController::wakeFromQueuedReminder()
{
    Q_EMIT screensaverTasksCancelRequested();
    m_queuedRestMode.reset();
    m_sleepTransition.cancel();
    const bool inNotch = m_scene.activePlacement() == CompanionPlacement::notch;
    m_scene.updateState([](CompanionRuntimeState& state) { state.queuedReminder.reset(); });
    Q_EMIT notchSleepCommentaryClearRequested();
    Q_EMIT desktopSleepCommentaryClearRequested();
    snapLiftToSurface();
    m_stage.setDesktopPendingWakeFullBodyIdleRecovery(false);

    if (inNotch) {
        wakeInNotch();
        return;
    }
    m_stage.setDesktopPendingWakeFullBodyIdleRecovery(true);
    m_responses.triggerDesktopResponse(m_clips.wakePlayback(), companionName() + QStringLiteral(" woke up"),
                                       m_wakeLines.wakePresenceMessageAfterRest(), desktopWakeHoldSeconds,
                                       true);
}

void CompanionRestController::wakeInNotch()
{
    m_notchGreetingPending = true;
    m_stage.setDesktopPresenceMessage(std::nullopt);
    m_status.setStatusMessage(companionName() + QStringLiteral(" woke up"));
    m_autonomyRequests.showNotchPresenceCrown();

    const auto exit = m_clips.canonicalSleepExitAnimationName();
    if (!exit) {
        Q_EMIT notchPresenceLoopStartRequested();
        return;
    }
    m_playback.applyCompanionPlayback({exit, false, {}, {}, QStringLiteral("wake")}, true);
    const auto scene = m_scene.companionScene();
    const double exitSeconds =
        scene ? std::max(shortestNotchExitSeconds, scene->duration(exit)) : notchExitSecondsWithoutScene;
    m_sleepTransition.start([this, exitSeconds](TaskContext context) -> QCoro::Task<> {
        const auto wait = seconds(exitSeconds);
        co_await context.sleepTolerant(wait);
        context.checkCancellation();
        if (m_scene.activePlacement() == CompanionPlacement::notch && !m_scene.state().queuedReminder)
            Q_EMIT notchPresenceLoopStartRequested();
    });
}

} // namespace plumora
