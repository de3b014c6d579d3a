#include "PlumoraCore/Stage/NotchShoulderMotionPolicy.h"

#include "PlumoraCore/Stage/StageEasing.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace NotchShoulderMotionPolicy {

NotchShoulderMotion reveal(NotchShoulder shoulder, const NotchCompanionShoulderPathProfile& profile, double t)
{
    const double elapsed = (std::isnan(t) || t < 0) ? 0.0 : t;
    return {shoulder,
            profile.horizontalExtent * StageEasing::windowProgress(elapsed, profile.horizontalRevealLower,
                                                                   profile.horizontalRevealUpper),
            StageEasing::windowProgress(elapsed, profile.riseRevealLower, profile.riseRevealUpper),
            profile.outsideTravelScale};
}

namespace {

// A top panel has no hardware notch for the figure to hide behind, so it never leaves its lane:
// in crown it rests there with the top of its head showing, and it leans out from that pose.
NotchShoulderMotion fromCrownRest(NotchShoulderMotion reveal, const NotchCompanionFraming& framing)
{
    reveal.horizontalProgress =
        std::max(reveal.horizontalProgress, framing.motionProfile.peek.horizontalExtent);
    reveal.riseProgress = crownRestingRise + (1 - crownRestingRise) * reveal.riseProgress;
    return reveal;
}

} // namespace

NotchShoulderMotion motion(NotchPresenceState state, NotchShoulder shoulder,
                           const NotchCompanionFraming& framing, double secondsSinceTransitionStart)
{
    switch (state) {
    case NotchPresenceState::crown:
        return {shoulder, framing.motionProfile.peek.horizontalExtent, crownRestingRise,
                framing.motionProfile.peek.outsideTravelScale};
    case NotchPresenceState::peek:
        return fromCrownRest(reveal(shoulder, framing.motionProfile.peek, secondsSinceTransitionStart),
                             framing);
    case NotchPresenceState::speaking:
        return fromCrownRest(reveal(shoulder, framing.motionProfile.speaking, secondsSinceTransitionStart),
                             framing);
    }
    return {shoulder, 0, 0, 1.0};
}

double drift(double sideLaneWidth, double now)
{
    return std::min(0.92, 0.015 * sideLaneWidth) * std::sin(0.13 * now);
}

double floatOffset(const NotchShoulderMotion& motion, double now)
{
    const double visibility = std::max(motion.horizontalProgress, motion.riseProgress);
    return std::sin(0.18 * now) * 0.72 * visibility;
}

double maximumCaptionWidth(double chromeWidth, double overlayWidth)
{
    return std::min(std::max(188.0, chromeWidth - 16), overlayWidth - 32);
}

} // namespace NotchShoulderMotionPolicy

double placementTransitionProgress(const CompanionPlacementTransition& transition, const QDateTime& at)
{
    if (transition.duration <= 0)
        return 1;
    const double elapsed = static_cast<double>(transition.startedAt.msecsTo(at)) / 1000.0;
    return StageEasing::clamp(elapsed / transition.duration, 0, 1);
}

NotchPortalTransitionStyle
NotchPortalTransitionStyle::resolve(const std::optional<CompanionPlacementTransition>& transition,
                                    const QDateTime& at)
{
    if (!transition)
        return {};
    const double p = placementTransitionProgress(*transition, at);
    const double q = transition->direction == CompanionPlacementTransitionDirection::toNotch ? p : 1 - p;
    const double a = StageEasing::smoothstep(StageEasing::clamp((q - 0.12) / 0.76, 0, 1));
    const double b = StageEasing::smoothstep(StageEasing::clamp((q - 0.16) / 0.68, 0, 1));
    return {0.84 + 0.16 * a, 0.02 + 0.98 * b, -6 * (1 - a)};
}

DesktopPortalAvatarStyle
DesktopPortalAvatarStyle::resolve(const std::optional<CompanionPlacementTransition>& transition,
                                  const QDateTime& at)
{
    if (!transition)
        return {};
    const double p = placementTransitionProgress(*transition, at);
    const bool toNotch = transition->direction == CompanionPlacementTransitionDirection::toNotch;
    const double k = toNotch ? StageEasing::smoothstep(StageEasing::clamp((p - 0.64) / 0.36, 0, 1)) : 0.0;
    const double a = toNotch ? 0.0 : 1 - StageEasing::smoothstep(StageEasing::clamp(p / 0.28, 0, 1));
    return {1 - 0.08 * k + 0.035 * a, 3.6 * k + 1.2 * a, std::max(0.02, 1 - 0.98 * k),
            std::max(0.0, 1 - 0.94 * k), 1.4 * k};
}

} // namespace plumora
