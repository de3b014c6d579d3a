#include "PlumoraApp/Onboarding/Beats/OnboardingPostAuthIntro.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraAppSupport/Clock.h"

#include <QEasingCurve>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <memory>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration postAuthSeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

double postAuthElapsed(Clock& clock, Duration since)
{
    return std::chrono::duration<double>(clock.monotonicNow() - since).count();
}

const QEasingCurve& jumpFallCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.34, 0), QPointF(0.88, 0.34), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}

const QString zuvaIdle = QStringLiteral("zuva_0_idle_A");
const QString zuvaLooking = QStringLiteral("zuva_1_body_looking_user");
const QString zuvaWalk = QStringLiteral("zuva_0_walking_A_loop");
const QString zuvaArmsHip = QStringLiteral("zuva_2_arms_hip_both");
const QString zuvaNod = QStringLiteral("zuva_3_nod_yes");
const QString zuvaHeadScratch = QStringLiteral("zuva_3_head_scratch_left");
const QString zuvaGesticulate = QStringLiteral("zuva_3_left_hand_gesticulate");
const QString zuvaWave = QStringLiteral("zuva_waving_happy_hearts_A");
const QString zuvaStretch = QStringLiteral("zuva_reminder_stretch_A");
const QString zuvaSnackIdle = QStringLiteral("zuva_idle_C");
const QString zuvaSnackLoop = QStringLiteral("zuva_idle_D");
const QString zuvaDance = QStringLiteral("zuva_dancing_A");
const QString jumpTakeOff = QStringLiteral("zuva_jumping_A_phase1");
const QString jumpFall = QStringLiteral("zuva_jumping_A_phase2");
const QString jumpLanding = QStringLiteral("zuva_jumping_A_phase3");

} // namespace

bool OnboardingPostAuthIntro::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

double OnboardingPostAuthIntro::runtimeDuration(double seconds) const
{
    return onboardingRuntimeDuration(seconds, m_parts.session.suppressVoicePlayback);
}

double OnboardingPostAuthIntro::clipDuration(const QString& name, double fallback) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    if (!scene)
        return fallback;
    return scene->containsAnimation(name) ? scene->duration(name) : 0.0;
}

double OnboardingPostAuthIntro::stretchSeconds() const
{
    return m_parts.scene.companionScene() ? 0.8 * clipDuration(zuvaStretch, 0) : 2.184;
}

double OnboardingPostAuthIntro::turnSeconds(double clipSeconds, bool clipFlipsFigure)
{
    return std::max(0.34, std::min(clipFlipsFigure ? 1.6 : 0.9, clipSeconds));
}

CompanionAnimationPlayback
OnboardingPostAuthIntro::pose(const QString& base, const std::vector<NativeSpineTrackPlayback>& overlays,
                              const QString& emote) const
{
    CompanionAnimationPlayback playback{.animationName = m_parts.movement.onboardingAnimationName(base),
                                        .loops = true,
                                        .queuedAnimations = {},
                                        .overlayTracks = {},
                                        .emote = emote};
    for (const NativeSpineTrackPlayback& track : overlays)
        if (track.animationName && m_parts.helpers.onboardingSceneContains(*track.animationName))
            playback.overlayTracks.push_back(track);
    return playback;
}

CompanionAnimationPlayback OnboardingPostAuthIntro::clipPlayback(const QString& name, bool loops,
                                                                 const QString& emote) const
{
    return m_parts.movement.onboardingPlayback(name, loops, emote, {});
}

CompanionAnimationPlayback OnboardingPostAuthIntro::postAuthIntroWalkPlayback(const QString& gesture) const
{
    return pose(zuvaWalk,
                {{.trackIndex = 1, .animationName = zuvaLooking, .loops = true},
                 {.trackIndex = 3, .animationName = gesture, .loops = true}},
                QStringLiteral("walk"));
}

CompanionAnimationPlayback OnboardingPostAuthIntro::postAuthIntroArmsHipIdlePlayback() const
{
    return pose(zuvaIdle,
                {{.trackIndex = 1, .animationName = zuvaLooking, .loops = true},
                 {.trackIndex = 2, .animationName = zuvaArmsHip, .loops = true}},
                QStringLiteral("talk"));
}

CompanionAnimationPlayback OnboardingPostAuthIntro::postAuthIntroArmsHipNodPlayback() const
{
    return pose(zuvaIdle,
                {{.trackIndex = 2, .animationName = zuvaArmsHip, .loops = true},
                 {.trackIndex = 3, .animationName = zuvaNod, .loops = true}},
                QStringLiteral("talk"));
}

CompanionAnimationPlayback OnboardingPostAuthIntro::postAuthIntroIdleHeadScratchPlayback() const
{
    return pose(zuvaIdle, {{.trackIndex = 3, .animationName = zuvaHeadScratch, .loops = false}},
                QStringLiteral("talk"));
}

void OnboardingPostAuthIntro::applyPlayback(const CompanionAnimationPlayback& playback)
{
    m_parts.movement.applyOnboardingPlayback(playback);
}

void OnboardingPostAuthIntro::applyPostAuthIntroBase(const TaskContext& context,
                                                     const CompanionAnimationPlayback& base,
                                                     std::uint64_t generation)
{
    if (!current(context, generation))
        return;
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = base.emote; });
    m_parts.conversation.setActiveSpeechBasePlayback(base);
    m_parts.conversation.applyConversationComposite();
}

QCoro::Task<bool> OnboardingPostAuthIntro::holdPostAuthIntroBase(TaskContext context,
                                                                 CompanionAnimationPlayback base,
                                                                 double seconds, std::uint64_t generation)
{
    applyPostAuthIntroBase(context, base, generation);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(seconds + 0.3);
    Clock& clock = context.clock();
    const Duration deadline =
        clock.monotonicNow() + std::chrono::duration_cast<Duration>(
                                   std::chrono::duration<double>(std::max(runtimeDuration(seconds), 0.0)));
    while (true) {
        if (!current(context, generation))
            co_return false;
        const double left = std::chrono::duration<double>(deadline - clock.monotonicNow()).count();
        if (left <= 0)
            co_return true;
        // Whatever replaced the pose (the line's own playback, the end of its speech) gives it back.
        if (base.animationName && m_parts.locomotion.currentDesktopBaseAnimationName() != base.animationName)
            applyPostAuthIntroBase(context, base, generation);
        co_await context.sleepTolerant(postAuthSeconds(std::min(left, holdPollSeconds)));
    }
}

QCoro::Task<> OnboardingPostAuthIntro::stepPostAuthIntroWalk(TaskContext context, double deltaProgress,
                                                             double duration, CompanionAnimationPlayback base,
                                                             std::uint64_t generation)
{
    if (!current(context, generation))
        co_return;
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();
    const double p0 = stage.currentDesktopProgress(clock.now());
    const double target = std::clamp(p0 + deltaProgress, 0.1, 0.9);
    stage.setDesktopCompanionFacing(p0 <= target ? DesktopCompanionFacing::right
                                                 : DesktopCompanionFacing::left);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopIsWalking(true);
    applyPostAuthIntroBase(context, base, generation);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(duration + 0.4);
    const double seconds = runtimeDuration(duration);
    const Duration started = clock.monotonicNow();
    while (current(context, generation)) {
        const double u = std::clamp(postAuthElapsed(clock, started) / std::max(seconds, 0.001), 0.0, 1.0);
        const double eased = u * u * (3 - 2 * u);
        m_parts.viewTransaction.withoutAnimation(
            [&] { stage.setDesktopCompanionProgress(p0 + (target - p0) * eased); });
        if (u >= 1)
            break;
        if (base.animationName && m_parts.locomotion.currentDesktopBaseAnimationName() != base.animationName)
            applyPostAuthIntroBase(context, base, generation);
        co_await context.sleepTolerant(
            postAuthSeconds(std::min(walkFrameSeconds, seconds - postAuthElapsed(clock, started))));
    }
    // Also when superseded: the figure stands where the walk was going.
    m_parts.viewTransaction.withoutAnimation([&] { stage.setDesktopCompanionProgress(target); });
    stage.setDesktopIsWalking(false);
}

QCoro::Task<> OnboardingPostAuthIntro::jumpOffDockForPostAuthIntro(TaskContext context,
                                                                   std::uint64_t generation)
{
    if (!current(context, generation))
        co_return;
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();
    // No dock is a platform of this stage: only a figure held above the floor jumps down.
    if (stage.desktopCompanionLift() <= 1) {
        stage.setDesktopIsAirborne(false);
        stage.setDesktopCompanionLift(0);
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
        co_return;
    }
    const bool suppressed = m_parts.session.suppressVoicePlayback;
    const auto lower = [&](double seconds, QEasingCurve curve) -> QCoro::Task<> {
        const double from = stage.desktopCompanionLift();
        const Duration began = clock.monotonicNow();
        while (true) {
            const double t = std::clamp(postAuthElapsed(clock, began) / std::max(seconds, 0.001), 0.0, 1.0);
            stage.setDesktopCompanionLift(from * (1 - curve.valueForProgress(t)));
            if (t >= 1 || context.isCancelled())
                co_return;
            co_await context.sleepTolerant(
                postAuthSeconds(std::min(walkFrameSeconds, seconds - postAuthElapsed(clock, began))));
        }
    };
    const bool clips = m_parts.helpers.onboardingSceneContains(jumpTakeOff) &&
                       m_parts.helpers.onboardingSceneContains(jumpFall) &&
                       m_parts.helpers.onboardingSceneContains(jumpLanding);
    if (!clips) {
        const double drop = suppressed ? 0.03 : 0.25;
        auto lowering = lower(drop, QEasingCurve(QEasingCurve::InQuad));
        co_await lowering;
        stage.setDesktopIsAirborne(false);
        stage.setDesktopCompanionLift(0);
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
        co_return;
    }
    stage.setDesktopIsAirborne(true);
    m_parts.scene.updateState(
        [](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("playful"); });
    const QString playful = QStringLiteral("playful");

    applyPlayback(clipPlayback(jumpTakeOff, false, playful));
    const double takeOff = clipDuration(jumpTakeOff, 0.57);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(takeOff + 0.3);
    co_await context.sleepTolerant(postAuthSeconds(runtimeDuration(takeOff)));
    if (!current(context, generation))
        co_return;

    applyPlayback(clipPlayback(jumpFall, false, playful));
    const double fall = suppressed ? 0.04 : 0.5;
    m_parts.playback.keepDesktopPlaybackTimelineAlive(fall + 0.3);
    auto falling = lower(fall, jumpFallCurve());
    co_await falling;
    if (!current(context, generation))
        co_return;

    stage.setDesktopIsAirborne(false);
    stage.setDesktopCompanionLift(0);
    applyPlayback(clipPlayback(jumpLanding, false, playful));
    const double landing = clipDuration(jumpLanding, 0.97);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(landing + 0.3);
    co_await context.sleepTolerant(postAuthSeconds(runtimeDuration(landing)));
    if (current(context, generation))
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
}

QCoro::Task<> OnboardingPostAuthIntro::runPostAuthIntroTurn(TaskContext context,
                                                            DesktopCompanionFacing toward,
                                                            std::uint64_t generation)
{
    DesktopStageModel& stage = m_parts.stage;
    if (!current(context, generation) || stage.desktopCompanionFacing() == toward)
        co_return;
    const std::optional<QString> clip = m_parts.resolution.turnAnimationName();
    if (!clip || !m_parts.helpers.onboardingSceneContains(*clip)) {
        stage.setDesktopCompanionFacing(toward);
        co_return;
    }
    stage.setDesktopIsWalking(false);
    stage.setDesktopIsAirborne(false);
    stage.setDesktopIsTurning(true);
    applyPostAuthIntroBase(context, clipPlayback(*clip, false, QStringLiteral("turn")), generation);
    const bool owns = m_parts.locomotion.turn().turnAnimationOwnsFacingFlip(clip);
    const double total = turnSeconds(clipDuration(*clip, 0.48), owns);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(total + 0.3);
    // A clip that flips the figure itself plays out before the facing changes; another flips halfway.
    const double first = owns ? total : 0.5 * total;
    co_await context.sleepTolerant(postAuthSeconds(runtimeDuration(first)));
    if (!current(context, generation)) {
        stage.setDesktopIsTurning(false);
        co_return;
    }
    m_parts.viewTransaction.withoutAnimation([&] { stage.setDesktopCompanionFacing(toward); });
    const double rest = total - first;
    if (rest > 0.05)
        co_await context.sleepTolerant(postAuthSeconds(runtimeDuration(rest)));
    stage.setDesktopIsTurning(false);
}

QCoro::Task<> OnboardingPostAuthIntro::runPostAuthGreetingBeat(TaskContext context, QString line,
                                                               std::uint64_t generation)
{
    const double wave = clipDuration(zuvaWave, 2.1);
    auto waving = holdPostAuthIntroBase(context, clipPlayback(zuvaWave, false, QStringLiteral("happy")), wave,
                                        generation);
    if (!co_await waving)
        co_return;
    // The end of the line's speech leaves the hands on the hips.
    m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(true);
    const double hold = std::max(0.0, estimatedOnboardingSpeechDuration(line) - wave) + 0.45;
    auto holding = holdPostAuthIntroBase(context, postAuthIntroArmsHipIdlePlayback(), hold, generation);
    co_await holding;
    m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(false);
}

QCoro::Task<> OnboardingPostAuthIntro::runPostAuthSnackBeat(TaskContext context, std::uint64_t generation)
{
    const double scratch = clipDuration(zuvaHeadScratch, 2.47);
    auto walking = stepPostAuthIntroWalk(context, -0.12, scratch, postAuthIntroWalkPlayback(zuvaHeadScratch),
                                         generation);
    co_await walking;
    if (!current(context, generation))
        co_return;
    const QString neutral = QStringLiteral("neutral");
    auto idling = holdPostAuthIntroBase(context, clipPlayback(zuvaSnackIdle, false, neutral),
                                        clipDuration(zuvaSnackIdle, 1.8), generation);
    if (co_await idling)
        applyPostAuthIntroBase(context, clipPlayback(zuvaSnackLoop, true, neutral), generation);
}

QCoro::Task<> OnboardingPostAuthIntro::runPostAuthEarnKeepBeat(TaskContext context, std::uint64_t generation)
{
    auto stretching = holdPostAuthIntroBase(
        context, clipPlayback(zuvaStretch, false, QStringLiteral("playful")), stretchSeconds(), generation);
    if (!co_await stretching)
        co_return;
    const double delta =
        m_parts.stage.desktopCompanionFacing() == DesktopCompanionFacing::right ? 0.08 : -0.08;
    const double walk = m_parts.scene.companionScene() ? 2 * clipDuration(zuvaWalk, 0) : 1.8;
    auto walking =
        stepPostAuthIntroWalk(context, delta, walk, postAuthIntroWalkPlayback(zuvaGesticulate), generation);
    co_await walking;
    if (!current(context, generation))
        co_return;
    auto nodding = holdPostAuthIntroBase(context, postAuthIntroArmsHipNodPlayback(), 1.0, generation);
    if (!co_await nodding)
        co_return;
    auto scratching = holdPostAuthIntroBase(context, postAuthIntroIdleHeadScratchPlayback(),
                                            clipDuration(zuvaHeadScratch, 2.47), generation);
    if (!co_await scratching)
        co_return;
    auto dancing = holdPostAuthIntroBase(context, clipPlayback(zuvaDance, false, QStringLiteral("happy")),
                                         clipDuration(zuvaDance, 6.7), generation);
    if (!co_await dancing)
        co_return;
    applyPostAuthIntroBase(
        context, m_parts.helpers.zuvaMixedIdlePlayback(QStringLiteral("talk"), std::nullopt), generation);
}

QCoro::Task<bool> OnboardingPostAuthIntro::presentPostAuthIntroBeat(
    TaskContext context, QString line, std::optional<QByteArray> preload, bool isLast, QString companionName,
    CompanionAnimationPlayback initialPlayback, Choreography choreography, std::uint64_t generation)
{
    if (!current(context, generation))
        co_return false;
    OnboardingSession& session = m_parts.session;
    OnboardingLine shown;
    shown.phase = PlumoraOnboardingPhase::chatHandoff;
    shown.title = companionName;
    shown.body = line;
    shown.highlight = PlumoraOnboardingHighlightTarget::desktopCompanion;
    shown.playback = initialPlayback;
    shown.minimumDuration = estimatedOnboardingSpeechDuration(line);
    shown.preloadedVoiceAudioData = preload;
    shown.postLinePause = 0.12;
    shown.generation = generation;
    // The line runs in a task of its own beside the beat; the slower of the two sets the pace.
    const auto presented = std::make_shared<bool>(false);
    const TaskHandle presentation =
        startTask(context.clock(), &session, QStringLiteral("onboarding intro line"),
                  [this, s = QPointer<OnboardingSession>(&session), shown,
                   presented](TaskContext lineContext) -> QCoro::Task<> {
                      if (!s)
                          co_return;
                      auto presenting = m_parts.lines.presentOnboardingLine(lineContext, shown);
                      *presented = co_await presenting;
                  });
    if (isLast)
        m_parts.hotkey.scheduleRealtimeVoiceHotkeyHintDuringFinalIntroLine(line, companionName, generation);
    auto performing = choreography(context, generation);
    co_await performing;
    if (!presentation.isFinished()) {
        try {
            auto joining = context.join(presentation);
            co_await joining;
        } catch (const TaskCancelled&) {
            co_return false;
        }
    }
    co_return *presented&& session.generation == generation;
}

QCoro::Task<bool>
OnboardingPostAuthIntro::runPostAuthIntroChoreography(TaskContext context, QStringList lines,
                                                      std::vector<OnboardingIntroVoicePreload> preloads,
                                                      QString companionName, std::uint64_t generation)
{
    if (!current(context, generation))
        co_return false;
    auto jumping = jumpOffDockForPostAuthIntro(context, generation);
    co_await jumping;
    if (!current(context, generation))
        co_return false;
    auto turning = runPostAuthIntroTurn(context, DesktopCompanionFacing::left, generation);
    co_await turning;
    if (!current(context, generation))
        co_return false;
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        std::optional<QByteArray> preload;
        if (std::size_t(i) < preloads.size()) {
            auto awaiting = OnboardingVoiceHotkeyBeat::awaitPreload(context, preloads[std::size_t(i)]);
            preload = co_await awaiting;
        }
        if (!current(context, generation))
            co_return false;
        const QString line = lines[i];
        const bool isLast = i == count - 1;
        CompanionAnimationPlayback initial;
        Choreography choreography;
        if (i == 0) {
            initial = clipPlayback(zuvaWave, false, QStringLiteral("happy"));
            choreography = [this, line](TaskContext beat, std::uint64_t g) {
                return runPostAuthGreetingBeat(beat, line, g);
            };
        } else if (!isLast) {
            initial = postAuthIntroWalkPlayback(zuvaHeadScratch);
            choreography = [this](TaskContext beat, std::uint64_t g) {
                return runPostAuthSnackBeat(beat, g);
            };
        } else {
            initial = clipPlayback(zuvaStretch, false, QStringLiteral("playful"));
            choreography = [this](TaskContext beat, std::uint64_t g) {
                return runPostAuthEarnKeepBeat(beat, g);
            };
        }
        auto presenting = presentPostAuthIntroBeat(context, line, preload, isLast, companionName, initial,
                                                   choreography, generation);
        if (!co_await presenting)
            co_return false;
        if (context.isCancelled())
            co_return false;
    }
    co_return current(context, generation);
}

} // namespace plumora
