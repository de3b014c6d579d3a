#include "PlumoraApp/Onboarding/Beats/DoruLayeredPlayback.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Onboarding/Beats/OnboardingCompanionMovement.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Onboarding/Values/OnboardingLineText.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <algorithm>
#include <chrono>

namespace plumora {

namespace {

Duration holdSlice(double seconds)
{
    return std::max(std::chrono::ceil<Duration>(std::chrono::duration<double>(seconds)), Duration(1));
}

} // namespace

NativeSpineTrackPlayback DoruLayeredPlayback::overlay(int track, const char* animation, bool loops)
{
    return {
        .trackIndex = track, .animationName = QString::fromLatin1(animation), .loops = loops, .timeScale = 1};
}

CompanionAnimationPlayback
DoruLayeredPlayback::doruLayeredPlayback(const QString& base, const QString& emote,
                                         const std::vector<NativeSpineTrackPlayback>& overlays) const
{
    CompanionAnimationPlayback playback{.animationName = m_parts.movement.onboardingAnimationName(base),
                                        .loops = true,
                                        .queuedAnimations = {},
                                        .overlayTracks = {},
                                        .emote = emote};
    const std::shared_ptr<NativeSpineScene> scene = m_parts.scene.companionScene();
    for (const NativeSpineTrackPlayback& track : overlays)
        if (track.animationName && scene && scene->containsAnimation(*track.animationName))
            playback.overlayTracks.push_back(track);
    return playback;
}

void DoruLayeredPlayback::applyDoruLayeredPlayback(const CompanionAnimationPlayback& playback,
                                                   const Currency& isCurrent)
{
    if (!isCurrent())
        return;
    // The pose is the base the speaking mouth shows over.
    m_parts.scene.updateState([&](CompanionRuntimeState& state) { state.lastEmote = playback.emote; });
    m_parts.conversation.setActiveSpeechBasePlayback(playback);
    m_parts.conversation.applyConversationComposite();
}

QCoro::Task<bool> DoruLayeredPlayback::holdDoruLayeredBeat(TaskContext context,
                                                           CompanionAnimationPlayback playback,
                                                           double seconds, Currency isCurrent)
{
    const double hold = onboardingRuntimeDuration(seconds, m_parts.session.suppressVoicePlayback);
    const Duration deadline = context.clock().monotonicNow() +
                              std::chrono::duration_cast<Duration>(std::chrono::duration<double>(hold));
    auto holding = holdDoruLayeredBeatUntil(context, playback, deadline, isCurrent);
    co_return co_await holding;
}

QCoro::Task<bool> DoruLayeredPlayback::holdDoruLayeredBeatUntil(TaskContext context,
                                                                CompanionAnimationPlayback playback,
                                                                Duration deadline, Currency isCurrent)
{
    Clock& clock = context.clock();
    while (true) {
        if (!isCurrent())
            co_return false;
        const double left = std::chrono::duration<double>(deadline - clock.monotonicNow()).count();
        if (left <= 0)
            co_return true;
        // Only the base is compared: it is what another part of the program takes over.
        if (playback.animationName &&
            m_parts.locomotion.currentDesktopBaseAnimationName() != playback.animationName)
            applyDoruLayeredPlayback(playback, isCurrent);
        co_await context.sleepTolerant(holdSlice(std::min(left, pollSeconds)));
    }
}

QCoro::Task<bool> DoruLayeredPlayback::applyAndHoldDoruLayeredBeat(TaskContext context,
                                                                   CompanionAnimationPlayback playback,
                                                                   double seconds, Currency isCurrent)
{
    applyDoruLayeredPlayback(playback, isCurrent);
    auto holding = holdDoruLayeredBeat(context, playback, seconds, isCurrent);
    co_return co_await holding;
}

QCoro::Task<bool> DoruLayeredPlayback::applyAndHoldDoruLayeredBeatUntil(TaskContext context,
                                                                        CompanionAnimationPlayback playback,
                                                                        Duration deadline, Currency isCurrent)
{
    applyDoruLayeredPlayback(playback, isCurrent);
    auto holding = holdDoruLayeredBeatUntil(context, playback, deadline, isCurrent);
    co_return co_await holding;
}

QCoro::Task<bool> DoruLayeredPlayback::walkDoruLayeredBeat(TaskContext context,
                                                           CompanionAnimationPlayback playback, double from,
                                                           double to, double seconds, bool moves,
                                                           Currency isCurrent)
{
    Clock& clock = context.clock();
    const Duration started = clock.monotonicNow();
    while (isCurrent()) {
        const double passed = std::chrono::duration<double>(clock.monotonicNow() - started).count();
        const double t = seconds > 0 ? std::clamp(passed / seconds, 0.0, 1.0) : 1.0;
        if (moves) {
            const double eased = (3 - 2 * t) * t * t;
            m_parts.viewTransaction.withoutAnimation(
                [&] { m_parts.stage.setDesktopCompanionProgress(from + (to - from) * eased); });
        }
        if (playback.animationName &&
            m_parts.locomotion.currentDesktopBaseAnimationName() != playback.animationName)
            applyDoruLayeredPlayback(playback, isCurrent);
        if (t >= 1)
            co_return true;
        co_await context.sleepTolerant(holdSlice(frameSeconds));
    }
    co_return false;
}

CompanionAnimationPlayback DoruLayeredPlayback::doruNameQuestionStrollPlayback(bool reduceMotion) const
{
    return doruLayeredPlayback(
        reduceMotion ? QStringLiteral("doru_0_idle_A") : QStringLiteral("doru_0_walking_B_loop"),
        QStringLiteral("playful"),
        {overlay(1, "doru_1_body_looking_user", true), overlay(2, "doru_3_look_up", false),
         overlay(3, "doru_3_right_hand_gesticulate", true)});
}

DoruLayeredPlayback::Currency DoruLayeredPlayback::breakInCurrency(const TaskContext& context,
                                                                   std::uint64_t generation) const
{
    return [&session = m_parts.session, context, generation] {
        return session.generation == generation && !context.isCancelled() &&
               session.preAuthIntroStage() == PreAuthOnboardingIntroStage::doruBreakIn;
    };
}

DoruLayeredPlayback::Currency DoruLayeredPlayback::userKeyCurrency(const TaskContext& context,
                                                                   QString userKey,
                                                                   std::uint64_t generation) const
{
    return [&session = m_parts.session, &userState = m_parts.userState, context, userKey, generation] {
        const std::optional<QString>& key = userState.stateUserKey();
        return session.generation == generation && !context.isCancelled() && key && *key == userKey;
    };
}

} // namespace plumora
