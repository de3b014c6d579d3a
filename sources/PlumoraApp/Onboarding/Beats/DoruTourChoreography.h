#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Onboarding/Values/OnboardingRadialTour.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>

namespace plumora {

class AccessibilitySettings;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopLocomotionController;
class DesktopStageModel;
class DoruLayeredPlayback;
class OnboardingChoreographyHelpers;
class OnboardingCompanionMovement;
class OnboardingSession;

// The doru companion's poses while its radial menu is shown to the person: a short talking walk,
// a nod and a patient look until the menu opens, an excited welcome for it, a pose or a clip for
// each button the tour speaks about, and a happy hop with a belly scratch beside the hand-off
// line. They only drive the figure; the tour speaks and highlights. Each stops once another run
// starts or another user signs in, and a button's pose also when its line is about to end.
// Main thread.
class DoruTourChoreography
{
public:
    static constexpr double walkSeconds = 3.0;
    static constexpr double walkDistance = 0.12;
    static constexpr double walkMinimum = 0.08;
    static constexpr double walkMaximum = 0.92;
    // Lengths when no scene is loaded.
    static constexpr double nodSeconds = 1.2;
    static constexpr double excitedSeconds = 1.5;
    static constexpr double swaySeconds = 1.5;
    static constexpr double handoffClipSeconds = 2.4;
    static constexpr double chatArmsSeconds = 3.0;
    static constexpr double menuPollSeconds = 0.1;
    // A pose ends this long before its line, but never sooner than `shortestBeat`.
    static constexpr double lineEndLead = 0.15;
    static constexpr double shortestBeat = 0.5;

    struct Parts
    {
        OnboardingSession& session;
        const CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const DesktopStageModel& stage;
        const DesktopLocomotionController& locomotion;
        const OnboardingCompanionMovement& movement;
        const OnboardingChoreographyHelpers& helpers;
        DoruLayeredPlayback& layered;
        CompanionSpeechController& speech;
        const AccessibilitySettings& accessibility;
    };

    explicit DoruTourChoreography(const Parts& parts) : m_parts(parts) {}

    // Beside the tour's first two lines; clears the pose-hold flag on every way out.
    QCoro::Task<> runDoruOpenOrbitChoreography(TaskContext context, double lineDuration,
                                               double orbitFoundLineDuration, QString userKey,
                                               std::uint64_t generation);
    CompanionAnimationPlayback doruOpenOrbitWalkPlayback(bool reduceMotion) const;
    CompanionAnimationPlayback doruOrbitFoundExcitedPlayback() const;

    // The tour's beat hook, none when the scene lacks the layered base poses. Each call starts
    // the beat's run beside its line and answers the pose the line opens with.
    OnboardingRadialTour::BeatChoreography
    doruRadialTourBeatChoreographyHook(const TaskContext& context, QString userKey, std::uint64_t generation);
    CompanionAnimationPlayback doruRadialTourOpeningPlayback(RadialTourBeat beat) const;
    CompanionAnimationPlayback doruTourChatArmsPlayback() const;
    QCoro::Task<> runDoruRadialTourBeatChoreography(TaskContext context, RadialTourBeat beat,
                                                    double lineDuration, QString userKey,
                                                    std::uint64_t generation);

    bool doruSupportsChatHandoffChoreography() const;
    QCoro::Task<> runDoruChatHandoffChoreography(TaskContext context, double lineDuration, QString userKey,
                                                 std::uint64_t generation);

private:
    QCoro::Task<> openOrbit(TaskContext context, double lineDuration, double orbitFoundLineDuration,
                            QString userKey, std::uint64_t generation);
    double sceneDuration(const char* animation, double withoutScene) const;
    bool sceneHas(const char* animation) const;
    CompanionAnimationPlayback pose(const char* emote, const char* body, const char* arms, bool armsLoop,
                                    const char* head, bool headLoops) const;
    CompanionAnimationPlayback clip(const char* animation, const char* emote) const;

    Parts m_parts;
};

} // namespace plumora
