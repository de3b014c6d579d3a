#include "PlumoraApp/Rendering/Raster/NativeSpineSnapshotRenderer.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderFrameSource.h"

#include <cmath>

namespace plumora::NativeSpineSnapshotRenderer {

namespace {

QImage transparentSnapshot(QSizeF size)
{
    // Sizes beyond any image's reach give no image, like sizes that are not numbers.
    constexpr double largest = 1 << 20;
    if (!(std::abs(size.width()) <= largest) || !(std::abs(size.height()) <= largest))
        return {};
    const int width = std::max(1, static_cast<int>(std::ceil(size.width())));
    const int height = std::max(1, static_cast<int>(std::ceil(size.height())));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

} // namespace

QImage snapshot(NativeSpineRenderFrameSource& source, QSizeF size, double time)
{
    QImage image = transparentSnapshot(size);
    if (image.isNull() || !(size.width() > 0) || !(size.height() > 0))
        return image;
    const NativeSpineFrameResult result = source.frame({size, time, false});
    const std::shared_ptr<NativeSpineAtlasTextureCache> cache = source.atlasTextureCache();
    if (!result.frame || !cache)
        return image;
    NativeSpineRasterizer::drawPasses(image, result.frame->passes, cache->premultipliedPages(),
                                      {NativeSpineTextureSampling::bilinear, cache->premultipliedAlpha()});
    return image;
}

QImage render(const NativeSpineRenderFrame& frame, QSizeF size, const QList<QImage>& pages,
              bool atlasIsPremultiplied)
{
    QImage image = transparentSnapshot(size);
    if (image.isNull() || !(size.width() > 0) || !(size.height() > 0))
        return image;
    NativeSpineRasterizer::drawPasses(image, frame.passes, pages,
                                      {NativeSpineTextureSampling::bilinear, atlasIsPremultiplied});
    return image;
}

} // namespace plumora::NativeSpineSnapshotRenderer
