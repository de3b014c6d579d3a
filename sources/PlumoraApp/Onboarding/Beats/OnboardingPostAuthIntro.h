#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingVoiceHotkeyBeat.h"
#include "PlumoraAppSupport/Task.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plumora {

class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class CompanionViewTransaction;
class DesktopLocomotionController;
class DesktopStageModel;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingLinePresenter;
class OnboardingSession;
enum class DesktopCompanionFacing;

// The companion's performance while it speaks its intro lines after the sign-in: off the raised
// surface it stands on, a turn to the left, then one beat per line (a wave and hands on hips
// with the first, a walk with a head scratch and a snack idle with each middle one, a stretch,
// walk, nod, scratch and dance with the last). Each line is shown and voiced in a task of its
// own beside its beat; the next line starts once both are over. Poses are laid under the
// speaking mouth and put back every 0.08 s; walks step 30 times a second. Main thread.
class OnboardingPostAuthIntro
{
public:
    static constexpr double holdPollSeconds = 0.08;
    static constexpr double walkFrameSeconds = 1.0 / 30.0;

    struct Parts
    {
        OnboardingSession& session;
        DesktopStageModel& stage;
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionConversationBeats& conversation;
        CompanionSpeechController& speech;
        const DesktopLocomotionController& locomotion;
        const CompanionAnimationResolution& resolution;
        OnboardingCompanionMovement& movement;
        const OnboardingChoreographyHelpers& helpers;
        OnboardingLinePresenter& lines;
        OnboardingVoiceHotkeyBeat& hotkey;
        CompanionViewTransaction& viewTransaction;
    };

    using Choreography = std::function<QCoro::Task<>(TaskContext, std::uint64_t)>;

    explicit OnboardingPostAuthIntro(const Parts& parts) : m_parts(parts) {}

    // True when every line was presented and the run is still current.
    QCoro::Task<bool> runPostAuthIntroChoreography(TaskContext context, QStringList lines,
                                                   std::vector<OnboardingIntroVoicePreload> preloads,
                                                   QString companionName, std::uint64_t generation);
    QCoro::Task<> jumpOffDockForPostAuthIntro(TaskContext context, std::uint64_t generation);
    QCoro::Task<> runPostAuthIntroTurn(TaskContext context, DesktopCompanionFacing toward,
                                       std::uint64_t generation);
    QCoro::Task<bool> presentPostAuthIntroBeat(TaskContext context, QString line,
                                               std::optional<QByteArray> preload, bool isLast,
                                               QString companionName,
                                               CompanionAnimationPlayback initialPlayback,
                                               Choreography choreography, std::uint64_t generation);
    QCoro::Task<> runPostAuthGreetingBeat(TaskContext context, QString line, std::uint64_t generation);
    QCoro::Task<> runPostAuthSnackBeat(TaskContext context, std::uint64_t generation);
    QCoro::Task<> runPostAuthEarnKeepBeat(TaskContext context, std::uint64_t generation);
    // True when the pose was held to the end with the run current.
    QCoro::Task<bool> holdPostAuthIntroBase(TaskContext context, CompanionAnimationPlayback base,
                                            double seconds, std::uint64_t generation);
    void applyPostAuthIntroBase(const TaskContext& context, const CompanionAnimationPlayback& base,
                                std::uint64_t generation);
    QCoro::Task<> stepPostAuthIntroWalk(TaskContext context, double deltaProgress, double duration,
                                        CompanionAnimationPlayback base, std::uint64_t generation);

    CompanionAnimationPlayback postAuthIntroWalkPlayback(const QString& gesture) const;
    CompanionAnimationPlayback postAuthIntroArmsHipIdlePlayback() const;
    CompanionAnimationPlayback postAuthIntroArmsHipNodPlayback() const;
    CompanionAnimationPlayback postAuthIntroIdleHeadScratchPlayback() const;

    // A clip's length in the loaded scene (0 when the scene lacks it), `fallback` without a scene.
    double clipDuration(const QString& name, double fallback) const;
    // Four fifths of the stretch clip; 2.184 s without a scene.
    double stretchSeconds() const;
    // The turn's length: at least 0.34 s, at most 1.6 s for a clip that flips the figure itself
    // and 0.9 s for one that does not.
    static double turnSeconds(double clipSeconds, bool clipFlipsFigure);

private:
    bool current(const TaskContext& context, std::uint64_t generation) const;
    double runtimeDuration(double seconds) const;
    CompanionAnimationPlayback pose(const QString& base,
                                    const std::vector<NativeSpineTrackPlayback>& overlays,
                                    const QString& emote) const;
    CompanionAnimationPlayback clipPlayback(const QString& name, bool loops, const QString& emote) const;
    void applyPlayback(const CompanionAnimationPlayback& playback);

    Parts m_parts;
};

} // namespace plumora
