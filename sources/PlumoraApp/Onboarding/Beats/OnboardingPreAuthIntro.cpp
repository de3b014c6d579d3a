#include "PlumoraApp/Onboarding/Beats/OnboardingPreAuthIntro.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/Beats/DoruBreakIn.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingNarratorArrival.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingWakeGreeting.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingCompanionPicker.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingLifecycle.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/CompanionExtendedOnboardingCopy.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration introSeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

constexpr auto sleepingAnimation = "zuva_onboarding_floor_sleeping_loop";
constexpr auto ridingAnimation = "zuva_onboarding_sitting_asleep";
constexpr auto goOffAnimation = "zuva_onboarding_sleeping_go_off";

} // namespace

OnboardingPreAuthIntro::OnboardingPreAuthIntro(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

bool OnboardingPreAuthIntro::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

QString OnboardingPreAuthIntro::companionName() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? CompanionOnboardingScript::nameForPack(pack->id(), pack->displayName()) : QString();
}

void OnboardingPreAuthIntro::play(const char* animation, bool loops, const QString& emote)
{
    const CompanionAnimationPlayback playback =
        m_parts.movement.onboardingPlayback(QString::fromLatin1(animation), loops, emote, {});
    m_parts.playback.applyCompanionPlayback(playback, true);
}

void OnboardingPreAuthIntro::startPreAuthOnboardingIntroFromSelection(const CompanionPack& pack)
{
    OnboardingSession& session = m_parts.session;
    if (!session.preAuthCompanionSelectionActive())
        return;
    if (!OnboardingCompanionPicker::isPreAuthIntroCompanion(pack.id()) ||
        !m_parts.companionActivation.isCompanionPackAvailable(pack)) {
        m_parts.status.setStatusMessage(pack.displayName() + QStringLiteral(" is unavailable in this build"));
        return;
    }
    session.setPreAuthCompanionSelectionActive(false);
    session.preAuthSelectedCompanionID = pack.id();
    session.preAuthCompletedIntroCompanionID.reset();
    session.setPersistedPreAuthCompletedIntroCompanionID(std::nullopt);
    session.setChooseConfirmPackID(std::nullopt);
    m_parts.menu.setMenuCompanionSwitcherExpanded(false);
    Q_EMIT menuPanelCloseRequested();
    startPreAuthOnboardingIntro(pack);
}

void OnboardingPreAuthIntro::startPreAuthOnboardingIntro(const CompanionPack& pack)
{
    OnboardingSession& session = m_parts.session;
    m_parts.stage.overlayHost().setDesktopOverlayElevatedAboveSharedMenu(false);
    session.task.cancel();
    const std::uint64_t generation = ++session.generation;
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::sleeping);
    session.setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
    session.setPresentation({.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
                             .title = pack.displayName(),
                             .body = QString(),
                             .instruction = std::nullopt});
    // The intro listens and speaks; the wake word lets go of the microphone first.
    m_parts.wakeWord.stopWakeWordListening(true);
    TaskHandle started = startTask(m_parts.clock, &session, QStringLiteral("pre-sign-in intro"),
                                   [this, pack, generation](TaskContext context) -> QCoro::Task<> {
                                       auto running = runPreAuthOnboardingIntro(context, pack, generation);
                                       co_await running;
                                   });
    session.task = started.isFinished() ? TaskHandle() : started;
}

void OnboardingPreAuthIntro::clearDesktopForIntro()
{
    m_parts.session.suppressVoicePlayback = false;
    m_parts.movement.restoreVoiceOutputForOnboardingReplayIfNeeded();
    Q_EMIT menuPanelCloseRequested();
    m_parts.interaction.dismissDesktopActionMenu(false);
    m_parts.companionActivation.dismissCompanionSelector();
    DesktopChatModel& chat = m_parts.desktopChat;
    chat.setDesktopChatExpanded(false);
    chat.setDesktopChatDraft(QString());
    chat.setDesktopReplyPreviewMessage(std::nullopt);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.clock.now().addSecs(240));
    m_parts.speech.stopCompanionSpeechPlayback(false);
}

void OnboardingPreAuthIntro::resetFigure()
{
    DesktopStageModel& stage = m_parts.stage;
    stage.setDesktopActionMenuVisible(false);
    m_parts.desktopChat.setDesktopChatExpanded(false);
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsTurning(false);
    stage.setDesktopIsDragging(false);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopCompanionLift(0);
    // For this intro only: what is stored stays.
    m_parts.scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
}

void OnboardingPreAuthIntro::chooseIntroScreen()
{
    // The screen at the origin of the virtual desktop, else the first one.
    if (m_parts.screens) {
        const QList<ScreenInfo> screens = m_parts.screens->screens();
        const auto atOrigin = std::find_if(screens.begin(), screens.end(), [](const ScreenInfo& screen) {
            return screen.frame.topLeft() == QPointF(0, 0);
        });
        if (atOrigin != screens.end())
            m_parts.stage.setDesktopCurrentDisplay(atOrigin->name);
        else if (!screens.isEmpty())
            m_parts.stage.setDesktopCurrentDisplay(screens.front().name);
    }
    m_parts.stage.overlayHost().rebuildOverlay();
}

bool OnboardingPreAuthIntro::sceneReady(const QString& packID) const
{
    const CompanionSceneModel& scene = m_parts.scene;
    const CompanionPack* selected = scene.selectedPack();
    return selected && selected->id() == packID && !scene.companionSceneLoadPending() &&
           scene.companionScene() && scene.activePlacement() == CompanionPlacement::desktop &&
           !m_parts.placement.placementTransition();
}

QCoro::Task<> OnboardingPreAuthIntro::runPreAuthOnboardingIntro(TaskContext context, CompanionPack pack,
                                                                std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    Clock& clock = context.clock();
    clearDesktopForIntro();
    const CompanionPack* selected = m_parts.scene.selectedPack();
    if (!selected || selected->id() != pack.id())
        m_parts.packSelection.setSelectedPack(pack, std::nullopt, true);
    resetFigure();
    chooseIntroScreen();
    session.setPresentation({.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
                             .title = companionName(),
                             .body = QString(),
                             .instruction = std::nullopt});

    const Duration waitStarted = clock.monotonicNow();
    while (!sceneReady(pack.id())) {
        const double waited = std::chrono::duration<double>(clock.monotonicNow() - waitStarted).count();
        if (!current(context, generation) || waited >= sceneWaitSeconds) {
            finishPreAuthIntroAndPresentSignIn(generation);
            co_return;
        }
        co_await context.sleepTolerant(introSeconds(pollSeconds));
    }
    if (!current(context, generation))
        co_return;

    // The doru family breaks in by itself, with no clouds, narrator or taps.
    if (pack.id() == QStringLiteral("doru")) {
        auto breakingIn = m_parts.doruBreakIn.runDoruPreAuthBreakIn(context, pack, generation);
        if (co_await breakingIn)
            finishPreAuthIntroAndPresentSignIn(generation);
        co_return;
    }

    const QString name = companionName();
    const CompanionExtendedOnboardingCopy copy = extendedOnboardingCopy(pack.id(), name, pack.rootURL());
    auto arrival = runPreAuthCloudNarratorArrival(context, copy, generation);
    if (!co_await arrival || !current(context, generation))
        co_return;

    if (session.preAuthIntroSkipRequested) {
        session.preAuthIntroSkipRequested = false;
        play(OnboardingWakeGreeting::wakingAnimation, false, QStringLiteral("tired"));
        finishPreAuthIntroAndPresentSignIn(generation);
        co_return;
    }

    m_parts.viewTransaction.withoutAnimation([&] {
        m_parts.stage.setDesktopIsAirborne(false);
        m_parts.choreography.settleCompanionOntoOnboardingSurface();
    });
    play(sleepingAnimation, true, QStringLiteral("sleep"));
    session.setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
    // The figure lies on the floor while the story ends, and a tap then already counts: the ask
    // says what the next tap does, or the person's tap seems lost and a third one is needed.
    if (session.preAuthIntroStage() == PreAuthOnboardingIntroStage::nudged) {
        presentNudged(name);
    } else if (session.preAuthIntroStage() == PreAuthOnboardingIntroStage::sleeping) {
        session.setPresentation(
            {.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
             .title = name,
             .body = copy.wakeSleepingBody,
             .instruction = QStringLiteral("Tap ") + name + QStringLiteral(" to wake them up")});
        m_parts.status.setStatusMessage(QStringLiteral("Tap ") + name + QStringLiteral(" to wake up"));
    }

    // The taps move the stage on; the run notices at its next poll.
    while (session.preAuthIntroStage() == PreAuthOnboardingIntroStage::sleeping) {
        co_await context.sleepTolerant(introSeconds(pollSeconds));
        if (!current(context, generation))
            co_return;
    }
    while (session.preAuthIntroStage() != PreAuthOnboardingIntroStage::waking) {
        co_await context.sleepTolerant(introSeconds(pollSeconds));
        if (!current(context, generation))
            co_return;
    }

    session.setHighlightTarget(std::nullopt);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    auto staging = m_parts.greeting.stagePreAuthWakeGreetingOpening(context, generation);
    co_await staging;
    if (!current(context, generation))
        co_return;

    auto greeted = voiceGreeting(context, pack, generation);
    const bool stillCurrent = co_await greeted;
    if (stillCurrent && current(context, generation)) {
        auto hold = m_parts.greeting.holdPreAuthWakeGreetingHandOnChin(context, 1, generation);
        co_await hold;
    }
    m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(false);
    if (current(context, generation))
        finishPreAuthIntroAndPresentSignIn(generation);
}

QCoro::Task<bool> OnboardingPreAuthIntro::voiceGreeting(TaskContext context, CompanionPack pack,
                                                        std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    Clock& clock = context.clock();
    const QString line = QString::fromUtf8(greetingLine);
    const QString name = companionName();
    // The waking pose outlives the line's speech until the hand-on-chin hold ends.
    m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(true);
    session.wakeGreetingOpeningStartedAt = clock.now();
    const CompanionAnimationPlayback waking = m_parts.movement.onboardingPlayback(
        QString::fromLatin1(OnboardingWakeGreeting::wakingAnimation), false, QStringLiteral("tired"), {});
    const std::optional<QString> recording = OnboardingWakeGreeting::preAuthWakeGreetingAudioPath(pack);
    session.setPresentation({.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
                             .title = name,
                             .body = line,
                             .instruction = std::nullopt});
    session.setHighlightTarget(PlumoraOnboardingHighlightTarget::desktopCompanion);
    m_parts.stage.setDesktopPresenceMessage(line);
    m_parts.status.setStatusMessage(name);
    m_parts.stage.setDesktopInteractionHoldUntil(clock.now().addMSecs(13500));
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = waking.emote; });
    m_parts.playback.applyCompanionPlayback(waking, true);
    const Duration lineStarted = clock.monotonicNow();

    const bool suppressed = session.suppressVoicePlayback;
    const double minimum = suppressed ? 0.25 : 5.5;
    const double pad = suppressed ? 0.03 : 0.12;
    OnboardingLine greeting{.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
                            .title = name,
                            .body = line,
                            .playback = waking,
                            .generation = generation};
    using Outcome = OnboardingLinePresenter::OnboardingLineVoiceOutcome;
    Outcome outcome = Outcome::unavailable;
    if (recording && !suppressed && !m_parts.lines.muted()) {
        QFile file(*recording);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (!current(context, generation)) {
                m_parts.speech.stopCompanionSpeechPlayback(false);
                co_return false;
            }
            // The poses follow the recording once it plays.
            auto followPoses = [this, generation](double) {
                startTask(m_parts.clock, &m_parts.session, QStringLiteral("wake greeting poses"),
                          [this, generation](TaskContext poses) -> QCoro::Task<> {
                              auto choreography = m_parts.greeting.runPreAuthWakeGreetingSpeechChoreography(
                                  poses, generation);
                              co_await choreography;
                          });
            };
            auto played = m_parts.lines.playOnboardingLineLocalVoiceIfAvailable(context, greeting, bytes,
                                                                                minimum, followPoses);
            outcome = co_await played;
        }
    }
    if (outcome == Outcome::unavailable && m_parts.lines.onboardingCanAttemptVoicePlayback()) {
        auto spoken = m_parts.lines.playOnboardingLineVoiceIfAvailable(context, greeting, minimum);
        outcome = co_await spoken;
    }
    if (outcome == Outcome::aborted)
        co_return false;
    const double elapsed = std::chrono::duration<double>(clock.monotonicNow() - lineStarted).count();
    const double hold = outcome == Outcome::played ? std::min(pad, minimum - elapsed) : minimum - elapsed;
    if (hold > 0) {
        auto holding = m_parts.lines.sleepOnboardingLineInterval(context, hold, greeting);
        if (!co_await holding)
            co_return false;
    }
    auto padding = m_parts.lines.sleepOnboardingLineInterval(context, pad, greeting);
    co_return co_await padding;
}

QCoro::Task<bool> OnboardingPreAuthIntro::runPreAuthCloudNarratorArrival(TaskContext context,
                                                                         CompanionExtendedOnboardingCopy copy,
                                                                         std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    DesktopStageModel& stage = m_parts.stage;
    m_parts.viewTransaction.withoutAnimation([&] {
        stage.setDesktopCompanionProgress(0.15);
        stage.setDesktopCompanionLift(perchLift);
        stage.setDesktopIsAirborne(true);
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    });
    session.setCloudPerchLift(perchLift);
    play(ridingAnimation, true, QStringLiteral("sleep"));
    m_parts.helpers.fadeExtendedOnboardingCloudsIn(1.45);
    session.setCloudsParted(false);
    session.setArrivalCompanionVisible(false);
    session.setHighlightTarget(std::nullopt);
    stage.setDesktopPresenceMessage(std::nullopt);
    stage.setDesktopInteractionHoldUntil(context.clock().now().addSecs(240));

    auto narration = m_parts.narrator.playExtendedNarratorArrival(context, copy, copy.narratorLines,
                                                                  PlumoraOnboardingPhase::preAuthWakeIntro,
                                                                  perchLift, true, false, generation);
    if (!co_await narration)
        co_return false;
    co_await context.sleepTolerant(introSeconds(session.suppressVoicePlayback ? 0.03 : 0.35));
    auto fading = m_parts.helpers.fadeExtendedOnboardingCloudsOut(context, generation, 1.7);
    co_await fading;
    if (!current(context, generation))
        co_return false;
    session.setArrivalCompanionVisible(true);
    session.setNarratorSubtitle(std::nullopt);
    stage.setDesktopIsAirborne(false);
    m_parts.choreography.settleCompanionOntoOnboardingSurface();
    co_return current(context, generation);
}

bool OnboardingPreAuthIntro::handlePreAuthIntroPrimaryTapIfNeeded()
{
    OnboardingSession& session = m_parts.session;
    const QString name = companionName();
    switch (session.preAuthIntroStage()) {
    case PreAuthOnboardingIntroStage::inactive:
        return false;
    case PreAuthOnboardingIntroStage::sleeping:
        session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::nudged);
        presentNudged(name);
        play(goOffAnimation, false, QStringLiteral("sleep"));
        return true;
    case PreAuthOnboardingIntroStage::nudged:
        session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::waking);
        session.setHighlightTarget(std::nullopt);
        m_parts.stage.setDesktopPresenceMessage(std::nullopt);
        session.setPresentation({.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
                                 .title = name,
                                 .body = QString(),
                                 .instruction = std::nullopt});
        return true;
    case PreAuthOnboardingIntroStage::waking:
    case PreAuthOnboardingIntroStage::doruBreakIn:
        return true;
    }
    return true;
}

void OnboardingPreAuthIntro::presentNudged(const QString& name)
{
    m_parts.session.setPresentation({.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
                                     .title = name,
                                     .body = QString::fromLatin1(nudgedBody),
                                     .instruction = QString::fromLatin1(nudgedInstruction)});
    m_parts.stage.setDesktopPresenceMessage(QString::fromLatin1(nudgedBody));
    m_parts.status.setStatusMessage(QStringLiteral("Tap ") + name + QStringLiteral(" again"));
}

void OnboardingPreAuthIntro::finishPreAuthIntroAndPresentSignIn(std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    if (session.generation != generation)
        return;
    const CompanionPack* selected = m_parts.scene.selectedPack();
    const std::optional<QString> companion =
        selected ? std::optional<QString>(selected->id()) : session.preAuthSelectedCompanionID;
    session.preAuthCompletedIntroCompanionID = companion;
    session.setPersistedPreAuthCompletedIntroCompanionID(companion);
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);
    session.setPresentation({});
    session.setHighlightTarget(std::nullopt);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    // Released, not cancelled: this may run inside the task itself.
    session.task = {};
    m_parts.wakeWord.scheduleWakeWordSync();
    if (m_parts.access.isAuthenticated()) {
        Q_EMIT postAuthContinuationRequested();
        return;
    }
    // The panel first: showing it to a guest puts up the registration gate, whose mode and line
    // these then replace.
    Q_EMIT menuPanelShowRequested();
    m_parts.access.presentProfileEditor(PlumoraProfileAuthMode::signIn);
    m_parts.account.profileAuth()->setStatusMessage(
        QString::fromLatin1(OnboardingLifecycle::signInPromptMessage));
    m_parts.status.setStatusMessage(QString::fromLatin1(OnboardingLifecycle::signInPromptStatus));
}

} // namespace plumora
