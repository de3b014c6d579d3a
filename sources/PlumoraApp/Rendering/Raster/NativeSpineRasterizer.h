#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <span>

namespace plumora {

enum class NativeSpineTextureSampling { nearest, bilinear };

// The instructions the row fills may use: the widest this processor has (AVX2 where it runs,
// else SSE2), SSE2, or plain C++. Every choice draws the same pixels, bit for bit.
enum class NativeSpineRasterKernels { widest, sse2, portable };

// How the processor draws render passes: the same arithmetic as the scene-graph shader, so a
// snapshot or preview matches the live figure.
struct NativeSpineRasterOptions
{
    NativeSpineTextureSampling sampling = NativeSpineTextureSampling::bilinear;
    // The runtime premultiplies vertex colours for premultiplied atlases; straight atlases' colours
    // are premultiplied here, as the shader does.
    bool premultipliedVertexColors = false;
    // The render-frame pixel (y up) the target's bottom-left corner stands for: a target that
    // covers only part of the frame draws that part, pixel for pixel as the whole would.
    QPoint origin{0, 0};
    // The target pixels (image space, y down) the call may change; empty: the whole target. A
    // pixel inside gets exactly the value the call without a clip gives it, so a part of a kept
    // picture can be drawn again on its own.
    QRect clip;
    NativeSpineRasterKernels kernels = NativeSpineRasterKernels::widest;
};

// An atlas page as the rasteriser and the scene graph read it: premultiplied ARGB. A page of a
// premultiplied atlas already holds premultiplied pixels, whatever its decoded format says, and is
// only relabelled; a straight page is converted.
QImage nativeSpinePremultipliedPage(const QImage& page, bool atlasIsPremultiplied);

// Draws textured, vertex-coloured triangles into a premultiplied ARGB32 image on the processor.
//
// Vertex positions are target pixels with the origin at the bottom left and y upwards (render
// frame coordinates); texture coordinates are 0 to 1 with v from the top of the page. A pixel is
// drawn when its centre lies inside a triangle; a centre exactly on an edge belongs to one side
// of that edge only, so triangles that share an edge never leave a crack or draw a seam twice.
// The colour is the page sample times the interpolated vertex colour, composited with the pass's
// blend mode on all four channels (premultiplied):
//   normal    d = s + d (1 − sa)
//   additive  d = s + d
//   multiply  d = s d + d (1 − sa)
//   screen    d = s + d (1 − s)
// Triangles with a vertex that is not finite or lies more than a million pixels out are skipped.
namespace NativeSpineRasterizer {

// Whether `widest` runs AVX2 on this processor.
bool widestKernelsUseAvx2();

// Whether a triangle corner at `a` draws exactly what one at `b` draws, wherever in a target the
// triangle lies: the same colour and texture coordinate, and a position that snaps to the same
// subpixel from every whole-pixel origin. A move smaller than the snapping changes no pixel.
bool drawsAlike(const NativeSpineRenderVertex& a, const NativeSpineRenderVertex& b);

// `page` must be premultiplied ARGB32 (see nativeSpinePremultipliedPage); `target` must be
// Format_ARGB32_Premultiplied. Every three vertices form a triangle; leftovers are ignored.
void drawTriangles(QImage& target, const QImage& page, std::span<const NativeSpineRenderVertex> vertices,
                   NativeSpineBlendMode blendMode, const NativeSpineRasterOptions& options);

// Draws every pass of `passes` in order. `pages` are the premultiplied atlas pages by page index;
// a pass whose index has no page there draws its own image, converted for this call.
void drawPasses(QImage& target, std::span<const NativeSpineRenderPass> passes, const QList<QImage>& pages,
                const NativeSpineRasterOptions& options);

} // namespace NativeSpineRasterizer

} // namespace plumora
