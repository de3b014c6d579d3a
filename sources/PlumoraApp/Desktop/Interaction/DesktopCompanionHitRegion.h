#pragma once

#include <QCache>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

// Seven fixed shapes roughly outlining a standing character, in unit coordinates of the
// figure's rectangle (y down). The two legs are deliberately not mirror images.
struct DesktopCompanionFallbackHitGeometry
{
    QRectF head{0.18, 0.06, 0.64, 0.38};
    QRectF torso{0.20, 0.36, 0.58, 0.50};
    QRectF leftArm{0.08, 0.44, 0.20, 0.30};
    QRectF rightArm{0.72, 0.44, 0.20, 0.30};
    QRectF leftLeg{0.08, 0.60, 0.26, 0.30};
    QRectF rightLeg{0.30, 0.58, 0.30, 0.34};
    QRectF crown{0.42, 0.00, 0.16, 0.16};

    // `point` from the top-left corner of a rectangle of `size`.
    bool contains(const QPointF& point, const QSizeF& size) const;
};

// A coarse occupancy grid of a picture's alpha, 160 cells on its longer side, widened by two
// cells on every side so the edge of the figure is easy to grab.
struct DesktopCompanionSilhouetteMask
{
    static constexpr int longerSideSamples = 160;
    // Alpha bytes above this count as drawn.
    static constexpr int alphaThreshold = 17;
    static constexpr int dilationCells = 2;

    int sampleWidth = 1;
    int sampleHeight = 1;
    // Row by row from the picture's top row; 1 occupied, 0 empty.
    std::vector<std::uint8_t> occupiedPixels;

    // None for a null image or one with nothing drawn.
    static std::optional<DesktopCompanionSilhouetteMask> fromImage(const QImage& image);

    // `point` from the top-left corner of a rectangle of `size`; the grid is fitted into it,
    // centred and keeping its aspect ratio, and the bands beside it never hit.
    bool contains(const QPointF& point, const QSizeF& size) const;

    bool operator==(const DesktopCompanionSilhouetteMask&) const = default;
};

// Masks by image, so a region rebuilt on every layout builds its mask once. The key is the
// image's cache key: the same image (or a copy sharing its pixels) finds its mask, another
// image with equal pixels builds its own. A failed build is not remembered.
class DesktopCompanionSilhouetteMaskCache
{
public:
    static constexpr int countLimit = 48;

    DesktopCompanionSilhouetteMaskCache() { m_masks.setMaxCost(countLimit); }

    std::optional<DesktopCompanionSilhouetteMask> maskFor(const QImage& image);
    int builds() const { return m_builds; }

private:
    QCache<qint64, DesktopCompanionSilhouetteMask> m_masks;
    int m_builds = 0;
};

// Whether a point inside the figure's rectangle hits the companion: the whole rectangle when
// asked, else the preview picture's silhouette, else the fixed outline. Coordinates are the
// owner's item coordinates (y down).
struct DesktopCompanionHitRegion
{
    bool acceptsFullBounds = false;
    DesktopCompanionFallbackHitGeometry fallbackGeometry;
    std::optional<DesktopCompanionSilhouetteMask> silhouetteMask;

    // The mask only with `usesPreviewSilhouette` and a picture that has one.
    static DesktopCompanionHitRegion make(const QImage& previewImage, bool usesPreviewSilhouette,
                                          bool acceptsFullBounds, DesktopCompanionSilhouetteMaskCache& cache);

    // All four edges of `rect` count as inside.
    bool contains(const QPointF& point, const QRectF& rect) const;
};

// Unit bounds measured from the bottom-left corner (a frame mask's), measured from the top-left.
QRectF topLeftUnitBounds(const QRectF& bottomLeftUnitBounds);

} // namespace plumora
