#include "PlumoraPlatformKit/Capture/CaptureGeometry.h"

#include <algorithm>
#include <cmath>

namespace plumora::CaptureGeometry {

std::optional<QRectF> clippedCrop(const QRectF& crop, const QRectF& screenFrame)
{
    const QRectF clipped = crop.normalized().intersected(screenFrame);
    if (clipped.isEmpty() || clipped.width() < 2 || clipped.height() < 2)
        return std::nullopt;
    return clipped;
}

QRectF sourceRectInDisplayPoints(const QRectF& clippedCrop, const QRectF& screenFrame)
{
    return clippedCrop.translated(-screenFrame.left(), -screenFrame.top());
}

namespace {

// A part pixel counts as a whole one, but not the rounding noise of a crop placed at a fraction
// of a point (360 points can come out as 360.00000000006).
int wholePixels(double pixels)
{
    return int(std::ceil(pixels - 1e-6));
}

} // namespace

QSize photoPixelSize(const QSizeF& points, double scale)
{
    return {wholePixels(points.width() * scale), wholePixels(points.height() * scale)};
}

QSize videoPixelSize(const QSizeF& points, double scale)
{
    const auto side = [](double pixels) {
        int value = std::max(2, wholePixels(pixels));
        return value % 2 == 0 ? value : value + 1;
    };
    return {side(points.width() * scale), side(points.height() * scale)};
}

QSize screenContextPixelSize(const QSizeF& displayPoints, double scale, int maxLongEdgePixels)
{
    const double fullWidth = std::ceil(displayPoints.width() * scale);
    const double fullHeight = std::ceil(displayPoints.height() * scale);
    const double longest = std::max(fullWidth, fullHeight);
    const double factor = longest > maxLongEdgePixels ? double(maxLongEdgePixels) / longest : 1.0;
    const auto side = [](double pixels) {
        const int rounded = int(std::round(pixels));
        return rounded < 2 ? 1 : rounded;
    };
    return {side(fullWidth * factor), side(fullHeight * factor)};
}

BrandMarkLayout brandMarkLayout(const QSizeF& markImageSize, const QSizeF& canvas)
{
    const double aspect = std::clamp(markImageSize.height() / std::max(markImageSize.width(), 1.0), 0.2, 2.4);
    const double width = canvas.width();
    double margin = std::max(0.018 * width, 28.0);
    double markWidth = std::clamp(0.11 * width, 144.0, 280.0);
    double padX = 18;
    double padY = 12;
    // The plate's floor suits a screen, not a crop: on the camera's small crops it would cover the
    // companion, so there the whole plate shrinks with the picture.
    constexpr double kMaxShareOfShorterSide = 0.25;
    const double shorterSide = std::min(width, canvas.height());
    const double scale = std::min(1.0, kMaxShareOfShorterSide * shorterSide / (markWidth + 2 * padX));
    margin *= scale;
    markWidth *= scale;
    padX *= scale;
    padY *= scale;
    const double markHeight = aspect * markWidth;
    BrandMarkLayout layout;
    layout.margin = margin;
    layout.mark =
        QRectF(width - markWidth - margin, canvas.height() - margin - markHeight, markWidth, markHeight);
    layout.backdrop = layout.mark.adjusted(-padX, -padY, padX, padY);
    layout.cornerRadius = 0.45 * layout.backdrop.height();
    return layout;
}

std::optional<BrandMarkLayout> brandMarkLayoutClearOf(const QSizeF& markImageSize, const QSizeF& canvas,
                                                      const QRectF& keepClear)
{
    const BrandMarkLayout lowerRight = brandMarkLayout(markImageSize, canvas);
    // The other corners mirror the lower right one across the canvas's middle lines.
    const auto mirrored = [&](bool acrossX, bool acrossY) {
        const auto flip = [&](const QRectF& rect) {
            const double x = acrossX ? canvas.width() - rect.right() : rect.left();
            const double y = acrossY ? canvas.height() - rect.bottom() : rect.top();
            return QRectF(x, y, rect.width(), rect.height());
        };
        BrandMarkLayout layout = lowerRight;
        layout.mark = flip(lowerRight.mark);
        layout.backdrop = flip(lowerRight.backdrop);
        return layout;
    };
    for (const BrandMarkLayout& layout :
         {lowerRight, mirrored(true, false), mirrored(false, true), mirrored(true, true)}) {
        if (!layout.backdrop.intersects(keepClear))
            return layout;
    }
    return std::nullopt;
}

} // namespace plumora::CaptureGeometry
