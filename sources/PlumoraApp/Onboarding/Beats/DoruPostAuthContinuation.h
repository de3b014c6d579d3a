#pragma once

#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>

namespace plumora {

class CompanionPack;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionViewTransaction;
class DesktopStageModel;
class DoruBreakIn;
class DoruPostAuthChoreography;
class DoruTourChoreography;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingLinePresenter;
class OnboardingRadialTour;
class OnboardingSession;
class OnboardingVoiceHotkeyBeat;
class UserStateModel;
class WakeWordListening;

// What the doru companion does once someone has signed in: its intro line with a happy hop, a
// glitch that throws it off the screen, the walk back in with its aura, the voice hotkey's line,
// the tour of its radial menu, the microphone, the hand-off line and a closing gag, then the
// voice hint with its chat question left for the desktop chat. After every wait it checks that
// the run is still current and the same user is signed in, and stops the clips' event sounds on
// any early end. The replay plays the break-in first. Main thread.
class DoruPostAuthContinuation
{
public:
    static constexpr auto glitchAnimation = "doru_onboarding_glitch_explode";
    static constexpr auto auraWalkAnimation = "doru_onboarding_walking_loop_aura";
    static constexpr auto closingAnimation = "doru_onboarding_fart";
    // Clip lengths when no scene is loaded.
    static constexpr double glitchSeconds = 8.13;
    static constexpr double closingSeconds = 1.5;
    // Back in from just past the floor's right end, facing left, to 0.7.
    static constexpr double reentryProgress = 1.12;
    static constexpr double walkTarget = 0.7;
    static constexpr double walkSettleLead = 0.35;
    static constexpr double clipPollSeconds = 0.08;

    static QString doruHotkeyLine();

    struct Parts
    {
        OnboardingSession& session;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        DesktopStageModel& stage;
        const UserStateModel& userState;
        CompanionSpeechController& speech;
        CompanionViewTransaction& viewTransaction;
        WakeWordListening& wakeWord;
        OnboardingCompanionMovement& movement;
        const OnboardingChoreographyHelpers& helpers;
        OnboardingLinePresenter& lines;
        OnboardingVoiceHotkeyBeat& hotkey;
        OnboardingRadialTour& radialTour;
        DoruBreakIn& breakIn;
        DoruPostAuthChoreography& choreography;
        DoruTourChoreography& tour;
    };

    explicit DoruPostAuthContinuation(const Parts& parts) : m_parts(parts) {}

    // True once the run reached the voice hint; false when it stopped early (superseded, another
    // user, or a beat that ended early).
    QCoro::Task<bool> runDoruPostAuthContinuation(TaskContext context, CompanionPack pack, QString userKey,
                                                  std::uint64_t generation);
    // The break-in and then the continuation, for the user signed in now. False at once when no
    // one is.
    QCoro::Task<bool> runDoruOnboardingReplay(TaskContext context, CompanionPack pack,
                                              std::uint64_t generation);

private:
    QCoro::Task<bool> continuation(TaskContext context, CompanionPack pack, QString userKey,
                                   std::uint64_t generation);
    // Plays a one-shot clip and waits out its length; true with the run current and the user the same.
    QCoro::Task<bool> holdClip(TaskContext context, QString animation, double withoutScene, QString userKey,
                               std::uint64_t generation);
    bool current(const TaskContext& context, std::uint64_t generation) const;
    bool sameUser(const QString& userKey) const;
    bool live(const TaskContext& context, const QString& userKey, std::uint64_t generation) const
    {
        return current(context, generation) && sameUser(userKey);
    }
    bool sceneHas(const char* animation) const;
    void stopEventSounds();

    Parts m_parts;
};

} // namespace plumora
