#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace plumora {

class AccessibilitySettings;
class CompanionPack;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionViewTransaction;
class DesktopLocomotionController;
class DesktopStageModel;
class DoruLayeredPlayback;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingLinePresenter;
class OnboardingSession;
class OnboardingStageChoreography;
class OnboardingWakeGreeting;

// How the doru companion arrives before any account exists: it crashes in, hanging at the middle
// of the screen while the stage shakes on three impacts, drops to the floor, runs back in from
// beyond the right edge and asks the person's name, scratching its head, thinking, strolling a
// little and ending hands on hips. Reduce motion leaves out the shakes, the fall and the stroll.
// Every exit stops the clips' event sounds. Main thread.
class DoruBreakIn
{
public:
    static constexpr auto appearAnimation = "doru_onboarding_appear";
    static constexpr double centredHoldSeconds = 10;
    static constexpr double dropSeconds = 0.5;
    static constexpr double landedPauseSeconds = 4.1967;
    static constexpr double strollSeconds = 2.4;
    static constexpr double strollDistance = 0.12;
    static constexpr double strollMinimum = 0.08;
    static constexpr double strollMaximum = 0.92;

    struct Parts
    {
        OnboardingSession& session;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const DesktopLocomotionController& locomotion;
        OnboardingCompanionMovement& movement;
        OnboardingLinePresenter& lines;
        OnboardingStageChoreography& choreography;
        const OnboardingChoreographyHelpers& helpers;
        OnboardingWakeGreeting& greeting;
        DoruLayeredPlayback& layered;
        CompanionSpeechController& speech;
        CompanionViewTransaction& viewTransaction;
        const AccessibilitySettings& accessibility;
    };

    explicit DoruBreakIn(const Parts& parts) : m_parts(parts) {}

    // Seconds into the appear clip at which the stage shakes: 0.15 s before each impact.
    static std::vector<double> doruAppearHitSeconds();
    // The stroll's end: `distance` the way the figure faces, kept within [0.08, 0.92].
    static double strollTarget(double start, bool facingRight);

    // True when the name question was shown to its end with the run current.
    QCoro::Task<bool> runDoruPreAuthBreakIn(TaskContext context, CompanionPack pack,
                                            std::uint64_t generation);
    // Plays beside the line; ends by itself once the stage leaves the break-in or the run goes.
    QCoro::Task<> runDoruNameQuestionChoreography(TaskContext context, double lineDuration,
                                                  std::uint64_t generation);

private:
    QCoro::Task<bool> doruBreakInHoldCentred(TaskContext context, std::uint64_t generation);
    QCoro::Task<bool> breakIn(TaskContext context, CompanionPack pack, std::uint64_t generation);
    bool current(const TaskContext& context, std::uint64_t generation) const;
    double runtime(double seconds) const;
    double centredLift() const;
    void stopEventSounds();

    Parts m_parts;
};

} // namespace plumora
