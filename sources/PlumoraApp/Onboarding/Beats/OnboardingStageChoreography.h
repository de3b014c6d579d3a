#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnPorts.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopStageModel;
class OnboardingCompanionMovement;
class OnboardingSession;

// The stage moments the onboarding beats share: the sleeping companion dropped out of the sky
// on its cloud (carried over its landing spot by the wind first), standing it on its floor, and
// the two clean-ups a cancel runs, and the seeded line the chat puts first. A superseded drop
// stops at once, without clean-up: the cancel that superseded it clears the stage. Main thread.
class OnboardingStageChoreography : public ChatTurnOnboardingSeed
{
public:
    static constexpr double defaultDropStartLift = 620;
    static constexpr auto fallingAnimation = "zuva_onboarding_sitting_asleep_falling";
    static constexpr auto sittingToSleepingAnimation = "zuva_onboarding_floor_sitting_to_sleeping";
    static constexpr auto sleepingLoopAnimation = "zuva_onboarding_floor_sleeping_loop";

    struct Parts
    {
        OnboardingSession& session;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const OnboardingCompanionMovement& movement;
        DesktopChatModel& desktopChat;
        DesktopChatTurnController& chatTurn;
    };

    explicit OnboardingStageChoreography(const Parts& parts) : m_parts(parts) {}

    // Stands the companion on the floor of the work area (a Linux desktop has no Dock shelf to
    // stand on).
    void settleCompanionOntoOnboardingSurface();
    // Drops the companion from `startLift` (620 points when absent; a companion already 120 or
    // more up keeps its height) to its floor, where it falls asleep. `fast` skips the gust and
    // the drift and drops in 0.3 s.
    QCoro::Task<> playExtendedArrivalCloudDrop(TaskContext context, std::uint64_t generation,
                                               std::optional<double> startLift, bool fast);
    // Lands the companion and takes every effect of the extended arrival off the stage.
    void clearExtendedOnboardingTransientState();
    // Takes the line seeded at the hand-off out of the chat bubbles and the conversation.
    void clearSeededOnboardingConversation();
    // ChatTurnOnboardingSeed: the session's seeded line, which the next turn sends first.
    std::optional<QString> seededChatPrompt() const override;

private:
    QCoro::Task<> driftCompanionForwardOnWind(TaskContext context, std::uint64_t generation);
    // Lowers the lift to the floor over `seconds` on the falling curve, frame by frame.
    QCoro::Task<> dropLift(TaskContext context, std::uint64_t generation, double seconds);
    bool superseded(const TaskContext& context, std::uint64_t generation) const;
    // Plays a sleeping clip; its length in this run (1.15 s or 1 s when no scene is loaded).
    double playSleepClip(const char* name, bool loops, double lengthWithoutScene);
    double shortened(double seconds) const;

    Parts m_parts;
};

} // namespace plumora
