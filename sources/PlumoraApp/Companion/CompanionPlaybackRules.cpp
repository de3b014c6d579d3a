#include "PlumoraApp/Companion/CompanionPlaybackRules.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraCompanionKit/Semantics/CompanionOverlayPlaybackSupport.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"

#include <algorithm>
#include <array>
#include <utility>

namespace plumora::CompanionPlaybackRules {

namespace {

constexpr double kOneShotBaseFallbackSeconds = 1.2;
constexpr double kLandingReactionTail = 1.1;
constexpr double kLandingReactionLongestOneShot = 24;

struct EmoteMood
{
    const char* emote;
    CompanionEmotionMood mood;
};

// No two rows share a word, so the order does not decide anything.
constexpr std::array kEmoteMoods{
    EmoteMood{"affection", CompanionEmotionMood::affectionate},
    EmoteMood{"empathetic", CompanionEmotionMood::empathetic},
    EmoteMood{"empathy", CompanionEmotionMood::empathetic},
    EmoteMood{"comforting", CompanionEmotionMood::empathetic},
    EmoteMood{"excited", CompanionEmotionMood::excited},
    EmoteMood{"enthusiastic", CompanionEmotionMood::excited},
    EmoteMood{"playful", CompanionEmotionMood::playful},
    EmoteMood{"groovy", CompanionEmotionMood::playful},
    EmoteMood{"amused", CompanionEmotionMood::playful},
    EmoteMood{"heartbroken", CompanionEmotionMood::sad},
    EmoteMood{"comfort", CompanionEmotionMood::sad},
    EmoteMood{"sad", CompanionEmotionMood::sad},
    EmoteMood{"frustrated", CompanionEmotionMood::angry},
    EmoteMood{"disgusted", CompanionEmotionMood::angry},
    EmoteMood{"tired", CompanionEmotionMood::tired},
    EmoteMood{"bored", CompanionEmotionMood::tired},
    EmoteMood{"surprised", CompanionEmotionMood::surprised},
    EmoteMood{"surprise", CompanionEmotionMood::surprised},
    EmoteMood{"curious", CompanionEmotionMood::curious},
    EmoteMood{"curiosity", CompanionEmotionMood::curious},
    EmoteMood{"thinking", CompanionEmotionMood::thinking},
    EmoteMood{"pondering", CompanionEmotionMood::thinking},
    EmoteMood{"considering", CompanionEmotionMood::thinking},
    EmoteMood{"shy", CompanionEmotionMood::shy},
    EmoteMood{"cozy", CompanionEmotionMood::happy},
    EmoteMood{"sated", CompanionEmotionMood::happy},
    EmoteMood{"happy", CompanionEmotionMood::happy},
};

} // namespace

std::vector<NativeSpineTrackPlayback>
resolvedOverlayTracks(const std::optional<QString>& baseAnimationName,
                      const std::vector<NativeSpineTrackPlayback>& overlayTracks, const CompanionPack* pack)
{
    if (!overlayTracks.empty() || !baseAnimationName)
        return overlayTracks;
    std::vector<NativeSpineTrackPlayback> tracks;
    for (const CompanionOverlaySupportTrack& support :
         CompanionOverlayPlaybackSupport::defaultSupportTracks(*baseAnimationName, pack))
        tracks.push_back(NativeSpineTrackPlayback{support.trackIndex, support.animationName, true, 1.0f, {}});
    return tracks;
}

bool shouldRestartIdenticalDesktopPlayback(const std::optional<NativeSpinePlayback>& playback,
                                           bool isDesktopPlacementActive, const CompanionPack* pack)
{
    std::optional<CompanionBaseTrackFacts> base;
    if (playback) {
        const auto track =
            std::find_if(playback->tracks.begin(), playback->tracks.end(),
                         [](const NativeSpineTrackPlayback& each) { return each.trackIndex == 0; });
        if (track != playback->tracks.end())
            base = CompanionBaseTrackFacts{track->animationName, track->loops, !track->queued.empty()};
    }
    return CompanionSemanticResolution::shouldRestartIdenticalDesktopPlayback(base, isDesktopPlacementActive,
                                                                              pack);
}

std::optional<double> oneShotPlaybackDuration(const CompanionAnimationPlayback& playback,
                                              const NativeSpineScene* scene)
{
    std::optional<double> longest;
    const auto collect = [&](double seconds) { longest = std::max(longest.value_or(seconds), seconds); };
    if (playback.animationName && !playback.loops)
        collect(scene ? scene->duration(playback.animationName) : kOneShotBaseFallbackSeconds);
    for (const NativeSpineTrackPlayback& track : playback.overlayTracks) {
        if (track.animationName && !track.loops)
            collect(scene ? scene->duration(track.animationName) : 0.0);
    }
    return longest;
}

std::optional<double> pickupLandingReactionExpirationDuration(const CompanionAnimationPlayback& playback,
                                                              double holdSeconds,
                                                              const NativeSpineScene* scene)
{
    if (const std::optional<double> oneShot = oneShotPlaybackDuration(playback, scene))
        return std::max(holdSeconds,
                        std::min(*oneShot, kLandingReactionLongestOneShot) + kLandingReactionTail);
    if (playback.overlayTracks.empty())
        return std::nullopt;
    return std::clamp(holdSeconds, 1.0, 2.4);
}

CompanionEmotionState emotionFromEmote(const QString& emote, const Clock& clock)
{
    for (const EmoteMood& row : kEmoteMoods) {
        if (emote == QLatin1String(row.emote))
            return CompanionEmotionState{row.mood, 1.0, clock.now()};
    }
    return CompanionEmotionState::neutral(clock);
}

} // namespace plumora::CompanionPlaybackRules
