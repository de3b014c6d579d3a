#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"

#include <optional>

namespace plumora {

// What stopping speech asks of parts that come later; each is optional (absent: skipped).

// The player of spoken replies.
class CompanionSpeechPlayer
{
public:
    virtual ~CompanionSpeechPlayer();
    virtual bool isAudioPlaying() const = 0;
    virtual void stop() = 0;
};

// The figure's speaking pose: the mouth track, the conversation beat, and the pose to return to.
class CompanionSpeechPresentation
{
public:
    virtual ~CompanionSpeechPresentation();
    // Removes the mouth track and returns the mouth to its rest shape.
    virtual void clearSpeechMouthTrackIfNeeded() = 0;
    // Stops the conversation overlay beat whatever its state.
    virtual void stopConversationOverlayBeat() = 0;
    // Puts back the pose that suits where the ended line was said, with what the companion
    // played before it spoke when that was kept.
    virtual void restoreCompanionPoseAfterSpeechIfPossible(
        std::optional<CompanionSpeechSurface> surface,
        const std::optional<CompanionAnimationPlayback>& restorePlayback) = 0;
};

} // namespace plumora
