#pragma once

#include "PlumoraApp/Rendering/SceneValues.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// What a feature asks the companion to play: a base animation with its queue, overlay tracks
// above it, and the emote word the request expresses.
struct CompanionAnimationPlayback
{
    std::optional<QString> animationName;
    bool loops = true;
    std::vector<NativeSpineQueuedAnimation> queuedAnimations;
    std::vector<NativeSpineTrackPlayback> overlayTracks;
    QString emote;

    friend bool operator==(const CompanionAnimationPlayback&, const CompanionAnimationPlayback&) = default;
};

} // namespace plumora
