#pragma once

#include <optional>

namespace plumora {

// What a playback brings to the timing of a desktop reaction.
struct DesktopReactionPlaybackShape
{
    // The longest of the playback's one-shot parts (a base clip or overlay that does not loop),
    // none when every part loops.
    std::optional<double> oneShotDuration;
    bool hasOverlayTracks = false;
    bool baseLoops = true;
};

// How long a desktop response keeps the companion: when its animation may be ended and how long
// autonomy leaves the companion alone. Seconds from the moment the response starts.
struct DesktopResponseTiming
{
    // How long the response animation runs; 0 when it does not expire.
    double responseSeconds = 0;
    // Whether the response ends by itself; without an expiry the next motion replaces it.
    bool expires = false;
    // How long autonomy is held.
    double interactionHoldSeconds = 0;

    bool operator==(const DesktopResponseTiming&) const = default;

    // A response asked to hold for `holdSeconds`.
    static DesktopResponseTiming response(const DesktopReactionPlaybackShape& playback, double holdSeconds);
    // A landing reaction held for the landing's own `holdSeconds`, whose animation may be ended
    // after `expiration` (the pickup landing's expiration; none when the playback gives none).
    static DesktopResponseTiming landingReaction(std::optional<double> expiration, double holdSeconds);

    // A landing reaction with no expiry of its own still lets the response machinery take over
    // this soon.
    static constexpr double landingReactionMinimumExpiry = 0.9;
};

} // namespace plumora
