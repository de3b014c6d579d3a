#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Placement/NotchAmbientBeats.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/DesktopLandingController.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/CompanionSpeechPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <algorithm>

namespace plumora {

namespace {

QDateTime afterSeconds(const QDateTime& from, double value)
{
    return from.addMSecs(qint64(value * 1000.0));
}

} // namespace

// The scenes of the new pack, loading while the old companion says goodbye.
struct CompanionSwapChoreography::Preload
{
    TaskHandle task;
    SpineRuntimeLoader::Cancellation cancellation = std::make_shared<std::atomic_bool>(false);
    std::optional<LoadedSpineSceneState> state;

    void cancel()
    {
        cancellation->store(true);
        task.cancel();
    }
};

namespace {

using Role = CompanionAnimationSemanticRole;

QString randomLine(const QStringList& pool, RandomSource& random, const QString& fallback)
{
    const auto index = uniformChoiceIndex(std::size_t(pool.size()), random);
    return index ? pool[qsizetype(*index)] : fallback;
}

} // namespace

CompanionSwapChoreography::CompanionSwapChoreography(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_swapTask(parts.clock, this, QStringLiteral("companion swap"))
{
}

CompanionSwapChoreography::~CompanionSwapChoreography() = default;

void CompanionSwapChoreography::startCompanionSwap(const CompanionPack& pack)
{
    const std::uint64_t generation = m_generation.advance();
    if (!m_running) {
        m_running = true;
        Q_EMIT companionSwapRunningChanged();
    }
    m_swapTask.start([this, pack, generation](TaskContext context) {
        return performCompanionSwap(std::move(context), pack, generation);
    });
}

void CompanionSwapChoreography::cancelCompanionSwap()
{
    // A later end of the cancelled routine must not clear a newer swap's mark.
    m_generation.advance();
    m_swapTask.cancel();
    if (m_running) {
        m_running = false;
        Q_EMIT companionSwapRunningChanged();
    }
}

void CompanionSwapChoreography::finishSwap(std::uint64_t generation)
{
    if (!m_generation.isCurrent(generation) || !m_running)
        return;
    m_running = false;
    Q_EMIT companionSwapRunningChanged();
}

QCoro::Task<> CompanionSwapChoreography::performCompanionSwap(TaskContext context, CompanionPack pack,
                                                              std::uint64_t generation)
{
    // However the routine ends (to the end, on a guard, cancelled), the mark goes with it.
    struct FinishOnExit
    {
        CompanionSwapChoreography* self;
        std::uint64_t generation;
        std::shared_ptr<Preload> preload;
        ~FinishOnExit()
        {
            if (preload)
                preload->cancel();
            self->finishSwap(generation);
        }
    } finish{this, generation, startPreload(pack)};

    if (m_parts.resets.perchActive())
        m_parts.resets.cancelActivePerch();
    clearOutgoingCompanion();

    const bool canWalk = m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
                         !m_parts.placement.placementTransition() && !m_parts.stage.desktopIsDragging() &&
                         !m_parts.stage.desktopIsAirborne();
    // Named before the wait: GCC 12 mishandles coroutine calls built inside co_await.
    QCoro::Task<> variant = canWalk ? performDesktopCompanionSwap(context, pack, finish.preload)
                                    : performGracefulCompanionSwap(context, pack, finish.preload);
    co_await std::move(variant);
}

void CompanionSwapChoreography::clearOutgoingCompanion()
{
    Q_EMIT outgoingCompanionStateCleared();
    m_parts.resets.clearOutgoingCompanionState();
    m_parts.placement.setCompanionActivationBanner(std::nullopt);
    m_parts.resets.cancelActiveDesktopGags();
}

// The preloaded scenes.

std::shared_ptr<CompanionSwapChoreography::Preload>
CompanionSwapChoreography::startPreload(const CompanionPack& pack)
{
    auto preload = std::make_shared<Preload>();
    CompanionSceneLoading& loading = m_parts.selection.sceneLoading();
    preload->task = startTask(m_parts.clock, this, QStringLiteral("companion swap scene preload"),
                              [&loading, pack, preload](TaskContext context) {
                                  return preloadScene(std::move(context), loading, pack, preload);
                              });
    return preload;
}

QCoro::Task<> CompanionSwapChoreography::preloadScene(TaskContext context, CompanionSceneLoading& loading,
                                                      CompanionPack pack, std::shared_ptr<Preload> preload)
{
    LoadedSpineSceneState state = co_await loading.loadSceneState(pack, preload->cancellation);
    if (!context.isCancelled())
        preload->state = std::move(state);
}

QCoro::Task<bool> CompanionSwapChoreography::waitForPreload(TaskContext context,
                                                            std::shared_ptr<Preload> preload)
{
    if (!preload->task.isFinished()) {
        try {
            co_await context.join(preload->task);
        } catch (const TaskCancelled&) {
            co_return false;
        }
    }
    co_return !context.isCancelled();
}

QCoro::Task<bool> CompanionSwapChoreography::installPreloadedPack(TaskContext context, CompanionPack pack,
                                                                  std::shared_ptr<Preload> preload)
{
    // Cancelled while waiting (the user signed out): nothing is installed after that.
    QCoro::Task<bool> waiting = waitForPreload(context, preload);
    if (!co_await std::move(waiting))
        co_return false;
    LoadedSpineSceneState state = preload->state.value_or(LoadedSpineSceneState{});
    preload->state.reset();
    if (!state.scene) {
        // A pack whose scene cannot load is never installed empty: another pack takes its place.
        m_parts.selection.fallBackFromUnloadablePack(pack);
        co_return true;
    }
    m_parts.selection.setSelectedPack(pack, std::move(state), true);
    co_return true;
}

// Guards, lines and looks.

bool CompanionSwapChoreography::guardHolds(const TaskContext& context, Guard guard) const
{
    if (context.isCancelled() || m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return false;
    switch (guard) {
    case Guard::full:
        return !m_parts.placement.placementTransition() && !m_parts.stage.desktopIsDragging() &&
               !m_parts.stage.desktopIsAirborne();
    case Guard::walking:
        return !m_parts.stage.desktopIsDragging();
    case Guard::arrival:
        return true;
    }
    return true;
}

QString CompanionSwapChoreography::companionSwapFarewellLine() const
{
    return randomLine(PlumoraAmbientCommentaryLibrary::companionSwapFarewellLines(), m_parts.random,
                      QStringLiteral("I'll see you later!"));
}

QString CompanionSwapChoreography::companionSwapArrivalLine() const
{
    return randomLine(PlumoraAmbientCommentaryLibrary::companionSwapArrivalLines(), m_parts.random,
                      QStringLiteral("I'm so glad to be back!"));
}

CompanionAnimationPlayback
CompanionSwapChoreography::companionSwapGreetingPlayback(const QString& emote) const
{
    const auto& resolution = m_parts.resolution;
    if (auto layered = resolution.overlayResponsePlayback(
            {{Role::attentionUser}, {Role::comfortable}, {Role::idle}}, CompanionOverlayMood::happy,
            {{Role::smile}, {Role::comfortable}, {Role::attentionUser}}, {{Role::wave}, {Role::excitedArms}},
            {{Role::wave, Role::smile}, {Role::attentionUser, Role::smile}, {Role::blink, Role::happy}},
            emote))
        return *layered;
    const CompanionAnimationSemanticRoleGroups groups{
        {Role::wave, Role::smile}, {Role::wave},  {Role::attentionUser, Role::smile},
        {Role::attentionUser},     {Role::happy}, {Role::idle}};
    if (auto name =
            resolution.semanticAnimationName(groups, std::nullopt, CompanionAnimationSemanticRoleSet{}))
        return CompanionAnimationPlayback{name, false, {}, {}, emote};
    return m_parts.reactions.genericReactPlayback(emote);
}

QString CompanionSwapChoreography::companionName() const
{
    return m_parts.chat.companionName();
}

void CompanionSwapChoreography::sayFarewell(double holdSeconds)
{
    m_parts.responses.triggerDesktopResponse(companionSwapGreetingPlayback(QStringLiteral("swap_farewell")),
                                             companionName() + QStringLiteral(" waved goodbye"),
                                             companionSwapFarewellLine(), holdSeconds, true);
}

void CompanionSwapChoreography::greetOnDesktop()
{
    m_parts.responses.triggerDesktopResponse(companionSwapGreetingPlayback(QStringLiteral("swap_arrival")),
                                             companionName() + QStringLiteral(" is here"),
                                             companionSwapArrivalLine(), responseHoldSeconds, true);
}

void CompanionSwapChoreography::presentNotchCompanionSwapPhrase(const QString& phrase, const QString& status)
{
    const QString trimmed = phrase.trimmed();
    if (trimmed.isEmpty())
        return;
    m_parts.notchPresence.setNotchPresence(CompanionNotchPresenceState::speaking, trimmed, true, false, true);
    m_parts.status.setStatusMessage(status);
    m_parts.chat.queueNotchPhraseIfAvailable(trimmed);
}

void CompanionSwapChoreography::presentBannerForInstalledPack()
{
    // The pack actually installed: a pack that could not load gave way to another.
    if (const CompanionPack* installed = m_parts.scene.selectedPack())
        m_parts.placement.presentCompanionActivationBanner(installed->displayName().toUpper());
}

void CompanionSwapChoreography::extendInteractionHold(double seconds)
{
    const QDateTime until = m_parts.clock.now().addMSecs(qint64(seconds * 1000.0));
    const auto& current = m_parts.stage.desktopInteractionHoldUntil();
    if (!current || until > *current)
        m_parts.stage.setDesktopInteractionHoldUntil(until);
}

std::optional<double> CompanionSwapChoreography::firstRunVariantSpeed(std::optional<QString>* animation) const
{
    const auto variants = m_parts.resolution.movementVariants(DesktopTravelPace::run);
    if (variants.empty())
        return std::nullopt;
    if (animation)
        *animation = variants.front().animation;
    return variants.front().speed;
}

QCoro::Task<> CompanionSwapChoreography::waitForCompanionSwapSpeechBeat(TaskContext context,
                                                                        CompanionSpeechSurface surface,
                                                                        double minimumSeconds,
                                                                        double maximumSeconds)
{
    Clock& clock = m_parts.clock;
    const Duration start = clock.monotonicNow();
    const Duration earliest = start + seconds(minimumSeconds);
    const Duration latest = start + seconds(maximumSeconds);
    while (clock.monotonicNow() < latest) {
        const bool speaking = m_parts.speech.activeSpeechSurface() == surface ||
                              (m_parts.speechAudio && m_parts.speechAudio->isAudioPlaying());
        if (clock.monotonicNow() >= earliest && !speaking)
            co_return;
        // A cancelled swap waits no longer; its next guard ends it.
        if (co_await context.sleepTolerant(seconds(beatPollSeconds)))
            co_return;
    }
}

// The desktop swap: farewell, turn, run off, install beyond the edge, run in, hello.
QCoro::Task<> CompanionSwapChoreography::performDesktopCompanionSwap(TaskContext context, CompanionPack pack,
                                                                     std::shared_ptr<Preload> preload)
{
    if (!m_parts.scene.selectedPack()) {
        QCoro::Task<> graceful = performGracefulCompanionSwap(context, std::move(pack), std::move(preload));
        co_await std::move(graceful);
        co_return;
    }
    co_await m_parts.walks.windDownRestingPose(context);
    if (!guardHolds(context, Guard::full))
        co_return;

    sayFarewell(responseHoldSeconds);
    co_await waitForCompanionSwapSpeechBeat(context, CompanionSpeechSurface::desktopThought, 1.0, 4.2);
    if (!guardHolds(context, Guard::full))
        co_return;

    DesktopStageModel& stage = m_parts.stage;
    const std::uint64_t motion = stage.beginDesktopMotionSequence();
    if (!guardHolds(context, Guard::walking))
        co_return;
    const double progress = stage.currentDesktopProgress(m_parts.clock.now());
    const CompanionOffstageRun::Exit exit = CompanionOffstageRun::exitFor(progress);
    if (stage.desktopCompanionFacing() != exit.exitFacing()) {
        extendInteractionHold(turnHoldSeconds);
        co_await m_parts.walks.turn(context, exit.exitFacing(), motion);
        if (!guardHolds(context, Guard::walking))
            co_return;
    }

    co_await runOff(context, exit, progress);
    if (context.isCancelled())
        co_return;
    clearStageAfterRunOff();

    QCoro::Task<bool> installing = installPreloadedPack(context, pack, preload);
    if (!co_await std::move(installing))
        co_return;
    placeNewcomerOffstage(exit);

    co_await context.sleepTolerant(seconds(entryPauseSeconds));
    if (!guardHolds(context, Guard::arrival))
        co_return;
    presentBannerForInstalledPack();
    co_await runIn(context);
    if (!guardHolds(context, Guard::arrival))
        co_return;
    greetOnDesktop();
}

QCoro::Task<> CompanionSwapChoreography::runOff(TaskContext context, CompanionOffstageRun::Exit exit,
                                                double progress)
{
    DesktopStageModel& stage = m_parts.stage;
    const double target = exit.targetProgress();
    std::optional<QString> animation;
    const std::optional<double> speed = firstRunVariantSpeed(&animation);
    const double duration = CompanionOffstageRun::runSeconds(progress, target, speed);

    const QDateTime now = m_parts.clock.now();
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
    stage.setDesktopInteractionHoldUntil(afterSeconds(now, leaveHoldSeconds + duration));
    stage.setDesktopCompanionFacing(exit.exitFacing());
    const DesktopTravelPlan plan{target, DesktopTravelPace::run, duration, animation};
    m_parts.walks.beginWalk(plan);
    const bool cut =
        co_await context.sleepTolerant(seconds(duration + CompanionOffstageRun::settleMarginSeconds));
    if (cut || context.isCancelled()) {
        m_parts.walks.completeWalk(stage.currentDesktopProgress(m_parts.clock.now()));
        co_return;
    }
    m_parts.walks.completeWalk(target);
}

void CompanionSwapChoreography::clearStageAfterRunOff()
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.chat.clearDesktopReplyPreview(false);
    stage.clearCursorAttention();
    stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatExpanded(false);
    stage.setDesktopResponseAnimationExpiresAt(std::nullopt);
}

void CompanionSwapChoreography::placeNewcomerOffstage(CompanionOffstageRun::Exit exit)
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopCompanionLift(0);
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsTurning(false);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopCompanionProgress(exit.targetProgress());
    stage.setDesktopCompanionFacing(exit.entryFacing());
    stage.overlayHost().rebuildOverlay();
}

QCoro::Task<> CompanionSwapChoreography::runIn(TaskContext context)
{
    const DesktopTravelPlan plan =
        m_parts.travel.desktopTravelPlan(entryTargetProgress, DesktopTravelPace::run, {0.82, 1.22});
    extendInteractionHold(plan.duration + 1.0);
    co_await m_parts.walks.walkCycle(context, plan);
}

// The graceful swap: both lines in place, no walking; it always installs and greets.
QCoro::Task<> CompanionSwapChoreography::performGracefulCompanionSwap(TaskContext context, CompanionPack pack,
                                                                      std::shared_ptr<Preload> preload)
{
    if (m_parts.scene.activePlacement() == CompanionPlacement::notch) {
        QCoro::Task<> notch =
            performSequentialNotchCompanionSwap(context, std::move(pack), std::move(preload));
        co_await std::move(notch);
        co_return;
    }
    sayFarewell(gracefulFarewellHoldSeconds);
    QCoro::Task<> beat =
        waitForCompanionSwapSpeechBeat(context, CompanionSpeechSurface::desktopThought, 0.9, 3.8);
    co_await std::move(beat);
    QCoro::Task<bool> installing = installPreloadedPack(context, pack, preload);
    if (!co_await std::move(installing))
        co_return;
    presentBannerForInstalledPack();
    if (m_parts.scene.activePlacement() == CompanionPlacement::desktop) {
        greetOnDesktop();
        co_return;
    }
    m_parts.placement.notchAmbient().setNotchGreetingPending(false);
    presentNotchCompanionSwapPhrase(companionSwapArrivalLine(), companionName() + QStringLiteral(" is here"));
}

// From the notch: no farewell; the newcomer drops to the desktop and greets once down.
QCoro::Task<> CompanionSwapChoreography::performSequentialNotchCompanionSwap(TaskContext context,
                                                                             CompanionPack pack,
                                                                             std::shared_ptr<Preload> preload)
{
    // Each wait named first: GCC 12 frees a coroutine call built inside a condition's co_await
    // while it is still suspended.
    QCoro::Task<bool> waiting = waitForPreload(context, preload);
    const bool loaded = co_await std::move(waiting);
    if (!loaded || m_parts.scene.activePlacement() != CompanionPlacement::notch ||
        m_parts.placement.placementTransition())
        co_return;
    QCoro::Task<bool> installing = installPreloadedPack(context, pack, preload);
    if (!co_await std::move(installing))
        co_return;
    m_parts.placement.notchAmbient().setNotchGreetingPending(false);
    m_parts.placement.revealDesktopFromNotch();
    presentBannerForInstalledPack();

    co_await waitForNotchDropToSettle(context);
    if (context.isCancelled() || m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
        m_parts.placement.placementTransition())
        co_return;
    greetOnDesktop();
}

QCoro::Task<> CompanionSwapChoreography::waitForNotchDropToSettle(TaskContext context)
{
    Clock& clock = m_parts.clock;
    const Duration deadline = clock.monotonicNow() + seconds(notchSettleSeconds);
    while (clock.monotonicNow() < deadline &&
           (m_parts.placement.placementTransition() || m_parts.landing.desktopPhysicsRunning())) {
        if (co_await context.sleepTolerant(seconds(beatPollSeconds)))
            co_return;
    }
}

} // namespace plumora
