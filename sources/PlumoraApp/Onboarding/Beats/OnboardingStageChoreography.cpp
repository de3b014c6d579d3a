#include "PlumoraApp/Onboarding/Beats/OnboardingStageChoreography.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

#include <QEasingCurve>

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration choreographySeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

double choreographyElapsed(Clock& clock, Duration since)
{
    return std::chrono::duration<double>(clock.monotonicNow() - since).count();
}

// An accelerating fall: slow off the cloud, fast onto the floor.
const QEasingCurve& fallingCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.55, 0), QPointF(0.88, 0.34), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}

} // namespace

bool OnboardingStageChoreography::superseded(const TaskContext& context, std::uint64_t generation) const
{
    return m_parts.session.generation != generation || context.isCancelled() ||
           m_parts.session.task.isCancelled();
}

double OnboardingStageChoreography::shortened(double seconds) const
{
    return onboardingRuntimeDuration(seconds, m_parts.session.suppressVoicePlayback);
}

void OnboardingStageChoreography::settleCompanionOntoOnboardingSurface()
{
    m_parts.stage.setDesktopCompanionLift(0);
}

double OnboardingStageChoreography::playSleepClip(const char* name, bool loops, double lengthWithoutScene)
{
    const QString clip = QString::fromLatin1(name);
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double length = scene ? scene->duration(clip) : lengthWithoutScene;
    const CompanionAnimationPlayback playback =
        m_parts.movement.onboardingPlayback(clip, loops, QStringLiteral("sleep"), {});
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = playback.emote; });
    m_parts.playback.applyCompanionPlayback(playback, true);
    return length;
}

QCoro::Task<> OnboardingStageChoreography::playExtendedArrivalCloudDrop(TaskContext context,
                                                                        std::uint64_t generation,
                                                                        std::optional<double> startLift,
                                                                        bool fast)
{
    if (superseded(context, generation))
        co_return;
    DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();
    stage.setDesktopIsAirborne(true);
    stage.setDesktopInteractionHoldUntil(clock.now().addSecs(240));
    if (stage.desktopCompanionLift() < 120)
        stage.setDesktopCompanionLift(startLift.value_or(defaultDropStartLift));

    if (!fast) {
        m_parts.session.setWindGustAt(clock.now());
        co_await context.sleepTolerant(
            choreographySeconds(m_parts.session.suppressVoicePlayback ? 0.03 : 0.3));
        if (superseded(context, generation))
            co_return;
        auto drift = driftCompanionForwardOnWind(context, generation);
        co_await drift;
        if (superseded(context, generation))
            co_return;
    }

    m_parts.session.setHeroCloudFellAt(clock.now());
    const double fall = shortened(playSleepClip(fallingAnimation, false, 1.15));
    m_parts.playback.keepDesktopPlaybackTimelineAlive(fall + 0.3);
    const double drop = shortened(fast ? 0.3 : 1.7);
    auto dropping = dropLift(context, generation, drop);
    co_await dropping;
    if (superseded(context, generation))
        co_return;
    stage.setDesktopIsAirborne(false);
    settleCompanionOntoOnboardingSurface();

    if (!fast && fall - drop > 0) {
        co_await context.sleepTolerant(choreographySeconds(fall - drop));
        if (superseded(context, generation))
            co_return;
    }
    const double sitting = shortened(playSleepClip(sittingToSleepingAnimation, false, 1.0));
    m_parts.playback.keepDesktopPlaybackTimelineAlive(sitting + 0.3);
    if (!fast) {
        co_await context.sleepTolerant(choreographySeconds(sitting));
        if (superseded(context, generation))
            co_return;
    }
    playSleepClip(sleepingLoopAnimation, true, 0);
    m_parts.session.setAutumnLeafFallAt(clock.now());
}

QCoro::Task<> OnboardingStageChoreography::dropLift(TaskContext context, std::uint64_t generation,
                                                    double seconds)
{
    Clock& clock = context.clock();
    const double from = m_parts.stage.desktopCompanionLift();
    const Duration began = clock.monotonicNow();
    while (!superseded(context, generation)) {
        const double t = std::clamp(choreographyElapsed(clock, began) / std::max(seconds, 0.001), 0.0, 1.0);
        m_parts.stage.setDesktopCompanionLift(from * (1 - fallingCurve().valueForProgress(t)));
        if (t >= 1)
            co_return;
        // The last frame lands on the end, not up to a frame after it.
        const double left = seconds - choreographyElapsed(clock, began);
        co_await context.sleepTolerant(
            choreographySeconds(std::min(OnboardingCompanionMovement::frameSeconds, left)));
    }
}

QCoro::Task<> OnboardingStageChoreography::driftCompanionForwardOnWind(TaskContext context,
                                                                       std::uint64_t generation)
{
    Clock& clock = context.clock();
    const double start = m_parts.stage.currentDesktopProgress(clock.now());
    // Over the middle of the stage, where the companion lands.
    const double target = 0.5;
    if (std::abs(target - start) <= 0.005)
        co_return;
    const double seconds = m_parts.session.suppressVoicePlayback ? 0.112 : 1.4;
    const Duration began = clock.monotonicNow();
    while (!superseded(context, generation)) {
        const double t = std::clamp(choreographyElapsed(clock, began) / seconds, 0.0, 1.0);
        m_parts.stage.setDesktopCompanionProgress(start + (target - start) * t * t * (3 - 2 * t));
        if (t >= 1)
            co_return;
        const double left = seconds - choreographyElapsed(clock, began);
        co_await context.sleepTolerant(choreographySeconds(std::min(1.0 / 30.0, left)));
    }
}

void OnboardingStageChoreography::clearExtendedOnboardingTransientState()
{
    OnboardingSession& session = m_parts.session;
    m_parts.stage.setDesktopIsAirborne(false);
    settleCompanionOntoOnboardingSurface();
    session.setPreAuthIntroStage(PreAuthOnboardingIntroStage::inactive);
    session.setCloudsVisible(false);
    session.setCloudOpacity(0);
    session.setCloudsParted(false);
    session.setArrivalCompanionVisible(false);
    session.setHeroCloudFellAt(std::nullopt);
    session.setWindGustAt(std::nullopt);
    session.setStageImpactShakeAt(std::nullopt);
    session.setAutumnLeafFallAt(std::nullopt);
    session.setNarratorSubtitle(std::nullopt);
    m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    m_parts.desktopChat.clearDesktopReplyPreview(true);
}

void OnboardingStageChoreography::clearSeededOnboardingConversation()
{
    OnboardingSession& session = m_parts.session;
    if (!session.seededChatPrompt)
        return;
    const QString seeded = *session.seededChatPrompt;
    std::vector<DesktopChatBubble> bubbles = m_parts.desktopChat.desktopChatBubbles();
    std::erase_if(bubbles, [&](const DesktopChatBubble& bubble) {
        return bubble.role == DesktopChatBubble::Role::companion && bubble.text == seeded;
    });
    if (bubbles.size() != m_parts.desktopChat.desktopChatBubbles().size())
        m_parts.desktopChat.setDesktopChatBubbles(std::move(bubbles));
    std::vector<CompanionChatTurn> history = m_parts.chatTurn.transcript().conversationHistory();
    std::erase_if(history, [&](const CompanionChatTurn& turn) {
        return turn.role == QLatin1String("assistant") && turn.content == seeded;
    });
    if (history.size() != m_parts.chatTurn.transcript().conversationHistory().size())
        m_parts.chatTurn.transcript().setConversationHistory(std::move(history));
    session.seededChatPrompt.reset();
}

std::optional<QString> OnboardingStageChoreography::seededChatPrompt() const
{
    return m_parts.session.seededChatPrompt;
}

} // namespace plumora
