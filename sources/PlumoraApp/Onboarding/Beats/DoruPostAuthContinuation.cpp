#include "PlumoraApp/Onboarding/Beats/DoruPostAuthContinuation.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/DoruBreakIn.h"
#include "PlumoraApp/Onboarding/Beats/DoruPostAuthChoreography.h"
#include "PlumoraApp/Onboarding/Beats/DoruTourChoreography.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingVoiceHotkeyBeat.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Onboarding/Values/OnboardingRadialTour.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration continuationSlice(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

} // namespace

QString DoruPostAuthContinuation::doruHotkeyLine()
{
    return QStringLiteral(
        "as I was saying.... you can press control and alt once whenever you wanna talk to me.");
}

bool DoruPostAuthContinuation::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

bool DoruPostAuthContinuation::sameUser(const QString& userKey) const
{
    const std::optional<QString>& key = m_parts.userState.stateUserKey();
    return key && *key == userKey;
}

bool DoruPostAuthContinuation::sceneHas(const char* animation) const
{
    return m_parts.helpers.onboardingSceneContains(QString::fromLatin1(animation));
}

void DoruPostAuthContinuation::stopEventSounds()
{
    if (SpineEventAudioPlayer* audio = m_parts.scene.spineEventAudio())
        audio->stopAll();
}

QCoro::Task<bool> DoruPostAuthContinuation::holdClip(TaskContext context, QString animation,
                                                     double withoutScene, QString userKey,
                                                     std::uint64_t generation)
{
    OnboardingCompanionMovement& movement = m_parts.movement;
    m_parts.playback.applyCompanionPlayback(
        movement.onboardingPlayback(animation, false, QStringLiteral("playful"), {}), true);
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double length = onboardingRuntimeDuration(scene ? scene->duration(animation) : withoutScene,
                                                    m_parts.session.suppressVoicePlayback);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(length + 0.3);
    Clock& clock = context.clock();
    const Duration deadline =
        clock.monotonicNow() + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(length));
    while (current(context, generation)) {
        const Duration left = deadline - clock.monotonicNow();
        if (left <= Duration::zero())
            break;
        co_await context.sleepTolerant(std::min(left, continuationSlice(clipPollSeconds)));
    }
    co_return live(context, userKey, generation);
}

QCoro::Task<bool> DoruPostAuthContinuation::runDoruPostAuthContinuation(TaskContext context,
                                                                        CompanionPack pack, QString userKey,
                                                                        std::uint64_t generation)
{
    auto running = continuation(context, std::move(pack), std::move(userKey), generation);
    const bool completed = co_await running;
    if (!completed)
        stopEventSounds();
    co_return completed;
}

QCoro::Task<bool> DoruPostAuthContinuation::continuation(TaskContext context, CompanionPack pack,
                                                         QString userKey, std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    OnboardingCompanionMovement& movement = m_parts.movement;
    CompanionSpeechController& speech = m_parts.speech;
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();
    const CompanionOnboardingScript script = CompanionOnboardingScript::script(pack);
    const QStringList introLines =
        OnboardingVoiceHotkeyBeat::realtimeVoicePostAuthIntroLines(pack.id(), script.companionName);
    const CompanionAnimationPlayback talk = movement.onboardingTalkPlayback(
        movement.onboardingFallbackLoopAnimationName(), QStringLiteral("talk"));
    const auto spoken = [&](const QString& title, const QString& body, std::optional<QString> instruction,
                            CompanionAnimationPlayback playback) {
        return OnboardingLine{.phase = PlumoraOnboardingPhase::chatHandoff,
                              .title = title,
                              .body = body,
                              .instruction = std::move(instruction),
                              .highlight = PlumoraOnboardingHighlightTarget::desktopCompanion,
                              .playback = std::move(playback),
                              .minimumDuration = estimatedOnboardingSpeechDuration(body),
                              .postLinePause = 0.12,
                              .generation = generation};
    };

    // The intro: only the first line can carry the happy hop and its greeting.
    const bool greets =
        sceneHas("doru_0_idle_A") && sceneHas("doru_1_body_looking_user") && sceneHas("doru_happy_A");
    for (qsizetype i = 0; i < introLines.size(); ++i) {
        const QString body = introLines[i];
        const double lineDuration = estimatedOnboardingSpeechDuration(body);
        const bool greeting = i == 0 && greets;
        if (greeting) {
            speech.pose().setHoldsPoseAcrossSpeechCompletion(true);
            startTask(clock, &session, QStringLiteral("doru greeting"),
                      [this, lineDuration, userKey, generation](TaskContext beside) -> QCoro::Task<> {
                          auto acting = m_parts.choreography.runDoruNiceToMeetChoreography(
                              beside, lineDuration, userKey, generation);
                          co_await acting;
                      });
        }
        const OnboardingLine line =
            spoken(script.companionName, body, std::nullopt,
                   greeting ? movement.onboardingPlayback(QStringLiteral("doru_happy_A"), false,
                                                          QStringLiteral("happy"), {})
                            : talk);
        auto presenting = m_parts.lines.presentOnboardingLine(context, line);
        const bool presented = co_await presenting;
        speech.pose().setHoldsPoseAcrossSpeechCompletion(false);
        if (!presented || !live(context, userKey, generation))
            co_return false;
    }

    // It glitches out of the screen...
    stage.setDesktopPresenceMessage(std::nullopt);
    if (sceneHas(glitchAnimation)) {
        auto glitching =
            holdClip(context, QString::fromLatin1(glitchAnimation), glitchSeconds, userKey, generation);
        if (!co_await glitching)
            co_return false;
    }

    // ...and walks back in from past the right end with its aura.
    m_parts.viewTransaction.withoutAnimation([&] {
        stage.setDesktopCompanionProgress(reentryProgress);
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    });
    const QString walk = sceneHas(auraWalkAnimation)
                             ? QString::fromLatin1(auraWalkAnimation)
                             : movement.onboardingMovementAnimationName(OnboardingMovementKind::walk);
    auto walking = movement.moveOnboardingCompanion(
        context, walkTarget,
        m_parts.helpers.onboardingTravelDuration(reentryProgress - walkTarget, OnboardingMovementKind::walk),
        walk, QStringLiteral("walk"), walkSettleLead, generation);
    co_await walking;
    if (!live(context, userKey, generation))
        co_return false;

    // The voice hotkey.
    const QString hotkeyLine = doruHotkeyLine();
    const bool introducesHotkey =
        sceneHas("doru_idle_E") && sceneHas("doru_0_idle_A") && sceneHas("doru_3_thinking_B");
    if (introducesHotkey) {
        const double lineDuration = estimatedOnboardingSpeechDuration(hotkeyLine);
        startTask(clock, &session, QStringLiteral("doru hotkey intro"),
                  [this, lineDuration, userKey, generation](TaskContext beside) -> QCoro::Task<> {
                      auto acting = m_parts.choreography.runDoruHotkeyIntroChoreography(beside, lineDuration,
                                                                                        userKey, generation);
                      co_await acting;
                  });
    }
    const OnboardingLine hotkey =
        spoken(script.companionName, hotkeyLine, std::nullopt,
               introducesHotkey ? movement.onboardingPlayback(QStringLiteral("doru_idle_E"), false,
                                                              QStringLiteral("talk"), {})
                                : talk);
    auto introducing = m_parts.lines.presentOnboardingLine(context, hotkey);
    if (!co_await introducing || !live(context, userKey, generation))
        co_return false;

    // The radial menu's tour, with doru's own poses beside its lines.
    DoruTourChoreography& tour = m_parts.tour;
    if (sceneHas("doru_0_idle_A") && sceneHas("doru_1_body_looking_user")) {
        speech.pose().setHoldsPoseAcrossSpeechCompletion(true);
        const double openOrbit = estimatedOnboardingSpeechDuration(script.openOrbit.body);
        const double orbitFound = estimatedOnboardingSpeechDuration(script.orbitFound.body);
        startTask(clock, &session, QStringLiteral("doru open orbit"),
                  [&tour, openOrbit, orbitFound, userKey, generation](TaskContext beside) -> QCoro::Task<> {
                      auto acting = tour.runDoruOpenOrbitChoreography(beside, openOrbit, orbitFound, userKey,
                                                                      generation);
                      co_await acting;
                  });
    }
    auto touring = m_parts.radialTour.runOnboardingRadialTour(
        context, script, tour.doruRadialTourBeatChoreographyHook(context, userKey, generation), generation);
    if (!co_await touring || !live(context, userKey, generation))
        co_return false;

    auto asking = m_parts.hotkey.requestRealtimeVoicePermissionForOnboarding(context, generation);
    co_await asking;
    if (!live(context, userKey, generation))
        co_return false;

    const bool handsOff = tour.doruSupportsChatHandoffChoreography();
    if (handsOff) {
        const double lineDuration = estimatedOnboardingSpeechDuration(script.chatHandoff.body);
        startTask(clock, &session, QStringLiteral("doru hand-off"),
                  [&tour, lineDuration, userKey, generation](TaskContext beside) -> QCoro::Task<> {
                      auto acting =
                          tour.runDoruChatHandoffChoreography(beside, lineDuration, userKey, generation);
                      co_await acting;
                  });
    }
    const OnboardingLine handoff =
        spoken(script.chatHandoff.title, script.chatHandoff.body, script.chatHandoff.instruction,
               handsOff ? movement.onboardingPlayback(QStringLiteral("doru_happy_A"), false,
                                                      QStringLiteral("happy"), {})
                        : movement.onboardingTalkPlayback(movement.onboardingFallbackLoopAnimationName(),
                                                          QStringLiteral("curious")));
    auto handingOff = m_parts.lines.presentOnboardingLine(context, handoff);
    if (!co_await handingOff || !live(context, userKey, generation))
        co_return false;

    if (sceneHas(closingAnimation)) {
        auto closing =
            holdClip(context, QString::fromLatin1(closingAnimation), closingSeconds, userKey, generation);
        if (!co_await closing)
            co_return false;
        m_parts.scene.updateState(
            [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("idle"); });
        m_parts.playback.applyCompanionPlayback(
            movement.onboardingPlayback(movement.onboardingFallbackLoopAnimationName(), true,
                                        QStringLiteral("idle"), {}),
            true);
    }

    // The desktop chat's first turn answers the question the hand-off line asked.
    session.seededChatPrompt = script.preloadedChatMessage;
    m_parts.hotkey.presentRealtimeVoiceHotkeyOnboardingHint(context, script.companionName,
                                                            script.chatHandoff.body, generation);
    session.suppressVoicePlayback = false;
    // Nothing is cancelled: the run just is no longer the session's.
    session.task = {};
    m_parts.wakeWord.scheduleWakeWordSync();
    co_return true;
}

QCoro::Task<bool> DoruPostAuthContinuation::runDoruOnboardingReplay(TaskContext context, CompanionPack pack,
                                                                    std::uint64_t generation)
{
    const std::optional<QString> key = m_parts.userState.stateUserKey();
    if (!key)
        co_return false;
    OnboardingSession& session = m_parts.session;
    auto breakingIn = m_parts.breakIn.runDoruPreAuthBreakIn(context, pack, generation);
    const bool brokeIn = co_await breakingIn;
    bool completed = false;
    if (brokeIn && current(context, generation)) {
        session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);
        auto continuing = runDoruPostAuthContinuation(context, pack, *key, generation);
        completed = co_await continuing;
    }
    if (session.preAuthIntroStage() == PreAuthOnboardingIntroStage::doruBreakIn)
        session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);
    co_return completed;
}

} // namespace plumora
