#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QRect>
#include <QSize>

namespace plumora {

// The part of a picture of `drawableSize` that drawing `after` in place of `before` may change, in
// whole render-frame pixels (y up, origin at the bottom left), kept inside the frame: the pixels
// the changed triangles covered before or cover now, widened by a pixel for the sample at their
// edge. A triangle whose corners moved less than the rasteriser's snapping draws what it drew
// (NativeSpineRasterizer::drawsAlike) and damages nothing. Every other pixel is composited from
// the same triangles in the same order, so it keeps its value. Without `before`, or when the
// frames differ in more than their triangles' vertices (passes, pages, blend modes, vertex
// counts), the whole frame; empty when nothing moved.
QRect nativeSpineFrameDamage(const NativeSpineRenderFrame* before, const NativeSpineRenderFrame& after,
                             QSize drawableSize);

} // namespace plumora
