#include "PlumoraApp/Onboarding/Values/OnboardingAutumnLeafGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumora::OnboardingAutumnLeafGeometry {

LeafFrame fallingLeaf(double sinceFall, const QPointF& landingAnchor)
{
    const double p = std::clamp(sinceFall / fallSeconds, 0.0, 1.0);
    // Two and a half sway cycles over the fall; the swing narrows as the leaf nears the ground.
    const double sway = std::sin(2 * std::numbers::pi * 2.5 * p + 0.6);
    LeafFrame frame;
    frame.tilt = p < 1 ? 28 * sway * (0.35 + 0.65 * (1 - p)) : 12;
    frame.opacity = sinceFall <= fallSeconds ? 1 : std::max(0.0, 1 - (sinceFall - fallSeconds) / fadeSeconds);
    const double smooth = 3 * p * p - 2 * p * p * p;
    // The centre starts just above the top edge (a sprite's half height out of view) and comes
    // to rest 12 points above the anchor.
    const double top = -spriteSide;
    frame.centre = {landingAnchor.x() + 90 * (1 - p) + 55 * sway * (1 - p),
                    top + smooth * (landingAnchor.y() - 12 - top)};
    return frame;
}

QColor fallbackColor()
{
    return QColor::fromRgbF(0.85f, 0.45f, 0.15f);
}

} // namespace plumora::OnboardingAutumnLeafGeometry
