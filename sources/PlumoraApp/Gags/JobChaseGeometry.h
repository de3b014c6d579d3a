#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace plumora {

// Where the job chase's pursuer is and how long the chase lasts: pure arithmetic on progresses
// along the stage floor (0 left, 1 right) and on stage points (y grows downwards).
namespace JobChaseGeometry {

// The edge the pursuer comes in from: `leading` at the left, moving right; `trailing` at the
// right, moving left.
enum class EntrySide { leading, trailing };

inline constexpr double fleeLeftTarget = -0.15;
inline constexpr double fleeRightTarget = 1.15;
inline constexpr double secondsPerDistance = 3.4;
inline constexpr double slowestDivisor = 0.18;
inline constexpr double shortestBaseRun = 0.6;
inline constexpr double runStretch = 1.5;
inline constexpr double pictureHeightShare = 0.2;
inline constexpr double aspectWithoutSize = 0.75;
inline constexpr double shortestSlide = 0.01;

// A figure facing right flees off the left edge, away from the pursuer entering at the right.
double flightTarget(bool facingRight);
EntrySide entrySide(bool facingRight);
// The flight's length from `start` to `target`, sped up by the pack's first run variant
// (`firstRunVariantSpeed`, none without one): never under 0.9 s.
double runDuration(double start, double target, std::optional<double> firstRunVariantSpeed);
// The pursuer crosses the stage in twice the flight's time.
inline double slideDuration(double runDuration)
{
    return 2 * runDuration;
}
// A fifth of the stage high, in the picture's own proportions (0.75 wide per high when it has no
// size).
QSizeF pictureSize(QSizeF imageSize, QSizeF stageSize);
// The pursuer's frame `elapsed` seconds into a slide of `slideDuration`: linear from just beyond
// its entry edge to just beyond the other, standing on the Dock (`dockHeight` above the stage's
// bottom) or on the bottom when there is none.
QRectF pictureFrame(QSizeF imageSize, EntrySide side, double elapsed, double slideDuration, QSizeF stageSize,
                    double dockHeight);

} // namespace JobChaseGeometry

} // namespace plumora
