#pragma once

#include "PlumoraCore/Models/CompanionPlacementTransition.h"
#include "PlumoraCore/Stage/NotchCompanionFraming.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>

#include <optional>

namespace plumora {

// How the notch figure moves along its shoulder and how the notch chrome looks while the
// companion passes through it. Times are seconds; dates are absolute.
namespace NotchShoulderMotionPolicy {

// The reveal along a path `t` seconds after the presence transition began; a negative or
// not-a-number `t` counts as 0.
NotchShoulderMotion reveal(NotchShoulder shoulder, const NotchCompanionShoulderPathProfile& profile,
                           double t);

// How far the figure has risen while it rests in crown: enough for the top of its head to show.
inline constexpr double crownRestingRise = 0.7;

// The motion for a presence state: `crown` rests the figure in its lane, risen by
// `crownRestingRise`; `peek` and `speaking` follow their path of the framing's motion profile
// from that rest, so a lean-out and its retreat start and end where the crown figure stands.
NotchShoulderMotion motion(NotchPresenceState state, NotchShoulder shoulder,
                           const NotchCompanionFraming& framing, double secondsSinceTransitionStart);

// A slow sideways drift of the figure at `now` (seconds on any steady clock).
double drift(double sideLaneWidth, double now);
// The slow vertical bob the chrome applies, strongest when the figure is fully out.
double floatOffset(const NotchShoulderMotion& motion, double now);

// The widest caption under the chrome.
double maximumCaptionWidth(double chromeWidth, double overlayWidth);

} // namespace NotchShoulderMotionPolicy

// Share of a placement transition done at `at`: 0...1, and 1 for a transition without duration.
double placementTransitionProgress(const CompanionPlacementTransition& transition, const QDateTime& at);

// The look of the notch chrome while the companion passes through it: it grows in, fades in and
// drops into place arriving, and plays the same backwards leaving.
struct NotchPortalTransitionStyle
{
    double scale = 1;
    double opacity = 1;
    double yOffset = 0;

    static NotchPortalTransitionStyle resolve(const std::optional<CompanionPlacementTransition>& transition,
                                              const QDateTime& at);

    bool operator==(const NotchPortalTransitionStyle&) const = default;
};

// The look of the desktop figure while it moves between the desktop and the notch: it shrinks,
// blurs and fades into the notch, and arrives from it briefly enlarged and blurred.
struct DesktopPortalAvatarStyle
{
    double scale = 1;
    double blur = 0;
    double opacity = 1;
    double shadowOpacity = 1;
    double shadowBlur = 0;

    static DesktopPortalAvatarStyle resolve(const std::optional<CompanionPlacementTransition>& transition,
                                            const QDateTime& at);

    bool operator==(const DesktopPortalAvatarStyle&) const = default;
};

} // namespace plumora
