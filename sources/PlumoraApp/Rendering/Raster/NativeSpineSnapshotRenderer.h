#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>
#include <QSizeF>

namespace plumora {

class NativeSpineRenderFrameSource;

// Still pictures of a figure drawn on the processor into a transparent premultiplied ARGB32
// image, with the live view's arithmetic (page sample times interpolated vertex colour, bilinear
// sampling). The image is the requested size rounded up, at least 1 × 1 pixel; positions are
// fitted to the requested size itself. Keeps no state; any thread.
namespace NativeSpineSnapshotRenderer {

// Poses `source` at `time` for `size` and draws it. A size that is not finite gives a null image;
// an empty one a transparent image, without touching the source. A source with nothing to draw
// gives a transparent image of the full size.
QImage snapshot(NativeSpineRenderFrameSource& source, QSizeF size, double time);

// Draws an already posed frame whose positions are fitted to `size`. `pages` are the
// premultiplied atlas pages (NativeSpineAtlasTextureCache::premultipliedPages).
QImage render(const NativeSpineRenderFrame& frame, QSizeF size, const QList<QImage>& pages,
              bool atlasIsPremultiplied);

} // namespace NativeSpineSnapshotRenderer

} // namespace plumora
