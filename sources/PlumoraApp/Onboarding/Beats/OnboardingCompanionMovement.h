#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"

#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechPlaybackController;
class CompanionVoiceOutputControl;
class AppSettingsModel;
class DesktopLocomotionController;
class DesktopStageModel;
class OnboardingSession;

// A fast move or a walk; each prefers its own clips of the pack's movement lists.
enum class OnboardingMovementKind { run, walk };

// How the onboarding makes the companion talk, idle and walk: playbacks that only name clips the
// loaded skeleton has, the talking loop of each line, the walk across the stage frame by frame
// with a smooth ease, and the voice turned back on before a replay. Main thread.
class OnboardingCompanionMovement
{
public:
    static constexpr double frameSeconds = 1.0 / 60.0;
    // Companions whose replay starts asleep, with the narrator's extended arrival.
    static const QSet<QString>& extendedOnboardingCompanionIDs();

    struct Parts
    {
        OnboardingSession& session;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const DesktopLocomotionController& locomotion;
        const AppSettingsModel& settings;
        CompanionVoiceOutputControl& voiceOutput;
        // None without an audio device.
        CompanionSpeechPlaybackController* speechPlayer;
    };

    explicit OnboardingCompanionMovement(const Parts& parts) : m_parts(parts) {}

    // The name when the loaded scene has it, else the fallback loop when it has that, else none.
    std::optional<QString> onboardingAnimationName(const std::optional<QString>& name) const;
    CompanionAnimationPlayback
    onboardingPlayback(const std::optional<QString>& name, bool loops, const QString& emote,
                       const std::vector<NativeSpineQueuedAnimation>& queuedAnimations) const;
    // One of the pack's looping idles, picked at random; "idle" when there is none.
    QString onboardingFallbackLoopAnimationName() const;
    // The pack's looping idles in turn, so consecutive lines talk differently.
    QString onboardingTalkAnimationName(int variant) const;
    CompanionAnimationPlayback onboardingTalkPlayback(const QString& name, const QString& emote) const;
    QString onboardingMovementAnimationName(OnboardingMovementKind kind) const;
    // Walks the companion to `to` (0 to 1 along the floor) in `duration` seconds, switching to an
    // idle loop `settleLeadTime` seconds before arrival when given. Ends at the target, also when
    // the run stops being current on the way; does nothing for a stale run.
    QCoro::Task<> moveOnboardingCompanion(TaskContext context, double to, double duration,
                                          QString animationName, QString emote,
                                          std::optional<double> settleLeadTime, std::uint64_t generation);
    // A replay is heard: a muted voice comes back at 0.82, voice replies are switched on and the
    // player plays at least at 0.32.
    void restoreVoiceOutputForOnboardingReplayIfNeeded();
    // Records the playback's emote and plays it, restarting an identical one.
    void applyOnboardingPlayback(const CompanionAnimationPlayback& playback) { apply(playback); }

private:
    bool runIsCurrent(const TaskContext& context, std::uint64_t generation) const;
    bool sceneHas(const QString& name) const;
    void apply(const CompanionAnimationPlayback& playback);

    Parts m_parts;
};

} // namespace plumora
