#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionConversationBeats;
class CompanionPack;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopLocomotionController;
class DesktopStageModel;
class OnboardingChoreographyHelpers;
class OnboardingSession;
class OnboardingStageChoreography;

// The woken companion's greeting: its recording in the pack, the moment of standing still before
// the line, the poses timed from the line's start while the recording plays (waking, happy,
// scared, hand on chin), each laid under the speaking mouth, and the hand-on-chin hold at the
// end, put back every 0.08 s against anything that replaces it. Main thread.
class OnboardingWakeGreeting
{
public:
    static constexpr auto recordingFile = "resources/preauth-wake-greeting.mp3";
    static constexpr auto wakingAnimation = "zuva_onboarding_floor_sleeping_wake";
    static constexpr auto happyAnimation = "zuva_happy_A";
    static constexpr auto scaredAnimation = "zuva_3_reaction_scared";
    static constexpr double pollSeconds = 0.08;

    struct Parts
    {
        OnboardingSession& session;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionConversationBeats& conversation;
        const DesktopLocomotionController& locomotion;
        const OnboardingChoreographyHelpers& helpers;
        OnboardingStageChoreography& choreography;
    };

    // When each pose begins, in seconds from the greeting's opening.
    struct PoseTimes
    {
        double happy = 0;
        double scared = 0;
        double handOnChin = 0;
    };

    explicit OnboardingWakeGreeting(const Parts& parts) : m_parts(parts) {}

    // The pack's greeting recording, when the file is there.
    static std::optional<QString> preAuthWakeGreetingAudioPath(const CompanionPack& pack);
    // From the loaded scene's clip lengths, or the fixed ones without a scene.
    PoseTimes poseTimes() const;

    QCoro::Task<> stagePreAuthWakeGreetingOpening(TaskContext context, std::uint64_t generation);
    QCoro::Task<> runPreAuthWakeGreetingSpeechChoreography(TaskContext context, std::uint64_t generation);
    void applyPreAuthWakeGreetingSpeechPlayback(const TaskContext& context,
                                                const CompanionAnimationPlayback& playback,
                                                std::uint64_t generation);
    // True when the time passed with the run still current.
    QCoro::Task<bool> waitDuringPreAuthWakeGreeting(TaskContext context, double seconds,
                                                    std::uint64_t generation);
    QCoro::Task<> holdPreAuthWakeGreetingHandOnChin(TaskContext context, double seconds,
                                                    std::uint64_t generation);

private:
    bool current(const TaskContext& context, std::uint64_t generation) const;

    Parts m_parts;
};

} // namespace plumora
