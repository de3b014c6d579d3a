#pragma once

#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QSizeF>

namespace plumora {

// The black band over the notch: its size, the hidden centre zone and a lane on each side
// (the shoulders) in which the figure peeks out. Lengths are points.
struct PlumoraNotchLayoutMetrics
{
    double chromeWidth = 0;
    double chromeHeight = 0;
    double hiddenZoneWidth = 0;
    double hiddenZoneHeight = 0;
    double sideLaneWidth = 0;
    double mascotLaneWidth = 0;
    bool hasHardwareNotch = false;
    QSizeF trueNotchSize;

    // From the overlay's width and the notch area of its screen (the built-in 224 × 30 without a
    // screen); a physical notch also reports its measured size.
    static PlumoraNotchLayoutMetrics resolve(double overlayWidth, const QSizeF& notchSize,
                                             bool hasHardwareNotch, const QSizeF& trueNotchSize);
    static constexpr double defaultNotchWidth = 224;
    static constexpr double defaultNotchHeight = 30;

    // The x of the figure's centre in chrome coordinates: a full travel outward of its lane when
    // hidden, at the lane centre plus a small drift when fully out.
    double mascotCenterX(const NotchShoulderMotion& motion, double drift) const;
    // The recess over the hardware notch is drawn only when the zone is narrower than the band.
    bool drawsCutoutRecess() const { return hiddenZoneWidth < chromeWidth - 1; }

    bool operator==(const PlumoraNotchLayoutMetrics&) const = default;
};

// The notch silhouette's corner radii in a rectangle: the top flare and the bottom corners, each
// limited by the rectangle's size.
struct PlumoraNotchChromeShape
{
    double topCornerRadius = 7;
    double bottomCornerRadius = 16;

    double effectiveTopRadius(const QSizeF& size) const;
    double effectiveBottomRadius(const QSizeF& size) const;
};

} // namespace plumora
