#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plumora {

namespace {

bool isWholePixel(qreal value)
{
    return std::isfinite(value) && std::abs(value - std::round(value)) < 1e-6;
}

} // namespace

bool nativeSpineRasterLandsPixelForPixel(const QTransform& itemToDevice, QSizeF itemDeviceSize,
                                         QSize imageSize)
{
    if (imageSize.isEmpty() || itemToDevice.type() > QTransform::TxTranslate)
        return false;
    return isWholePixel(itemToDevice.dx()) && isWholePixel(itemToDevice.dy()) &&
           std::abs(itemDeviceSize.width() - imageSize.width()) < 1e-6 &&
           std::abs(itemDeviceSize.height() - imageSize.height()) < 1e-6;
}

QRect nativeSpineRasterDrawnPixels(std::span<const NativeSpineRenderPass> passes, QSize drawableSize,
                                   int margin)
{
    if (drawableSize.isEmpty())
        return {};
    float left = std::numeric_limits<float>::infinity(), bottom = left;
    float right = -left, top = -left;
    for (const NativeSpineRenderPass& pass : passes) {
        // Leftover vertices form no triangle; vertices the rasteriser refuses draw nothing.
        const std::size_t count = pass.vertices.size() - pass.vertices.size() % 3;
        for (std::size_t i = 0; i < count; ++i) {
            const auto& [x, y] = pass.vertices[i].position;
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    if (!(left <= right) || !(bottom <= top))
        return {};
    const auto clampedPixel = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    const int x0 = clampedPixel(std::floor(left) - margin, drawableSize.width());
    const int x1 = clampedPixel(std::ceil(right) + margin, drawableSize.width());
    const int y0 = clampedPixel(std::floor(bottom) - margin, drawableSize.height());
    const int y1 = clampedPixel(std::ceil(top) + margin, drawableSize.height());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

} // namespace plumora
