#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace plumora::CaptureGeometry {

// The crop rule: the crop (in the screen frame's global points) made positive and cut to the
// screen; none when nothing of it, or less than 2 points in either direction, is on the screen.
std::optional<QRectF> clippedCrop(const QRectF& crop, const QRectF& screenFrame);
// A clipped crop in display-local points: its offset from the screen frame's top-left corner.
QRectF sourceRectInDisplayPoints(const QRectF& clippedCrop, const QRectF& screenFrame);
// A still picture: every side ceil(points × scale), odd sizes kept.
QSize photoPixelSize(const QSizeF& points, double scale);
// A video frame: ceil(points × scale), at least 2, odd sides raised by one.
QSize videoPixelSize(const QSizeF& points, double scale);
// The chat's screen picture: the display's full pixel size scaled down (never up) so that its
// longer side is at most `maxLongEdgePixels`; sides rounded, and below 2 raised to 1.
QSize screenContextPixelSize(const QSizeF& displayPoints, double scale, int maxLongEdgePixels);

// Where the brand mark and its backdrop go on a canvas (y down, origin top-left): the lower
// right corner, one margin from the right and bottom edges, the mark sized by the canvas width;
// on a small canvas the whole plate shrinks so its backdrop spans at most a quarter of the shorter
// side.
struct BrandMarkLayout
{
    double margin = 0;
    QRectF mark;
    QRectF backdrop;
    double cornerRadius = 0;
};
BrandMarkLayout brandMarkLayout(const QSizeF& markImageSize, const QSizeF& canvas);
// The same plate in the first corner (lower right, lower left, upper right, upper left) whose
// backdrop stays off `keepClear` (the companion, in canvas pixels); none when every corner covers it.
std::optional<BrandMarkLayout> brandMarkLayoutClearOf(const QSizeF& markImageSize, const QSizeF& canvas,
                                                      const QRectF& keepClear);

} // namespace plumora::CaptureGeometry
