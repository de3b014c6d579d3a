#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class Clock;
class CompanionSceneModel;
class CompanionViewTransaction;
class DesktopStageModel;
class OnboardingSession;

// What several onboarding beats share: whether the companion's scene has a clip, the zuva
// family's ready-made poses, how long a move along the floor takes, the drift of the companion
// perched on its cloud, the clouds' fades and the arriving companion's fade-in. The fades step
// the session's opacities on the clock, 30 times a second. Main thread.
class OnboardingChoreographyHelpers
{
public:
    static constexpr double perchBaseLift = 430;
    // Below this lift the companion no longer sits on its cloud.
    static constexpr double perchMinimumLift = 120;
    static constexpr double frameSeconds = 1.0 / 30.0;

    struct Parts
    {
        Clock& clock;
        OnboardingSession& session;
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const OnboardingCompanionMovement& movement;
        CompanionViewTransaction& viewTransaction;
    };

    explicit OnboardingChoreographyHelpers(const Parts& parts) : m_parts(parts) {}

    bool onboardingSceneContains(const QString& name) const;
    // "zuva_0_idle_A" looping, with the look at the user on track 1 and `gesture` on track 3
    // when the scene has them.
    CompanionAnimationPlayback zuvaMixedIdlePlayback(const QString& emote,
                                                     const std::optional<QString>& gesture) const;
    CompanionAnimationPlayback preAuthWakeGreetingScaredPlayback() const;
    CompanionAnimationPlayback preAuthWakeGreetingHandOnChinPlayback() const;
    // Seconds for a move over `distance` of the floor's width at the pack's pace for `kind`.
    double onboardingTravelDuration(double distance, OnboardingMovementKind kind) const;
    // The companion on its cloud drifts right (to 0.3 of the floor at most) and bobs; it stops by
    // itself once it is lowered, the clouds or the arrival go, or the run is superseded.
    TaskHandle startPreAuthCloudPerchCompanionDrift(std::uint64_t generation);
    void fadeExtendedOnboardingCloudsIn(double duration);
    QCoro::Task<> fadeExtendedOnboardingCloudsOut(TaskContext context, std::uint64_t generation,
                                                  double duration);
    void revealArrivalCompanionWithFade(double duration, std::uint64_t generation);

private:
    double runtimeDuration(double seconds) const;
    CompanionAnimationPlayback zuvaPose(const NativeSpineTrackPlayback& second, const QString& emote) const;

    Parts m_parts;
};

} // namespace plumora
