#include "PlumoraApp/Desktop/Interaction/DesktopCompanionHitRegion.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

bool hitRegionEllipseContains(const QRectF& shape, const QPointF& unit)
{
    const QPointF centre = shape.center();
    const double rx = std::max(0.0001, shape.width() / 2);
    const double ry = std::max(0.0001, shape.height() / 2);
    const double dx = (unit.x() - centre.x()) / rx;
    const double dy = (unit.y() - centre.y()) / ry;
    return dx * dx + dy * dy <= 1;
}

// Minimum edges inside, maximum edges outside.
bool hitRegionHalfOpenContains(const QRectF& rect, const QPointF& point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
           point.y() < rect.bottom();
}

} // namespace

bool DesktopCompanionFallbackHitGeometry::contains(const QPointF& point, const QSizeF& size) const
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return false;
    const QPointF unit(point.x() / size.width(), point.y() / size.height());
    for (const QRectF* shape : {&head, &leftArm, &rightArm, &leftLeg, &rightLeg})
        if (hitRegionEllipseContains(*shape, unit))
            return true;
    return hitRegionHalfOpenContains(crown, unit) || hitRegionHalfOpenContains(torso, unit);
}

std::optional<DesktopCompanionSilhouetteMask> DesktopCompanionSilhouetteMask::fromImage(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const int w = std::max(1, image.width());
    const int h = std::max(1, image.height());
    const double scale = double(longerSideSamples) / std::max(w, h);
    DesktopCompanionSilhouetteMask mask;
    mask.sampleWidth = std::max(1, int(std::lround(w * scale)));
    mask.sampleHeight = std::max(1, int(std::lround(h * scale)));

    QImage samples(mask.sampleWidth, mask.sampleHeight, QImage::Format_RGBA8888_Premultiplied);
    samples.fill(Qt::transparent);
    {
        QPainter painter(&samples);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, mask.sampleWidth, mask.sampleHeight), image);
    }

    std::vector<std::uint8_t> grid(std::size_t(mask.sampleWidth) * std::size_t(mask.sampleHeight), 0);
    bool anyOccupied = false;
    for (int row = 0; row < mask.sampleHeight; ++row) {
        const uchar* line = samples.constScanLine(row);
        for (int column = 0; column < mask.sampleWidth; ++column) {
            if (line[column * 4 + 3] > alphaThreshold) {
                grid[std::size_t(row) * mask.sampleWidth + column] = 1;
                anyOccupied = true;
            }
        }
    }
    if (!anyOccupied)
        return std::nullopt;

    // Cells marked by the widening do not spread further: read the grid, write the copy.
    mask.occupiedPixels = grid;
    for (int row = 0; row < mask.sampleHeight; ++row) {
        for (int column = 0; column < mask.sampleWidth; ++column) {
            if (!grid[std::size_t(row) * mask.sampleWidth + column])
                continue;
            for (int r = std::max(0, row - dilationCells);
                 r <= std::min(mask.sampleHeight - 1, row + dilationCells); ++r)
                for (int c = std::max(0, column - dilationCells);
                     c <= std::min(mask.sampleWidth - 1, column + dilationCells); ++c)
                    mask.occupiedPixels[std::size_t(r) * mask.sampleWidth + c] = 1;
        }
    }
    return mask;
}

bool DesktopCompanionSilhouetteMask::contains(const QPointF& point, const QSizeF& size) const
{
    if (sampleWidth <= 0 || sampleHeight <= 0 || !(size.width() > 0) || !(size.height() > 0))
        return false;
    const double s = std::min(size.width() / sampleWidth, size.height() / sampleHeight);
    const QRectF fitted((size.width() - sampleWidth * s) / 2, (size.height() - sampleHeight * s) / 2,
                        sampleWidth * s, sampleHeight * s);
    if (fitted.isEmpty() || !hitRegionHalfOpenContains(fitted, point))
        return false;
    const int column = std::clamp(int(std::floor((point.x() - fitted.left()) / fitted.width() * sampleWidth)),
                                  0, sampleWidth - 1);
    const int row = std::clamp(int(std::floor((point.y() - fitted.top()) / fitted.height() * sampleHeight)),
                               0, sampleHeight - 1);
    const std::size_t index = std::size_t(row) * sampleWidth + column;
    return index < occupiedPixels.size() && occupiedPixels[index] == 1;
}

std::optional<DesktopCompanionSilhouetteMask>
DesktopCompanionSilhouetteMaskCache::maskFor(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    if (const DesktopCompanionSilhouetteMask* cached = m_masks.object(image.cacheKey()))
        return *cached;
    ++m_builds;
    std::optional<DesktopCompanionSilhouetteMask> mask = DesktopCompanionSilhouetteMask::fromImage(image);
    if (mask)
        m_masks.insert(image.cacheKey(), new DesktopCompanionSilhouetteMask(*mask), 1);
    return mask;
}

DesktopCompanionHitRegion DesktopCompanionHitRegion::make(const QImage& previewImage,
                                                          bool usesPreviewSilhouette, bool acceptsFullBounds,
                                                          DesktopCompanionSilhouetteMaskCache& cache)
{
    DesktopCompanionHitRegion region;
    region.acceptsFullBounds = acceptsFullBounds;
    if (usesPreviewSilhouette && !previewImage.isNull())
        region.silhouetteMask = cache.maskFor(previewImage);
    return region;
}

bool DesktopCompanionHitRegion::contains(const QPointF& point, const QRectF& rect) const
{
    if (!(rect.width() > 0) || !(rect.height() > 0))
        return false;
    const QPointF local = point - rect.topLeft();
    if (local.x() < 0 || local.x() > rect.width() || local.y() < 0 || local.y() > rect.height())
        return false;
    if (acceptsFullBounds)
        return true;
    if (silhouetteMask)
        return silhouetteMask->contains(local, rect.size());
    return fallbackGeometry.contains(local, rect.size());
}

QRectF topLeftUnitBounds(const QRectF& bottomLeftUnitBounds)
{
    return {bottomLeftUnitBounds.left(), 1 - bottomLeftUnitBounds.bottom(), bottomLeftUnitBounds.width(),
            bottomLeftUnitBounds.height()};
}

} // namespace plumora
