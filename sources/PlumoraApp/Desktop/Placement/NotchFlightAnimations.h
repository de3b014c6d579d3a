#pragma once

#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace plumora {

class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionSceneModel;
class RandomSource;

// The clips of one hop between the desktop and the notch, from one weighted jump variant of the
// selected pack: the leap that starts it, the glide through the air and the landing.
struct NotchFlightClips
{
    std::optional<QString> leap;
    std::optional<QString> glide;
    std::optional<QString> landing;

    bool operator==(const NotchFlightClips&) const = default;
};

// How the figure flies into and out of the notch: which clips play, how long the flight lasts
// and how high it rises before it is gone under the top of the screen.
namespace NotchFlight {

inline constexpr double minimumTransitionSeconds = 0.86;
inline constexpr double shortestGlideSeconds = 0.24;
inline constexpr double longestGlideSeconds = 0.66;
inline constexpr double shortestLandingHoldSeconds = 0.12;
inline constexpr double longestLandingHoldSeconds = 3.6;
// The hold of a landing clip whose length is unknown (no scene).
inline constexpr double unknownLandingHoldSeconds = 0.32;
// The notch's height when no screen is known.
inline constexpr double fallbackNotchHeight = 38;

// Draws a jump variant and resolves its clips, the glide falling back in turn to the pickup
// fall, the airborne, comfortable and idle roles and a random idle. Any pointer may be null.
NotchFlightClips chooseClips(const CompanionSceneModel& scene, const CompanionAnimationResolution* resolution,
                             CompanionPlaybackModel* playback, RandomSource* random);

// The glide's length, within 0.24...0.66 s; 0.24 s without a scene.
double glideSeconds(const CompanionSceneModel& scene, const std::optional<QString>& glide);
// The move's nominal length: the glide after the lift delay, at least 0.86 s.
double transitionSeconds(double glideSeconds, double liftDelaySeconds);
// How long the landing clip holds the figure before it hands over: 0 without a clip, else its
// length within 0.12...3.6 s (0.32 s without a scene).
double landingHoldSeconds(const CompanionSceneModel& scene, const std::optional<QString>& landing);

// How far the figure rises above its floor place until only a small part of it still shows
// below the top of the screen, in points; never below 0. `floorOffset` is how far the figure's
// frame sits below the floor it stands on.
double portalLift(const std::optional<ScreenInfo>& screen, const QSizeF& stageSize, const QSizeF& avatarSize,
                  double floorOffset);

// Smoothstep, x² · (3 − 2x), of `x` clamped to 0...1.
double smoothstep(double x);

} // namespace NotchFlight

} // namespace plumora
