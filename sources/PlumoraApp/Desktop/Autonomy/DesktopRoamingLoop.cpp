#include "PlumoraApp/Desktop/Autonomy/DesktopRoamingLoop.h"

#include "PlumoraApp/Desktop/Autonomy/DesktopAmbientReminders.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyContext.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopBehaviorChoice.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopReviewedActivities.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Responses/CompanionRestController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/MenuPanelPresence.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Logging.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace plumora {

// Why a bubble outlives its moment while the menu is open; the journeys turn it on.
Q_LOGGING_CATEGORY(lcBubbleKept, "com.plumora.app.desktop.bubble", QtWarningMsg)

namespace {
using namespace std::chrono_literals;

constexpr Duration kRoamingSuspendedPoll = 450ms;
constexpr Duration kRoamingStageWait = 300ms;
// Only a backstop: choosing a companion restarts the loop at once.
constexpr Duration kRoamingNoCompanionWait = 60s;
constexpr Duration kRoamingRestPoll = 450ms;
constexpr Duration kRoamingHoldStillWait = 60s;
constexpr Duration kRoamingRoutePause = 2s;
constexpr Duration kRoamingWindDownPoll = 450ms;
constexpr Duration kRoamingPhasedWindDownPoll = 350ms;
constexpr double kRoamingHoldWaitMin = 0.35;
constexpr double kRoamingHoldWaitMax = 0.9;
constexpr double kRoamingBreatherCap = 5.0;
constexpr double kRoamingMusicDanceBreather = 0.35;
constexpr double kRoamingMusicDanceSpacing = 75;
constexpr double kRoamingMusicSettleTime = 60;

} // namespace

DesktopRoamingLoop::DesktopRoamingLoop(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_roamingTask(parts.clock, this, QStringLiteral("desktop-roaming"))
{
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this,
            &DesktopRoamingLoop::companionChoiceChanged);
}

DesktopRoamingLoop::~DesktopRoamingLoop() = default;

void DesktopRoamingLoop::startDesktopRoaming()
{
    const bool wasRoaming = isRoaming();
    m_parts.collaborators.reminders.seedReminderBaselinesIfNeeded();
    m_roamingTask.start([this](TaskContext context) { return runDesktopRoamingLoop(std::move(context)); });
    if (!wasRoaming)
        Q_EMIT roamingChanged();
}

void DesktopRoamingLoop::stopDesktopRoaming()
{
    const bool wasRoaming = isRoaming();
    m_roamingTask.cancel();
    if (wasRoaming)
        Q_EMIT roamingChanged();
}

void DesktopRoamingLoop::companionChoiceChanged()
{
    if (!m_awaitingCompanion)
        return;
    m_awaitingCompanion = false;
    if (isRoaming())
        startDesktopRoaming();
}

bool DesktopRoamingLoop::isRoaming() const
{
    return m_roamingTask.isRunning() && !m_roamingTask.handle().isCancelled();
}

QCoro::Task<> DesktopRoamingLoop::runDesktopRoamingLoop(TaskContext context)
{
    while (!context.isCancelled()) {
        bool failed = false;
        try {
            co_await runRoamingPass(context);
        } catch (const TaskCancelled&) {
            throw;
        } catch (const std::exception& error) {
            // A failing behaviour must not end the companion's life on the desktop.
            qCWarning(lcApp) << "roaming pass failed:" << error.what();
            failed = true;
        }
        if (failed)
            co_await context.sleep(kRoamingSuspendedPoll);
    }
}

QCoro::Task<> DesktopRoamingLoop::runRoamingPass(TaskContext context)
{
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = m_parts.clock;
    // Every pass follows one of the loop's waits.
    m_parts.collaborators.reminders.maybeDetectScreenBreak();

    if (m_parts.gates.shouldSuspendDesktopAutonomy(false)) {
        // Only the open menu holds the figure: end a reaction and a stale bubble meanwhile.
        const char* bubbleKeptBy = m_parts.gates.desktopAutonomySuspension(true);
        if (!bubbleKeptBy) {
            m_parts.responses.finishDesktopResponseIfNeeded();
            const auto& hold = stage.desktopInteractionHoldUntil();
            bubbleKeptBy = hold && *hold > clock.now()                       ? "its hold"
                           : m_parts.gates.conversationActive()              ? "a conversation"
                           : m_parts.activities.desktopActivityHasExitPose() ? "an activity's exit pose"
                                                                             : nullptr;
            if (stage.desktopPresenceMessage() && !bubbleKeptBy)
                stage.setDesktopPresenceMessage(std::nullopt);
        }
        noteBubbleKept(stage.desktopPresenceMessage() ? bubbleKeptBy : nullptr);
        co_await context.sleep(kRoamingSuspendedPoll);
        co_return;
    }
    noteBubbleKept(nullptr);

    armMusicDanceBoostIfDue();

    const DesktopStagePresenceEnforcement presence =
        co_await m_parts.collaborators.locomotion.stagePresence().enforceDesktopStagePresence(context);
    if (presence == DesktopStagePresenceEnforcement::enteredStage)
        co_return;
    if (presence == DesktopStagePresenceEnforcement::notReady) {
        // A scene that loads is polled; no companion at all is waited for without waking.
        if (m_parts.scene.selectedPack() != nullptr) {
            co_await context.sleep(kRoamingStageWait);
            co_return;
        }
        m_awaitingCompanion = true;
        const bool cancelled = co_await context.sleepTolerant(kRoamingNoCompanionWait);
        m_awaitingCompanion = false;
        if (cancelled)
            throw TaskCancelled();
        co_return;
    }

    if (m_parts.collaborators.rest.applyQueuedReminderRestIfNeeded()) {
        co_await context.sleep(kRoamingRestPoll);
        co_return;
    }

    if (m_parts.gates.conversationActive()) {
        m_parts.responses.finishDesktopResponseIfNeeded();
        co_await context.sleep(
            nonNegativeSeconds(std::min(m_parts.choice.nextDesktopBreatherDuration(), kRoamingBreatherCap)));
        if (!m_parts.gates.shouldSuspendDesktopAutonomy(false))
            co_await m_parts.choice.performNextDesktopAmbientActivity(context);
        co_return;
    }

    const auto& holdUntil = stage.desktopInteractionHoldUntil();
    const double hold = holdUntil ? secondsBetween(clock.now(), *holdUntil) : 0;
    if (hold > 0) {
        if (!m_parts.gates.companionSwapRunning())
            m_parts.gates.settleDesktopAutonomyMovementIfNeeded();
        m_parts.responses.finishDesktopResponseIfNeeded();
        co_await context.sleep(
            nonNegativeSeconds(std::clamp(hold, kRoamingHoldWaitMin, kRoamingHoldWaitMax)));
        co_return;
    }

    if (m_parts.activities.desktopActivityHasExitPose()) {
        m_parts.activities.windDownDesktopPhasedActivityForConversationIfNeeded();
        co_await context.sleep(kRoamingWindDownPoll);
        co_return;
    }
    if (m_parts.activities.currentDesktopBaseIsPhasedActivityWindDown()) {
        co_await context.sleep(kRoamingPhasedWindDownPoll);
        co_return;
    }

    m_parts.responses.finishDesktopResponseIfNeeded();
    m_parts.collaborators.locomotion.pauseDesktopMovement(false, false, true);
    if (!m_parts.walkRoute.empty()) {
        co_await walkNextRouteLeg(context);
        co_return;
    }
    if (m_parts.holdsStill) {
        co_await context.sleep(kRoamingHoldStillWait);
        co_return;
    }
    const double breather =
        m_parts.context.pendingMusicDanceBoostArmedAt() &&
                m_parts.context.currentContextCategory() == CompanionContextCategory::music
            ? kRoamingMusicDanceBreather
            : m_parts.choice.nextDesktopBreatherDuration();
    co_await context.sleep(nonNegativeSeconds(std::min(breather, kRoamingBreatherCap)));
    const auto& holdAfter = stage.desktopInteractionHoldUntil();
    const bool holdExpired = !holdAfter || *holdAfter <= clock.now();
    if (!m_parts.gates.shouldSuspendDesktopAutonomy(false) && !m_parts.menu.menuPresented() &&
        !m_parts.gates.desktopAutonomyHardBlockedIgnoringMenu() && holdExpired)
        co_await m_parts.choice.performNextDesktopAmbientActivity(context);
}

QCoro::Task<> DesktopRoamingLoop::walkNextRouteLeg(TaskContext context)
{
    DesktopLocomotionController& locomotion = m_parts.collaborators.locomotion;
    const double target = m_parts.walkRoute[m_nextRoutePoint];
    m_nextRoutePoint = (m_nextRoutePoint + 1) % m_parts.walkRoute.size();
    const double distance = std::abs(target - locomotion.currentDesktopProgress(m_parts.clock.now()));
    // At the plain walking pace and its own clip, with no random stretch.
    const DesktopTravelPlan plan{
        .targetProgress = target,
        .pace = DesktopTravelPace::walk,
        .duration = DesktopTravelPlan::travelDuration(distance, DesktopTravelPace::walk, std::nullopt, 1.0)};
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await.
    QCoro::Task<> walk = locomotion.performDesktopWalkCycle(context, plan, false);
    co_await std::move(walk);
    co_await context.sleep(kRoamingRoutePause);
}

void DesktopRoamingLoop::noteBubbleKept(const char* keeper)
{
    if (keeper == m_bubbleKeptBy)
        return;
    const bool wasKept = m_bubbleKeptBy != nullptr;
    m_bubbleKeptBy = keeper;
    if (keeper)
        qCDebug(lcBubbleKept) << "with the menu open, the bubble stays for" << keeper;
    else if (wasKept)
        qCDebug(lcBubbleKept) << "nothing keeps the bubble any longer";
}

void DesktopRoamingLoop::armMusicDanceBoostIfDue()
{
    if (m_parts.context.pendingMusicDanceBoostArmedAt() ||
        m_parts.context.currentContextCategory() != CompanionContextCategory::music)
        return;
    const QDateTime now = m_parts.clock.now();
    if (secondsBetween(m_parts.context.desktopLastMusicDanceAt(), now) <= kRoamingMusicDanceSpacing)
        return;
    const auto shift = m_parts.context.latestContextShift();
    if (shift && secondsBetween(shift->switchedAt, now) > kRoamingMusicSettleTime)
        m_parts.context.setPendingMusicDanceBoostArmedAt(now);
}

} // namespace plumora
