#include "PlumoraApp/Onboarding/Beats/DoruTourChoreography.h"

#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/DoruLayeredPlayback.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <algorithm>
#include <chrono>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

using Layer = DoruLayeredPlayback;

const QString tourIdleBase = QStringLiteral("doru_0_idle_A");

Duration tourSeconds(double seconds)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
}

} // namespace

double DoruTourChoreography::sceneDuration(const char* animation, double withoutScene) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    return scene ? scene->duration(QString::fromLatin1(animation)) : withoutScene;
}

bool DoruTourChoreography::sceneHas(const char* animation) const
{
    return m_parts.helpers.onboardingSceneContains(QString::fromLatin1(animation));
}

CompanionAnimationPlayback DoruTourChoreography::pose(const char* emote, const char* body, const char* arms,
                                                      bool armsLoop, const char* head, bool headLoops) const
{
    std::vector<NativeSpineTrackPlayback> overlays{Layer::overlay(1, body, true)};
    if (arms)
        overlays.push_back(Layer::overlay(2, arms, armsLoop));
    if (head)
        overlays.push_back(Layer::overlay(3, head, headLoops));
    return m_parts.layered.doruLayeredPlayback(tourIdleBase, QString::fromLatin1(emote), overlays);
}

CompanionAnimationPlayback DoruTourChoreography::clip(const char* animation, const char* emote) const
{
    return m_parts.movement.onboardingPlayback(QString::fromLatin1(animation), false,
                                               QString::fromLatin1(emote), {});
}

CompanionAnimationPlayback DoruTourChoreography::doruOpenOrbitWalkPlayback(bool reduceMotion) const
{
    return m_parts.layered.doruLayeredPlayback(
        reduceMotion ? tourIdleBase : QStringLiteral("doru_0_walking_B_loop"), QStringLiteral("talk"),
        {Layer::overlay(1, "doru_1_body_looking_user", true), Layer::overlay(2, "doru_2_arms_hip_left", true),
         Layer::overlay(3, "doru_3_left_hand_gesticulate", true)});
}

CompanionAnimationPlayback DoruTourChoreography::doruOrbitFoundExcitedPlayback() const
{
    return m_parts.layered.doruLayeredPlayback(tourIdleBase, QStringLiteral("happy"),
                                               {Layer::overlay(1, "doru_1_body_looking_user", true),
                                                Layer::overlay(2, "doru_3_look_up", false),
                                                Layer::overlay(3, "doru_3_excited_arms", true)});
}

QCoro::Task<> DoruTourChoreography::runDoruOpenOrbitChoreography(TaskContext context, double lineDuration,
                                                                 double orbitFoundLineDuration,
                                                                 QString userKey, std::uint64_t generation)
{
    auto running = openOrbit(context, lineDuration, orbitFoundLineDuration, std::move(userKey), generation);
    co_await running;
    m_parts.speech.pose().setHoldsPoseAcrossSpeechCompletion(false);
}

QCoro::Task<> DoruTourChoreography::openOrbit(TaskContext context, double lineDuration,
                                              double orbitFoundLineDuration, QString userKey,
                                              std::uint64_t generation)
{
    DoruLayeredPlayback& layered = m_parts.layered;
    const DesktopStageModel& stage = m_parts.stage;
    Clock& clock = context.clock();
    const bool suppressed = m_parts.session.suppressVoicePlayback;
    const Layer::Currency live = layered.userKeyCurrency(context, userKey, generation);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(onboardingRuntimeDuration(lineDuration, suppressed) +
                                                      1);
    const bool reduceMotion = m_parts.accessibility.reduceMotion();
    const CompanionAnimationPlayback walk = doruOpenOrbitWalkPlayback(reduceMotion);
    if (reduceMotion) {
        auto talking = layered.applyAndHoldDoruLayeredBeat(context, walk, walkSeconds, live);
        if (!co_await talking)
            co_return;
    } else {
        layered.applyDoruLayeredPlayback(walk, live);
        const double from = m_parts.locomotion.currentDesktopProgress(clock.now());
        const double to = stage.desktopCompanionFacing() == DesktopCompanionFacing::right
                              ? std::min(walkMaximum, from + walkDistance)
                              : std::max(walkMinimum, from - walkDistance);
        auto walking = layered.walkDoruLayeredBeat(
            context, walk, from, to, onboardingRuntimeDuration(walkSeconds, suppressed), true, live);
        co_await walking;
        if (!live())
            co_return;
    }

    // The nod; opening the menu cuts it short.
    const CompanionAnimationPlayback nod =
        pose("happy", "doru_1_body_looking_user", nullptr, false, "doru_3_nod_yes", false);
    const double nodding = onboardingRuntimeDuration(sceneDuration("doru_3_nod_yes", nodSeconds), suppressed);
    const Layer::Currency menuClosed = [&stage, live] { return live() && !stage.desktopActionMenuVisible(); };
    layered.applyDoruLayeredPlayback(nod, live);
    auto noddingOnce = layered.holdDoruLayeredBeatUntil(
        context, nod, clock.monotonicNow() + tourSeconds(nodding), menuClosed);
    co_await noddingOnce;
    if (!live())
        co_return;

    // However long the person takes to open the menu.
    const CompanionAnimationPlayback wait =
        pose("idle", "doru_1_body_looking_user", nullptr, false, nullptr, false);
    if (!stage.desktopActionMenuVisible()) {
        layered.applyDoruLayeredPlayback(wait, live);
        while (menuClosed()) {
            if (wait.animationName &&
                m_parts.locomotion.currentDesktopBaseAnimationName() != wait.animationName)
                layered.applyDoruLayeredPlayback(wait, live);
            co_await context.sleepTolerant(tourSeconds(menuPollSeconds));
        }
        if (!live())
            co_return;
    }

    const double found = onboardingRuntimeDuration(orbitFoundLineDuration, suppressed);
    m_parts.playback.keepDesktopPlaybackTimelineAlive(found + 1);
    const Duration foundStart = clock.monotonicNow();
    auto cheering = layered.applyAndHoldDoruLayeredBeat(
        context, doruOrbitFoundExcitedPlayback(), sceneDuration("doru_3_excited_arms", excitedSeconds), live);
    if (!co_await cheering)
        co_return;

    const Duration foundEnd = foundStart + tourSeconds(std::max(1.0, found - lineEndLead));
    auto noddingAgain = layered.applyAndHoldDoruLayeredBeatUntil(
        context, nod, std::min(clock.monotonicNow() + tourSeconds(nodding), foundEnd), live);
    co_await noddingAgain;
    if (!live())
        co_return;

    auto resting = layered.applyAndHoldDoruLayeredBeatUntil(context, wait, foundEnd, live);
    co_await resting;
}

CompanionAnimationPlayback DoruTourChoreography::doruTourChatArmsPlayback() const
{
    return pose("talk", "doru_1_body_looking_user", "doru_2_arms_hip_both", true, "doru_3_look_up", false);
}

CompanionAnimationPlayback DoruTourChoreography::doruRadialTourOpeningPlayback(RadialTourBeat beat) const
{
    switch (beat) {
    case RadialTourBeat::chat:
        return doruTourChatArmsPlayback();
    case RadialTourBeat::camera:
        return sceneHas("doru_dancing_A")
                   ? clip("doru_dancing_A", "playful")
                   : pose("talk", "doru_1_body_looking_user", "doru_2_arms_hip_right", true, nullptr, false);
    case RadialTourBeat::nook:
        return sceneHas("doru_tired_A")
                   ? clip("doru_tired_A", "talk")
                   : pose("talk", "doru_1_body_looking_user", nullptr, false, nullptr, false);
    case RadialTourBeat::mute:
        break;
    }
    return sceneHas("doru_idle_G") ? clip("doru_idle_G", "talk")
                                   : pose("talk", "doru_1_body_looking_user", nullptr, false,
                                          "doru_3_right_hand_sway_slow", true);
}

OnboardingRadialTour::BeatChoreography
DoruTourChoreography::doruRadialTourBeatChoreographyHook(const TaskContext& context, QString userKey,
                                                         std::uint64_t generation)
{
    if (!sceneHas("doru_0_idle_A") || !sceneHas("doru_1_body_looking_user"))
        return {};
    Clock& clock = context.clock();
    return [this, &clock, userKey, generation](
               RadialTourBeat beat, double lineSeconds) -> std::optional<CompanionAnimationPlayback> {
        startTask(clock, &m_parts.session, QStringLiteral("doru tour beat"),
                  [this, beat, lineSeconds, userKey, generation](TaskContext beside) -> QCoro::Task<> {
                      auto acting =
                          runDoruRadialTourBeatChoreography(beside, beat, lineSeconds, userKey, generation);
                      co_await acting;
                  });
        return doruRadialTourOpeningPlayback(beat);
    };
}

QCoro::Task<> DoruTourChoreography::runDoruRadialTourBeatChoreography(TaskContext context,
                                                                      RadialTourBeat beat,
                                                                      double lineDuration, QString userKey,
                                                                      std::uint64_t generation)
{
    DoruLayeredPlayback& layered = m_parts.layered;
    Clock& clock = context.clock();
    const double d = onboardingRuntimeDuration(lineDuration, m_parts.session.suppressVoicePlayback);
    const Duration deadline = clock.monotonicNow() + tourSeconds(std::max(shortestBeat, d - lineEndLead));
    const Layer::Currency current = layered.userKeyCurrency(context, userKey, generation);
    const Layer::Currency live = [&clock, current, deadline] {
        return current() && clock.monotonicNow() < deadline;
    };
    m_parts.playback.keepDesktopPlaybackTimelineAlive(d + 1);

    CompanionAnimationPlayback rest;
    switch (beat) {
    case RadialTourBeat::chat: {
        auto arms = layered.holdDoruLayeredBeat(context, doruTourChatArmsPlayback(), chatArmsSeconds, live);
        if (!co_await arms)
            co_return;
        auto swaying = layered.applyAndHoldDoruLayeredBeat(
            context,
            pose("talk", "doru_1_body_looking_user", nullptr, false, "doru_3_left_hand_sway_slow", false),
            sceneDuration("doru_3_left_hand_sway_slow", swaySeconds), live);
        if (!co_await swaying)
            co_return;
        rest = pose("talk", "doru_1_body_looking_user", nullptr, false, "doru_3_look_user", false);
        break;
    }
    case RadialTourBeat::camera:
    case RadialTourBeat::nook:
    case RadialTourBeat::mute: {
        const char* clipName = beat == RadialTourBeat::camera ? "doru_dancing_A"
                               : beat == RadialTourBeat::nook ? "doru_tired_A"
                                                              : "doru_idle_G";
        if (sceneHas(clipName)) {
            auto playing = layered.holdDoruLayeredBeat(context, doruRadialTourOpeningPlayback(beat),
                                                       sceneDuration(clipName, 0), live);
            if (!co_await playing)
                co_return;
        }
        rest = beat == RadialTourBeat::camera
                   ? pose("talk", "doru_1_body_looking_user", "doru_2_arms_hip_right", true, nullptr, false)
               : beat == RadialTourBeat::nook
                   ? pose("talk", "doru_1_body_looking_user", nullptr, false, nullptr, false)
                   : pose("talk", "doru_1_body_looking_user", nullptr, false, "doru_3_right_hand_sway_slow",
                          true);
        break;
    }
    }
    // Kept without an end of its own: the currency ends at the beat's deadline.
    auto keeping = layered.applyAndHoldDoruLayeredBeatUntil(context, rest, Duration::max(), live);
    co_await keeping;
}

bool DoruTourChoreography::doruSupportsChatHandoffChoreography() const
{
    return sceneHas("doru_0_idle_A") && sceneHas("doru_1_body_looking_user") && sceneHas("doru_happy_A");
}

QCoro::Task<> DoruTourChoreography::runDoruChatHandoffChoreography(TaskContext context, double lineDuration,
                                                                   QString userKey, std::uint64_t generation)
{
    DoruLayeredPlayback& layered = m_parts.layered;
    Clock& clock = context.clock();
    const double d = onboardingRuntimeDuration(lineDuration, m_parts.session.suppressVoicePlayback);
    const Duration deadline = clock.monotonicNow() + tourSeconds(std::max(shortestBeat, d - lineEndLead));
    const Layer::Currency current = layered.userKeyCurrency(context, userKey, generation);
    const Layer::Currency live = [&clock, current, deadline] {
        return current() && clock.monotonicNow() < deadline;
    };
    m_parts.playback.keepDesktopPlaybackTimelineAlive(d + 1);
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    const double hop = scene ? std::min(handoffClipSeconds, scene->duration(QStringLiteral("doru_happy_A")))
                             : handoffClipSeconds;
    auto hopping = layered.holdDoruLayeredBeat(context, clip("doru_happy_A", "happy"), hop, live);
    if (!co_await hopping)
        co_return;
    // Kept until the beat's deadline ends the currency.
    auto keeping = layered.applyAndHoldDoruLayeredBeatUntil(
        context, pose("curious", "doru_1_body_looking_user", nullptr, false, "doru_3_belly_scratch", true),
        Duration::max(), live);
    co_await keeping;
}

} // namespace plumora
