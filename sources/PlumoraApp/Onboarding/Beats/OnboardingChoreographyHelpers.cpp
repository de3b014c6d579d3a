#include "PlumoraApp/Onboarding/Beats/OnboardingChoreographyHelpers.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QEasingCurve>
#include <QPointer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

// Every awaited task is built in a statement of its own: GCC 12 destroys the temporaries of a
// co_await operand twice.

namespace plumora {

namespace {

Duration helperSeconds(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

double secondsSince(Clock& clock, Duration since)
{
    return std::chrono::duration<double>(clock.monotonicNow() - since).count();
}

} // namespace

double OnboardingChoreographyHelpers::runtimeDuration(double seconds) const
{
    return onboardingRuntimeDuration(seconds, m_parts.session.suppressVoicePlayback);
}

bool OnboardingChoreographyHelpers::onboardingSceneContains(const QString& name) const
{
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    return scene && scene->containsAnimation(name);
}

CompanionAnimationPlayback
OnboardingChoreographyHelpers::zuvaMixedIdlePlayback(const QString& emote,
                                                     const std::optional<QString>& gesture) const
{
    CompanionAnimationPlayback playback{.animationName = QStringLiteral("zuva_0_idle_A"),
                                        .loops = true,
                                        .queuedAnimations = {},
                                        .overlayTracks = {},
                                        .emote = emote};
    const QString looking = QStringLiteral("zuva_1_body_looking_user");
    if (onboardingSceneContains(looking))
        playback.overlayTracks.push_back({.trackIndex = 1, .animationName = looking, .loops = true});
    if (gesture && onboardingSceneContains(*gesture))
        playback.overlayTracks.push_back({.trackIndex = 3, .animationName = *gesture, .loops = true});
    return playback;
}

CompanionAnimationPlayback OnboardingChoreographyHelpers::zuvaPose(const NativeSpineTrackPlayback& second,
                                                                   const QString& emote) const
{
    CompanionAnimationPlayback playback{
        .animationName = m_parts.movement.onboardingAnimationName(QStringLiteral("zuva_0_idle_A")),
        .loops = true,
        .queuedAnimations = {},
        .overlayTracks = {},
        .emote = emote};
    const QString looking = QStringLiteral("zuva_1_body_looking_user");
    if (onboardingSceneContains(looking))
        playback.overlayTracks.push_back({.trackIndex = 1, .animationName = looking, .loops = true});
    if (second.animationName && onboardingSceneContains(*second.animationName))
        playback.overlayTracks.push_back(second);
    return playback;
}

CompanionAnimationPlayback OnboardingChoreographyHelpers::preAuthWakeGreetingScaredPlayback() const
{
    return zuvaPose(
        {.trackIndex = 3, .animationName = QStringLiteral("zuva_3_reaction_scared"), .loops = false},
        QStringLiteral("scared"));
}

CompanionAnimationPlayback OnboardingChoreographyHelpers::preAuthWakeGreetingHandOnChinPlayback() const
{
    return zuvaPose(
        {.trackIndex = 2, .animationName = QStringLiteral("zuva_2_right_hand_on_chin"), .loops = true},
        QStringLiteral("curious"));
}

double OnboardingChoreographyHelpers::onboardingTravelDuration(double distance,
                                                               OnboardingMovementKind kind) const
{
    const double base = kind == OnboardingMovementKind::run ? 3.4 : 6.6;
    double speed = 1.0;
    if (const CompanionPack* pack = m_parts.scene.selectedPack(); pack && pack->animations()) {
        const CompanionMovementAnimationsManifest& movement = pack->animations()->movement;
        const auto order = kind == OnboardingMovementKind::run
                               ? std::array{&movement.run, &movement.trot, &movement.walk}
                               : std::array{&movement.walk, &movement.trot, &movement.run};
        for (const std::vector<CompanionMovementVariantManifest>* list : order)
            if (!list->empty()) {
                speed = std::max(list->front().speed, 0.18);
                break;
            }
    }
    return std::max(0.75, std::max(distance, 0.0) * base / speed);
}

TaskHandle OnboardingChoreographyHelpers::startPreAuthCloudPerchCompanionDrift(std::uint64_t generation)
{
    Clock& clock = m_parts.clock;
    const double p0 = m_parts.stage.currentDesktopProgress(clock.now());
    const double l0 = std::max(perchBaseLift, m_parts.stage.desktopCompanionLift());
    return startTask(clock, &m_parts.session, QStringLiteral("onboarding cloud perch drift"),
                     [this, session = QPointer<OnboardingSession>(&m_parts.session), generation, p0,
                      l0](TaskContext context) -> QCoro::Task<> {
                         Clock& taskClock = context.clock();
                         const Duration started = taskClock.monotonicNow();
                         while (!context.isCancelled() && session && session->generation == generation &&
                                session->cloudsVisible() && session->arrivalCompanionVisible() &&
                                m_parts.stage.desktopCompanionLift() > perchMinimumLift) {
                             const double e = secondsSince(taskClock, started);
                             const double progress = std::max(p0, std::min(p0 + 0.009 * e, 0.3));
                             const double lift = l0 + 3 * std::sin(0.72 * e);
                             m_parts.viewTransaction.withoutAnimation([&] {
                                 m_parts.stage.setDesktopCompanionProgress(progress);
                                 m_parts.stage.setDesktopCompanionLift(lift);
                             });
                             co_await context.sleepTolerant(helperSeconds(frameSeconds));
                         }
                     });
}

void OnboardingChoreographyHelpers::fadeExtendedOnboardingCloudsIn(double duration)
{
    OnboardingSession& session = m_parts.session;
    const double seconds = runtimeDuration(duration);
    m_parts.viewTransaction.withoutAnimation([&] {
        session.setCloudsVisible(true);
        session.setCloudOpacity(0);
        session.setHeroCloudFellAt(std::nullopt);
        session.setAutumnLeafFallAt(std::nullopt);
    });
    startTask(m_parts.clock, &session, QStringLiteral("onboarding clouds in"),
              [s = QPointer<OnboardingSession>(&session), seconds](TaskContext context) -> QCoro::Task<> {
                  // One turn of the event loop first: clouds hidden again at once stay at 0.
                  co_await context.sleepTolerant(Duration(1));
                  Clock& clock = context.clock();
                  const Duration started = clock.monotonicNow();
                  const QEasingCurve easing(QEasingCurve::InOutQuad);
                  while (!context.isCancelled() && s && s->cloudsVisible()) {
                      const double t =
                          std::clamp(secondsSince(clock, started) / std::max(seconds, 0.001), 0.0, 1.0);
                      s->setCloudOpacity(easing.valueForProgress(t));
                      if (t >= 1)
                          co_return;
                      co_await context.sleepTolerant(helperSeconds(frameSeconds));
                  }
              });
}

QCoro::Task<> OnboardingChoreographyHelpers::fadeExtendedOnboardingCloudsOut(TaskContext context,
                                                                             std::uint64_t generation,
                                                                             double duration)
{
    OnboardingSession& session = m_parts.session;
    if (session.generation != generation || context.isCancelled())
        co_return;
    const double seconds = runtimeDuration(duration);
    session.setCloudsParted(false);
    const double from = session.cloudOpacity();
    Clock& clock = context.clock();
    const Duration started = clock.monotonicNow();
    const QEasingCurve easing(QEasingCurve::OutQuad);
    // The opacity eases out over the fade whatever happens to the run; only hiding the clouds at
    // its end belongs to the run.
    while (!context.isCancelled()) {
        const double t = std::clamp(secondsSince(clock, started) / std::max(seconds, 0.001), 0.0, 1.0);
        session.setCloudOpacity(from * (1 - easing.valueForProgress(t)));
        if (t >= 1)
            break;
        co_await context.sleepTolerant(
            helperSeconds(std::min(frameSeconds, seconds - secondsSince(clock, started))));
    }
    if (session.generation == generation && !context.isCancelled())
        m_parts.viewTransaction.withoutAnimation([&] { session.setCloudsVisible(false); });
}

void OnboardingChoreographyHelpers::revealArrivalCompanionWithFade(double duration, std::uint64_t generation)
{
    OnboardingSession& session = m_parts.session;
    m_parts.viewTransaction.withoutAnimation([&] { session.setArrivalCompanionOpacity(0); });
    session.setArrivalCompanionVisible(true);
    startTask(m_parts.clock, &session, QStringLiteral("onboarding arrival reveal"),
              [this, s = QPointer<OnboardingSession>(&session), generation,
               duration](TaskContext context) -> QCoro::Task<> {
                  Clock& clock = context.clock();
                  const Duration started = clock.monotonicNow();
                  const auto current = [&] {
                      return s && s->generation == generation && !context.isCancelled() &&
                             s->arrivalCompanionVisible();
                  };
                  while (current() &&
                         (!m_parts.scene.companionScene() || m_parts.scene.companionSceneLoadPending()) &&
                         secondsSince(clock, started) < 3)
                      co_await context.sleepTolerant(helperSeconds(0.05));
                  co_await context.sleepTolerant(helperSeconds(0.3));
                  if (!current())
                      co_return;
                  const double seconds = runtimeDuration(duration);
                  const Duration fading = clock.monotonicNow();
                  const QEasingCurve easing(QEasingCurve::InOutQuad);
                  while (current()) {
                      const double t =
                          std::clamp(secondsSince(clock, fading) / std::max(seconds, 0.001), 0.0, 1.0);
                      s->setArrivalCompanionOpacity(easing.valueForProgress(t));
                      if (t >= 1)
                          co_return;
                      co_await context.sleepTolerant(helperSeconds(frameSeconds));
                  }
              });
}

} // namespace plumora
