#include "PlumoraApp/Onboarding/Beats/DoruPostAuthChoreography.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/DoruBreakIn.h"
#include "PlumoraApp/Onboarding/Beats/DoruLayeredPlayback.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

using Layer = DoruLayeredPlayback;

const QString idleBase = QStringLiteral("doru_0_idle_A");

} // namespace

double DoruPostAuthChoreography::sceneDuration(const char* animation, double withoutScene) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    return scene ? scene->duration(QString::fromLatin1(animation)) : withoutScene;
}

CompanionAnimationPlayback DoruPostAuthChoreography::doruNiceToMeetSwayPlayback() const
{
    return m_parts.layered.doruLayeredPlayback(idleBase, QStringLiteral("talk"),
                                               {Layer::overlay(1, "doru_1_body_looking_user", true),
                                                Layer::overlay(2, "doru_3_look_left", false),
                                                Layer::overlay(3, "doru_3_left_hand_sway_slow", true)});
}

CompanionAnimationPlayback DoruPostAuthChoreography::doruNiceToMeetWalkNodPlayback(bool reduceMotion) const
{
    return m_parts.layered.doruLayeredPlayback(
        reduceMotion ? idleBase : QStringLiteral("doru_0_walking_B_loop"), QStringLiteral("talk"),
        {Layer::overlay(1, "doru_1_body_looking_user", true), Layer::overlay(3, "doru_3_nod_no", true)});
}

QCoro::Task<> DoruPostAuthChoreography::runDoruNiceToMeetChoreography(TaskContext context,
                                                                      double lineDuration, QString userKey,
                                                                      std::uint64_t generation)
{
    DoruLayeredPlayback& layered = m_parts.layered;
    Clock& clock = context.clock();
    const Layer::Currency isCurrent = layered.userKeyCurrency(context, userKey, generation);
    const double happy = sceneDuration("doru_happy_A", happySeconds);
    const double lineTime = onboardingRuntimeDuration(lineDuration, m_parts.session.suppressVoicePlayback);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(lineTime + 1);
    const Duration started = clock.monotonicNow();

    auto hopping =
        layered.holdDoruLayeredBeat(context,
                                    m_parts.movement.onboardingPlayback(QStringLiteral("doru_happy_A"), false,
                                                                        QStringLiteral("happy"), {}),
                                    happy, isCurrent);
    if (!co_await hopping)
        co_return;

    const CompanionAnimationPlayback talking =
        layered.doruLayeredPlayback(idleBase, QStringLiteral("talk"),
                                    {Layer::overlay(1, "doru_1_body_looking_user", true),
                                     Layer::overlay(3, "doru_3_right_hand_gesticulate", true)});
    auto gesturing = layered.applyAndHoldDoruLayeredBeat(context, talking, poseSeconds, isCurrent);
    if (!co_await gesturing)
        co_return;

    auto swaying =
        layered.applyAndHoldDoruLayeredBeat(context, doruNiceToMeetSwayPlayback(), poseSeconds, isCurrent);
    if (!co_await swaying)
        co_return;

    const bool reduceMotion = m_parts.accessibility.reduceMotion();
    const CompanionAnimationPlayback walkNod = doruNiceToMeetWalkNodPlayback(reduceMotion);
    layered.applyDoruLayeredPlayback(walkNod, isCurrent);
    const double elapsed = std::chrono::duration<double>(clock.monotonicNow() - started).count();
    const double walkTime = std::max(1.0, lineTime - elapsed - lineEndLead);
    const double from = m_parts.locomotion.currentDesktopProgress(clock.now());
    const double to = reduceMotion ? from
                                   : DoruBreakIn::strollTarget(from, m_parts.stage.desktopCompanionFacing() ==
                                                                         DesktopCompanionFacing::right);
    auto walking =
        layered.walkDoruLayeredBeat(context, walkNod, from, to, walkTime, !reduceMotion, isCurrent);
    co_await walking;
}

QCoro::Task<> DoruPostAuthChoreography::runDoruHotkeyIntroChoreography(TaskContext context,
                                                                       double lineDuration, QString userKey,
                                                                       std::uint64_t generation)
{
    DoruLayeredPlayback& layered = m_parts.layered;
    Clock& clock = context.clock();
    const Layer::Currency isCurrent = layered.userKeyCurrency(context, userKey, generation);
    const double talkIdle = sceneDuration("doru_idle_E", talkIdleSeconds);
    const double lineTime = onboardingRuntimeDuration(lineDuration, m_parts.session.suppressVoicePlayback);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(lineTime + 1);
    const Duration started = clock.monotonicNow();

    auto chatting = layered.holdDoruLayeredBeat(
        context,
        m_parts.movement.onboardingPlayback(QStringLiteral("doru_idle_E"), false, QStringLiteral("talk"), {}),
        talkIdle, isCurrent);
    if (!co_await chatting)
        co_return;

    const CompanionAnimationPlayback thinking = layered.doruLayeredPlayback(
        idleBase, QStringLiteral("talk"), {Layer::overlay(3, "doru_3_thinking_B", false)});
    auto pondering = layered.applyAndHoldDoruLayeredBeat(
        context, thinking, sceneDuration("doru_3_thinking_B", thinkingSeconds), isCurrent);
    if (!co_await pondering)
        co_return;

    // Held against the line's end, not for a number of seconds.
    const CompanionAnimationPlayback looking = layered.doruLayeredPlayback(
        idleBase, QStringLiteral("talk"), {Layer::overlay(1, "doru_1_body_looking_user", true)});
    const Duration end = started + std::chrono::duration_cast<Duration>(
                                       std::chrono::duration<double>(std::max(1.0, lineTime - lineEndLead)));
    auto lookingOn = layered.applyAndHoldDoruLayeredBeatUntil(context, looking, end, isCurrent);
    co_await lookingOn;
}

} // namespace plumora
