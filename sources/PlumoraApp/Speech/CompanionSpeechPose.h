#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"

#include <QString>

#include <optional>

namespace plumora {

class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class CompanionSpeechStateModel;
class DesktopChatModel;

// The companion's body while it speaks and after: the talking pose a desktop line takes, and the
// pose put back once the line ends, chosen by the surface it was said on and what else goes on
// (a pending reply, a queued reminder, a drag, an activity or an onboarding beat holding it).
// Main thread.
class CompanionSpeechPose
{
public:
    struct Parts
    {
        CompanionSceneModel& scene;
        CompanionPlaybackModel& playback;
        CompanionAnimationResolution& resolution;
        // The conversation beats, the notch routine and the desktop activity queries.
        CompanionAnimationParts& animation;
        CompanionSpeechStateModel& state;
        // Whether a desktop reply is still pending.
        const DesktopChatModel& chat;
        const CompanionSpeechPlacement& placement;
        const CompanionSpeechAutonomy& autonomy;
    };

    explicit CompanionSpeechPose(Parts parts);

    // The talking pose of an audio reply on the desktop: the body playback the mouth shows over,
    // and whether that body is the live base of an activity the mouth must follow.
    struct SpeechPose
    {
        CompanionAnimationPlayback playback;
        bool tracksLiveBase = false;
    };
    SpeechPose
    beginDesktopConversationSpeechPose(const QString& response,
                                       const std::optional<CompanionAnimationPlayback>& basePlayback,
                                       const std::optional<CompanionConversationState>& conversationState);
    // The thought's pose: the conversation's talking beat when the pack has one, else the
    // snapshot with a resting mouth.
    void applyDesktopThoughtPose(const QString& text, const CompanionAnimationPlayback& snapshot);
    // Stops the conversation overlay beat whatever its state.
    void stopConversationOverlayBeat();
    // Puts back the pose that suits where the ended line was said, with what the companion
    // played before it spoke when that was kept.
    void restoreCompanionPoseAfterSpeechIfPossible(
        std::optional<CompanionSpeechSurface> surface,
        const std::optional<CompanionAnimationPlayback>& restorePlayback);

    // An onboarding beat holds its pose past the end of a line: while set, the end of a desktop
    // conversation's speech leaves the pose alone.
    bool holdsPoseAcrossSpeechCompletion() const { return m_holdsPoseAcrossSpeechCompletion; }
    void setHoldsPoseAcrossSpeechCompletion(bool holds) { m_holdsPoseAcrossSpeechCompletion = holds; }

private:
    // The figure standing in the placement; none until the placement's composition joins it:
    // then no pose is restored.
    CompanionDesktopFigure* joinedFigure() const;

    Parts m_parts;
    bool m_holdsPoseAcrossSpeechCompletion = false;
};

} // namespace plumora
