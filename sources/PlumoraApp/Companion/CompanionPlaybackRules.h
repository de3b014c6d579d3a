#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCore/Models/CompanionEmotion.h"

#include <optional>

namespace plumora {

class Clock;
class CompanionPack;
class NativeSpineScene;

// The small playback rules other parts consult: the overlay tracks a base animation brings, when
// an identical request restarts, how long a playback's one-shot parts take, and the emotion of an
// emote word. Pure functions of their arguments; main thread (scene durations read the scene).
namespace CompanionPlaybackRules {

// The given overlays when there are any or no base name is given; otherwise the pack's default
// support tracks of the base animation, looping at normal speed.
std::vector<NativeSpineTrackPlayback>
resolvedOverlayTracks(const std::optional<QString>& baseAnimationName,
                      const std::vector<NativeSpineTrackPlayback>& overlayTracks, const CompanionPack* pack);

// Whether asking again for the playback that already runs starts it over: never off the desktop
// or without a base track, never for an idle the pack marks as not looping; a one-shot base
// always, a looping base only with something queued after it.
bool shouldRestartIdenticalDesktopPlayback(const std::optional<NativeSpinePlayback>& playback,
                                           bool isDesktopPlacementActive, const CompanionPack* pack);

// The longest one-shot part in seconds: a named non-looping base (1.2 s without a scene) and
// every named non-looping overlay (0 without a scene); queued animations do not count. None when
// the playback has no one-shot part.
std::optional<double> oneShotPlaybackDuration(const CompanionAnimationPlayback& playback,
                                              const NativeSpineScene* scene);

// How long a pickup landing reaction holds the figure: the one-shot duration d plus 1.1 s (d
// capped at 24 s) but at least `holdSeconds`; without one-shot parts, none for a playback without
// overlays, else the hold within 1 to 2.4 s.
std::optional<double> pickupLandingReactionExpirationDuration(const CompanionAnimationPlayback& playback,
                                                              double holdSeconds,
                                                              const NativeSpineScene* scene);

// The emotion an emote word expresses (exact, case-sensitive match), fresh at the clock's time;
// neutral for any other word.
CompanionEmotionState emotionFromEmote(const QString& emote, const Clock& clock);

} // namespace CompanionPlaybackRules

} // namespace plumora
