#include "PlumoraApp/Rendering/Raster/NativeSpineFrameDamage.h"

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plumora {

namespace {

struct DamageBounds
{
    float left = std::numeric_limits<float>::infinity(), bottom = left;
    float right = -left, top = -left;

    // A triangle with a position that is not a number draws nothing, then or now.
    void addTriangle(const NativeSpineRenderVertex* corners)
    {
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(corners[i].position[0]) || !std::isfinite(corners[i].position[1]))
                return;
        }
        for (int i = 0; i < 3; ++i) {
            const auto& [x, y] = corners[i].position;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }

    QRect pixels(QSize frame) const
    {
        if (!(left <= right) || !(bottom <= top))
            return {};
        const auto clampedPixel = [](double value, int limit) {
            return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
        };
        const int x0 = clampedPixel(std::floor(left) - 1.0, frame.width());
        const int x1 = clampedPixel(std::ceil(right) + 1.0, frame.width());
        const int y0 = clampedPixel(std::floor(bottom) - 1.0, frame.height());
        const int y1 = clampedPixel(std::ceil(top) + 1.0, frame.height());
        if (x1 <= x0 || y1 <= y0)
            return {};
        return QRect(x0, y0, x1 - x0, y1 - y0);
    }
};

bool samePassShape(const NativeSpineRenderPass& a, const NativeSpineRenderPass& b)
{
    // The page's cache key names its pixels: the same key is the same picture.
    return a.atlasPageIndex == b.atlasPageIndex && a.blendMode == b.blendMode &&
           a.vertices.size() == b.vertices.size() && a.image.cacheKey() == b.image.cacheKey();
}

} // namespace

QRect nativeSpineFrameDamage(const NativeSpineRenderFrame* before, const NativeSpineRenderFrame& after,
                             QSize drawableSize)
{
    if (drawableSize.isEmpty())
        return {};
    const QRect whole(QPoint(0, 0), drawableSize);
    if (!before || before->passes.size() != after.passes.size())
        return whole;
    DamageBounds bounds;
    for (std::size_t p = 0; p < after.passes.size(); ++p) {
        const NativeSpineRenderPass& was = before->passes[p];
        const NativeSpineRenderPass& now = after.passes[p];
        if (!samePassShape(was, now))
            return whole;
        const std::size_t count = now.vertices.size() - now.vertices.size() % 3;
        for (std::size_t i = 0; i < count; i += 3) {
            const NativeSpineRenderVertex* old = &was.vertices[i];
            const NativeSpineRenderVertex* next = &now.vertices[i];
            if (NativeSpineRasterizer::drawsAlike(old[0], next[0]) &&
                NativeSpineRasterizer::drawsAlike(old[1], next[1]) &&
                NativeSpineRasterizer::drawsAlike(old[2], next[2]))
                continue;
            bounds.addTriangle(old);
            bounds.addTriangle(next);
        }
    }
    return bounds.pixels(drawableSize);
}

} // namespace plumora
