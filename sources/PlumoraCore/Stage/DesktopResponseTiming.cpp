#include "PlumoraCore/Stage/DesktopResponseTiming.h"

#include <algorithm>

namespace plumora {

namespace {
constexpr double kShortestOverlayResponse = 1.0;
constexpr double kLongestOverlayResponse = 2.4;
constexpr double kLongOneShot = 8.0;
constexpr double kLoopingTail = 0.2;
constexpr double kOneShotTail = 0.35;

double overlayOnlyResponse(double holdSeconds)
{
    return std::clamp(holdSeconds, kShortestOverlayResponse, kLongestOverlayResponse);
}
} // namespace

DesktopResponseTiming DesktopResponseTiming::response(const DesktopReactionPlaybackShape& playback,
                                                      double holdSeconds)
{
    DesktopResponseTiming timing;
    if (!playback.oneShotDuration) {
        if (playback.hasOverlayTracks) {
            timing.responseSeconds = overlayOnlyResponse(holdSeconds);
            timing.expires = true;
        }
    } else {
        // A long one-shot is cut to a little over 8 s; a looping base needs a shorter tail than
        // a one-shot base, which must be seen to its end.
        const double tail = playback.baseLoops ? kLoopingTail : kOneShotTail;
        const double duration = std::min(*playback.oneShotDuration, kLongOneShot);
        timing.responseSeconds = std::max(holdSeconds, duration + tail);
        timing.expires = true;
    }
    timing.interactionHoldSeconds = std::max(holdSeconds, timing.responseSeconds);
    return timing;
}

DesktopResponseTiming DesktopResponseTiming::landingReaction(std::optional<double> expiration,
                                                             double holdSeconds)
{
    DesktopResponseTiming timing;
    timing.expires = true;
    timing.responseSeconds = expiration.value_or(landingReactionMinimumExpiry);
    timing.interactionHoldSeconds = std::max(holdSeconds, expiration.value_or(0));
    return timing;
}

} // namespace plumora
