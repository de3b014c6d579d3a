#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>

namespace plumora {

class AccessibilitySettings;
class CompanionPlaybackModel;
class CompanionSceneModel;
class DesktopLocomotionController;
class DesktopStageModel;
class DoruLayeredPlayback;
class OnboardingCompanionMovement;
class OnboardingSession;

// What the doru companion acts out beside two of its lines after the sign-in: the greeting (a
// happy hop, talking with its hands, a slow sway, then a short walk nodding that ends just before
// the line does) and the voice hotkey's introduction (a chatty idle, thinking, then looking at the
// person until the line's end). Each stops within one tick once another run starts or another
// user signs in; neither shows text or plays sound. Main thread.
class DoruPostAuthChoreography
{
public:
    // Reaction lengths when no scene is loaded.
    static constexpr double happySeconds = 3.7;
    static constexpr double talkIdleSeconds = 2.2;
    static constexpr double thinkingSeconds = 3.8;
    static constexpr double poseSeconds = 2.4;
    // The walk and the last hold end this long before the line.
    static constexpr double lineEndLead = 0.15;

    struct Parts
    {
        OnboardingSession& session;
        const CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        const DesktopStageModel& stage;
        const DesktopLocomotionController& locomotion;
        const OnboardingCompanionMovement& movement;
        DoruLayeredPlayback& layered;
        const AccessibilitySettings& accessibility;
    };

    explicit DoruPostAuthChoreography(const Parts& parts) : m_parts(parts) {}

    QCoro::Task<> runDoruNiceToMeetChoreography(TaskContext context, double lineDuration, QString userKey,
                                                std::uint64_t generation);
    QCoro::Task<> runDoruHotkeyIntroChoreography(TaskContext context, double lineDuration, QString userKey,
                                                 std::uint64_t generation);
    CompanionAnimationPlayback doruNiceToMeetSwayPlayback() const;
    CompanionAnimationPlayback doruNiceToMeetWalkNodPlayback(bool reduceMotion) const;

private:
    double sceneDuration(const char* animation, double withoutScene) const;

    Parts m_parts;
};

} // namespace plumora
