#pragma once

#include <QColor>
#include <QPointF>

namespace plumora::OnboardingAutumnLeafGeometry {

// The leaf drawn in one frame: its centre in stage points, tilt in degrees and opacity.
struct LeafFrame
{
    QPointF centre;
    double tilt = 0;
    double opacity = 1;
};

inline constexpr double fallSeconds = 4;
inline constexpr double fadeSeconds = 0.8;
inline constexpr double spriteSide = 34;
inline constexpr auto spriteFileName = "autumn_leaf--orange.png";
inline constexpr auto spriteFolder = "accessory-icons";
inline constexpr auto fallbackSymbol = "leaf.fill";

// The leaf `sinceFall` seconds after it began to fall (a negative time waits out of view above
// the stage): it sways down to 12 points above `landingAnchor` in 4 s, rests there at a tilt of
// 12 degrees and fades out over 0.8 s.
LeafFrame fallingLeaf(double sinceFall, const QPointF& landingAnchor);

// The orange the symbol is drawn in when the pack has no leaf of its own.
QColor fallbackColor();

} // namespace plumora::OnboardingAutumnLeafGeometry
