#include "PlumoraApp/Onboarding/Beats/DoruBreakIn.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/DoruLayeredPlayback.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingLinePresenter.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingWakeGreeting.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/CompanionOnboardingScript.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

constexpr double frameSeconds = 1.0 / 30.0;

Duration breakInSlice(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

double secondsSince(const Clock& clock, Duration start)
{
    return std::chrono::duration<double>(clock.monotonicNow() - start).count();
}

// How far along an eased move of `length` seconds is, 0 to 1.
double progressOf(const Clock& clock, Duration start, double length)
{
    const double t = length > 0 ? secondsSince(clock, start) / length : 1;
    return t > 0 ? std::min(t, 1.0) : 0;
}

} // namespace

std::vector<double> DoruBreakIn::doruAppearHitSeconds()
{
    std::vector<double> hits;
    for (double impact : {0.9, 3.4, 5.9333})
        hits.push_back(impact - 0.15);
    return hits;
}

double DoruBreakIn::strollTarget(double start, bool facingRight)
{
    return facingRight ? std::min(strollMaximum, start + strollDistance)
                       : std::max(strollMinimum, start - strollDistance);
}

bool DoruBreakIn::current(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation == generation && !context.isCancelled();
}

double DoruBreakIn::runtime(double seconds) const
{
    return onboardingRuntimeDuration(seconds, m_parts.session.suppressVoicePlayback);
}

void DoruBreakIn::stopEventSounds()
{
    if (SpineEventAudioPlayer* audio = m_parts.scene.spineEventAudio())
        audio->stopAll();
}

double DoruBreakIn::centredLift() const
{
    const std::optional<DesktopTravelFacts::StageMetrics> metrics =
        m_parts.locomotion.currentDesktopStageMetrics();
    if (!metrics)
        return 0;
    // The offset is the family's own, whichever doru pack is shown.
    const double lift = DesktopStageMath::floorOriginY(metrics->stageSize, metrics->avatarSize) +
                        DesktopStageMath::floorVisualOffset(QStringLiteral("doru")) -
                        (metrics->stageSize.height() - metrics->avatarSize.height()) * 0.5;
    // No raised platform on this desktop: the floor is the lowest it may start.
    return std::max(lift, 0.0);
}

QCoro::Task<bool> DoruBreakIn::runDoruPreAuthBreakIn(TaskContext context, CompanionPack pack,
                                                     std::uint64_t generation)
{
    m_parts.session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::doruBreakIn);
    auto running = breakIn(context, pack, generation);
    const bool finished = co_await running;
    stopEventSounds();
    co_return finished;
}

QCoro::Task<bool> DoruBreakIn::breakIn(TaskContext context, CompanionPack pack, std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();

    const double startLift = centredLift();
    m_parts.viewTransaction.withoutAnimation([&] {
        stage.setDesktopCompanionProgress(0.5);
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
        stage.setDesktopCompanionLift(startLift);
        stage.setDesktopIsAirborne(true);
    });
    stage.setDesktopInteractionHoldUntil(clock.now().addSecs(240));

    if (m_parts.helpers.onboardingSceneContains(QString::fromLatin1(appearAnimation))) {
        m_parts.playback.applyCompanionPlayback(
            m_parts.movement.onboardingPlayback(QString::fromLatin1(appearAnimation), false,
                                                QStringLiteral("playful"), {}),
            true);
        // The hold, its pause, the drop and the pause after it, and a margin.
        const double pauseAfterHold = 10.3333 - centredHoldSeconds;
        m_parts.playback.keepDesktopPlaybackTimelineAlive(
            runtime(centredHoldSeconds + pauseAfterHold + dropSeconds + landedPauseSeconds) + 0.3);
        auto holding = doruBreakInHoldCentred(context, generation);
        if (!co_await holding)
            co_return false;
        auto pausing =
            m_parts.greeting.waitDuringPreAuthWakeGreeting(context, runtime(pauseAfterHold), generation);
        if (!co_await pausing)
            co_return false;

        const bool reduceMotion = m_parts.accessibility.reduceMotion();
        const double ground = 0;
        if (reduceMotion) {
            m_parts.viewTransaction.withoutAnimation([&] { stage.setDesktopCompanionLift(ground); });
        } else {
            // A quadratic ease-in: the figure falls faster and faster.
            const double from = stage.desktopCompanionLift();
            const Duration dropStarted = clock.monotonicNow();
            const double dropTime = runtime(dropSeconds);
            while (current(context, generation)) {
                const double t = progressOf(clock, dropStarted, dropTime);
                m_parts.viewTransaction.withoutAnimation(
                    [&] { stage.setDesktopCompanionLift(from + (ground - from) * t * t); });
                if (t >= 1)
                    break;
                co_await context.sleepTolerant(breakInSlice(frameSeconds));
            }
            if (!current(context, generation))
                co_return false;
        }
        if (stage.desktopIsAirborne())
            stage.setDesktopIsAirborne(false);
        m_parts.choreography.settleCompanionOntoOnboardingSurface();
        if (!reduceMotion) {
            auto landed = m_parts.greeting.waitDuringPreAuthWakeGreeting(context, runtime(landedPauseSeconds),
                                                                         generation);
            if (!co_await landed)
                co_return false;
        }
    } else {
        m_parts.viewTransaction.withoutAnimation([&] {
            stage.setDesktopIsAirborne(false);
            m_parts.choreography.settleCompanionOntoOnboardingSurface();
        });
    }

    // In from just beyond the right edge of the screen, running to the middle.
    double offStage = 1.12;
    if (const std::optional<DesktopTravelFacts::StageMetrics> metrics =
            m_parts.locomotion.currentDesktopStageMetrics())
        offStage = (metrics->stageSize.width() + DesktopStageMath::edgeReach(metrics->avatarSize)) /
                       DesktopStageMath::availableWidth(metrics->stageSize, metrics->avatarSize) +
                   0.02;
    m_parts.viewTransaction.withoutAnimation([&] {
        stage.setDesktopCompanionProgress(offStage);
        stage.setDesktopCompanionFacing(DesktopCompanionFacing::left);
    });
    const double runTime =
        m_parts.helpers.onboardingTravelDuration(offStage - 0.5, OnboardingMovementKind::run);
    auto running = m_parts.movement.moveOnboardingCompanion(
        context, 0.5, runTime, m_parts.movement.onboardingMovementAnimationName(OnboardingMovementKind::run),
        QStringLiteral("run"), std::nullopt, generation);
    co_await running;
    if (!current(context, generation))
        co_return false;

    m_parts.scene.updateState([](CompanionRuntimeState& state) { state.lastEmote = QStringLiteral("idle"); });
    m_parts.playback.applyCompanionPlayback(
        m_parts.movement.onboardingPlayback(m_parts.movement.onboardingFallbackLoopAnimationName(), true,
                                            QStringLiteral("idle"), {}),
        true);

    const QString body = CompanionOnboardingScript::script(pack).arrivalTwo.body;
    const double lineDuration = estimatedOnboardingSpeechDuration(body);
    CompanionAnimationPlayback linePlayback;
    if (m_parts.helpers.onboardingSceneContains(QStringLiteral("doru_0_idle_A")) &&
        m_parts.helpers.onboardingSceneContains(QStringLiteral("doru_1_body_looking_user"))) {
        // The choreography owns the pose for the line; the end of the speech leaves it alone.
        m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(true);
        startTask(clock, &session, QStringLiteral("doru name question"),
                  [this, lineDuration, generation](TaskContext question) -> QCoro::Task<> {
                      auto choreography = runDoruNameQuestionChoreography(question, lineDuration, generation);
                      co_await choreography;
                  });
        linePlayback = m_parts.layered.doruLayeredPlayback(
            QStringLiteral("doru_0_idle_A"), QStringLiteral("curious"),
            {DoruLayeredPlayback::overlay(1, "doru_1_body_looking_user", true),
             DoruLayeredPlayback::overlay(3, "doru_3_head_scratch_left", true)});
    } else {
        linePlayback = m_parts.movement.onboardingTalkPlayback(
            m_parts.movement.onboardingFallbackLoopAnimationName(), QStringLiteral("curious"));
    }

    OnboardingLine line{.phase = PlumoraOnboardingPhase::preAuthWakeIntro,
                        .title = m_parts.speech.companionName(),
                        .body = body,
                        .instruction = std::nullopt,
                        .highlight = PlumoraOnboardingHighlightTarget::desktopCompanion,
                        .playback = linePlayback,
                        .minimumDuration = lineDuration,
                        .postLinePause = 0.12,
                        .generation = generation};
    auto presenting = m_parts.lines.presentOnboardingLine(context, line);
    const bool presented = co_await presenting;
    m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(false);
    co_return presented&& current(context, generation);
}

QCoro::Task<bool> DoruBreakIn::doruBreakInHoldCentred(TaskContext context, std::uint64_t generation)
{
    Clock& clock = context.clock();
    const double hold = runtime(centredHoldSeconds);
    std::vector<double> pending;
    if (!m_parts.accessibility.reduceMotion())
        for (double hit : doruAppearHitSeconds())
            pending.push_back(hit / centredHoldSeconds * hold);
    auto next = pending.begin();
    const Duration started = clock.monotonicNow();
    while (true) {
        if (!current(context, generation))
            co_return false;
        const double elapsed = secondsSince(clock, started);
        // Several overdue hits are raised one after another.
        for (; next != pending.end() && *next <= elapsed; ++next)
            m_parts.session.setStageImpactShakeAt(clock.now());
        if (hold - elapsed <= 0)
            co_return true;
        double slice = std::min(DoruLayeredPlayback::pollSeconds, hold - elapsed);
        if (next != pending.end())
            slice = std::min(slice, *next - elapsed);
        co_await context.sleepTolerant(breakInSlice(std::max(0.005, slice)));
    }
}

QCoro::Task<> DoruBreakIn::runDoruNameQuestionChoreography(TaskContext context, double lineDuration,
                                                           std::uint64_t generation)
{
    DoruLayeredPlayback& layered = m_parts.layered;
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();
    const DoruLayeredPlayback::Currency isCurrent = layered.breakInCurrency(context, generation);
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double scratchSeconds = scene ? scene->duration(QStringLiteral("doru_3_head_scratch_left")) : 2.4;
    const double thinkingSeconds =
        scene ? std::min(2.6, scene->duration(QStringLiteral("doru_idle_D"))) : 2.6;
    m_parts.playback.keepDesktopPlaybackTimelineAlive(runtime(lineDuration) + 1);

    // The line's own pose: held, not applied again.
    const CompanionAnimationPlayback scratch =
        layered.doruLayeredPlayback(QStringLiteral("doru_0_idle_A"), QStringLiteral("curious"),
                                    {DoruLayeredPlayback::overlay(1, "doru_1_body_looking_user", true),
                                     DoruLayeredPlayback::overlay(3, "doru_3_head_scratch_left", true)});
    auto scratching = layered.holdDoruLayeredBeat(context, scratch, scratchSeconds, isCurrent);
    if (!co_await scratching)
        co_return;

    const CompanionAnimationPlayback thinking = m_parts.movement.onboardingPlayback(
        QStringLiteral("doru_idle_D"), false, QStringLiteral("curious"), {});
    auto pondering = layered.applyAndHoldDoruLayeredBeat(context, thinking, thinkingSeconds, isCurrent);
    if (!co_await pondering)
        co_return;

    const bool reduceMotion = m_parts.accessibility.reduceMotion();
    const CompanionAnimationPlayback stroll = layered.doruNameQuestionStrollPlayback(reduceMotion);
    if (reduceMotion) {
        auto gesturing = layered.applyAndHoldDoruLayeredBeat(context, stroll, strollSeconds, isCurrent);
        if (!co_await gesturing)
            co_return;
    } else {
        layered.applyDoruLayeredPlayback(stroll, isCurrent);
        const double from = m_parts.locomotion.currentDesktopProgress(clock.now());
        const double to = strollTarget(from, stage.desktopCompanionFacing() == DesktopCompanionFacing::right);
        const double length = m_parts.session.suppressVoicePlayback ? strollSeconds * 0.08 : strollSeconds;
        auto strolling = layered.walkDoruLayeredBeat(context, stroll, from, to, length, true, isCurrent);
        if (!co_await strolling)
            co_return;
    }

    layered.applyDoruLayeredPlayback(
        layered.doruLayeredPlayback(QStringLiteral("doru_0_idle_A"), QStringLiteral("happy"),
                                    {DoruLayeredPlayback::overlay(1, "doru_1_body_looking_user", true),
                                     DoruLayeredPlayback::overlay(2, "doru_2_arms_hip_both", true)}),
        isCurrent);
}

} // namespace plumora
