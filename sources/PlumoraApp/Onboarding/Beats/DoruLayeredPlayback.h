#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraAppSupport/Task.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace plumora {

class CompanionConversationBeats;
class CompanionSceneModel;
class CompanionViewTransaction;
class DesktopLocomotionController;
class DesktopStageModel;
class OnboardingCompanionMovement;
class OnboardingSession;
class UserStateModel;

// The doru family's poses: a looping base on track 0 with the body, head and hands on tracks
// above it, laid under the speaking mouth so a voiced line keeps talking over the pose, and held
// for a time by putting the base back whenever something else took it. Every step asks the run's
// currency first, so a superseded run never touches the figure again. Main thread.
class DoruLayeredPlayback
{
public:
    // Answers whether the run that owns the pose is still the current one.
    using Currency = std::function<bool()>;

    static constexpr double pollSeconds = 0.08;
    static constexpr double frameSeconds = 1.0 / 30.0;

    struct Parts
    {
        OnboardingSession& session;
        CompanionSceneModel& scene;
        CompanionConversationBeats& conversation;
        const DesktopLocomotionController& locomotion;
        const OnboardingCompanionMovement& movement;
        const UserStateModel& userState;
        DesktopStageModel& stage;
        CompanionViewTransaction& viewTransaction;
    };

    explicit DoruLayeredPlayback(const Parts& parts) : m_parts(parts) {}

    // The base resolved through the fallback loop, looping; only the overlays the scene has, in
    // their order and on their tracks.
    CompanionAnimationPlayback
    doruLayeredPlayback(const QString& base, const QString& emote,
                        const std::vector<NativeSpineTrackPlayback>& overlays) const;
    void applyDoruLayeredPlayback(const CompanionAnimationPlayback& playback, const Currency& isCurrent);
    // True when the (runtime-scaled) time ran out with the run current; false once it is not.
    QCoro::Task<bool> holdDoruLayeredBeat(TaskContext context, CompanionAnimationPlayback playback,
                                          double seconds, Currency isCurrent);
    // The same against a fixed end on the monotonic clock.
    QCoro::Task<bool> holdDoruLayeredBeatUntil(TaskContext context, CompanionAnimationPlayback playback,
                                               Duration deadline, Currency isCurrent);
    // A new pose: applied at once, then held as above. A hold alone leaves the figure as it is
    // while its base already plays, so a pose that only changes the overlays needs this.
    QCoro::Task<bool> applyAndHoldDoruLayeredBeat(TaskContext context, CompanionAnimationPlayback playback,
                                                  double seconds, Currency isCurrent);
    QCoro::Task<bool> applyAndHoldDoruLayeredBeatUntil(TaskContext context,
                                                       CompanionAnimationPlayback playback, Duration deadline,
                                                       Currency isCurrent);
    CompanionAnimationPlayback doruNameQuestionStrollPlayback(bool reduceMotion) const;
    // Walks the figure from `from` to `to` along the floor in `seconds` (eased, 30 frames a
    // second, without turning it), putting `playback` back whenever its base is taken; with
    // `moves` false it only waits. True at the end with the run current.
    QCoro::Task<bool> walkDoruLayeredBeat(TaskContext context, CompanionAnimationPlayback playback,
                                          double from, double to, double seconds, bool moves,
                                          Currency isCurrent);

    // The break-in's currency: the same generation, the task alive and the stage still the
    // break-in.
    Currency breakInCurrency(const TaskContext& context, std::uint64_t generation) const;
    // After the sign-in: the same generation, the task alive and the same user signed in.
    Currency userKeyCurrency(const TaskContext& context, QString userKey, std::uint64_t generation) const;

    // An overlay at time scale 1 with nothing queued.
    static NativeSpineTrackPlayback overlay(int track, const char* animation, bool loops);

private:
    Parts m_parts;
};

} // namespace plumora
