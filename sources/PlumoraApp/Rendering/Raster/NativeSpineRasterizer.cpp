#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterSpans.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRasterSpansAvx2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plumora {

QImage nativeSpinePremultipliedPage(const QImage& page, bool atlasIsPremultiplied)
{
    if (page.isNull())
        return {};
    if (page.format() == QImage::Format_ARGB32_Premultiplied)
        return page;
    if (atlasIsPremultiplied) {
        // The pixels are premultiplied already: bring them to 32-bit ARGB as they are, then
        // relabel, so nothing multiplies them by alpha a second time.
        QImage argb = page.hasAlphaChannel() ? page.convertToFormat(QImage::Format_ARGB32)
                                             : page.convertToFormat(QImage::Format_RGB32);
        argb.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        return argb;
    }
    return page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

using namespace raster;

struct RasterCorner
{
    std::int64_t x = 0, y = 0; // subpixels, image space (y down)
    double u = 0, v = 0;       // texels
    double c[4]{};             // B, G, R, A, 16 bits
};

// A linear attribute over the triangle, in image pixels.
struct RasterPlane
{
    double atOrigin = 0, perX = 0, perY = 0;
    double at(double x, double y) const { return atOrigin + perX * x + perY * y; }
};

RasterPlane rasterPlane(const RasterCorner* k, double a0, double a1, double a2, double area)
{
    const double x0 = static_cast<double>(k[0].x) / 256.0, y0 = static_cast<double>(k[0].y) / 256.0;
    const double x1 = static_cast<double>(k[1].x) / 256.0, y1 = static_cast<double>(k[1].y) / 256.0;
    const double x2 = static_cast<double>(k[2].x) / 256.0, y2 = static_cast<double>(k[2].y) / 256.0;
    RasterPlane plane;
    plane.perX = ((a1 - a0) * (y2 - y0) - (a2 - a0) * (y1 - y0)) / area;
    plane.perY = ((a2 - a0) * (x1 - x0) - (a1 - a0) * (x2 - x0)) / area;
    plane.atOrigin = a0 - plane.perX * x0 - plane.perY * y0;
    return plane;
}

std::int64_t rasterFloorDiv(std::int64_t a, std::int64_t b) // b > 0
{
    const std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

std::int64_t rasterCeilDiv(std::int64_t a, std::int64_t b) // b > 0
{
    return -rasterFloorDiv(-a, b);
}

// Nearest integer of a value known to be within ±2^30; cheaper than the library's rounding,
// which runs at both ends of every row.
std::int32_t rasterRound(double value)
{
    const double shifted = value + 0.5;
    const auto truncated = static_cast<std::int64_t>(shifted);
    return static_cast<std::int32_t>(truncated - (shifted < static_cast<double>(truncated) ? 1 : 0));
}

// Two values in 16.16 fixed point: each clamped to ±2^14 and rounded to the nearest (as
// rasterRound does).
__m128i rasterFixed16Pair(__m128d value)
{
    const __m128d clamped =
        _mm_min_pd(_mm_max_pd(_mm_mul_pd(value, _mm_set1_pd(65536.0)), _mm_set1_pd(-1073741824.0)),
                   _mm_set1_pd(1073741824.0));
    const __m128d shifted = _mm_add_pd(clamped, _mm_set1_pd(0.5));
    const __m128i truncated = _mm_cvttpd_epi32(shifted);
    // Minus one where truncating went up (below zero): the floor, as rasterRound takes it.
    const __m128d wentUp = _mm_cmplt_pd(shifted, _mm_cvtepi32_pd(truncated));
    return _mm_add_epi32(truncated, _mm_shuffle_epi32(_mm_castpd_si128(wentUp), _MM_SHUFFLE(3, 3, 2, 0)));
}

// The texture coordinates u and v over a triangle, side by side, evaluated as RasterPlane::at
// evaluates each.
struct RasterTexturePlanes
{
    __m128d atOrigin, perX, perY;

    RasterTexturePlanes(const RasterPlane& u, const RasterPlane& v)
        : atOrigin(_mm_setr_pd(u.atOrigin, v.atOrigin)), perX(_mm_setr_pd(u.perX, v.perX)),
          perY(_mm_setr_pd(u.perY, v.perY))
    {
    }

    // u and v at column centre `x` of a row whose share is `rowPart` (perY y).
    __m128d at(double x, __m128d rowPart) const
    {
        return _mm_add_pd(_mm_add_pd(atOrigin, _mm_mul_pd(perX, _mm_set1_pd(x))), rowPart);
    }
};

// The per-pixel steps of u and v (low two lanes) from `start` to `end` over `steps` pixels,
// truncated towards zero as integer division does: through doubles, which hold every 32-bit
// quotient's integer part exactly, both in one division.
__m128i rasterSteps(__m128i start, __m128i end, std::int32_t steps)
{
    return _mm_cvttpd_epi32(
        _mm_div_pd(_mm_cvtepi32_pd(_mm_sub_epi32(end, start)), _mm_set1_pd(static_cast<double>(steps))));
}

std::int32_t rasterColorAt(const RasterPlane& plane, double x, double y)
{
    return rasterRound(std::clamp(plane.at(x, y), 0.0, kRasterColorOne));
}

bool rasterFinite(const NativeSpineRenderVertex& vertex)
{
    for (float value : vertex.position) {
        if (!std::isfinite(value) || std::abs(value) > kRasterCoordinateLimit)
            return false;
    }
    for (float value : vertex.uv) {
        if (!std::isfinite(value))
            return false;
    }
    for (float value : vertex.color) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// One edge a→b along the rows: E(P) = dx (Py − ay) − dy (Px − ax), positive inside; at column
// i of a row E is K − 256·dy·i, and the pixel is inside when E + bias ≥ 1. A centre exactly on
// an edge is inside for one of the edge's two directions only, as if the sample point sat a hair
// to the right and below: a seam shared by two triangles is drawn by exactly one of them. The
// bound column is floor((K + bias − 1) / (256·|dy|)) (negated for an edge that bounds the start);
// K changes by the same amount every row, so the quotient and remainder are stepped exactly
// instead of divided again.
class RasterEdgeWalk
{
public:
    RasterEdgeWalk() = default;
    RasterEdgeWalk(std::int64_t dx, std::int64_t dy, std::int64_t ax, std::int64_t ay, std::int64_t row)
        : m_dy(dy)
    {
        const std::int64_t bias = (dy < 0 || (dy == 0 && dx > 0)) ? 1 : 0;
        const std::int64_t centreY = row * 256 + kRasterSubpixelHalf;
        m_numerator = dx * (centreY - ay) - dy * (kRasterSubpixelHalf - ax) + bias - 1;
        m_rowStep = dx * 256;
        if (dy == 0)
            return;
        m_divisor = (dy < 0 ? -dy : dy) * 256;
        m_quotient = rasterFloorDiv(m_numerator, m_divisor);
        m_remainder = m_numerator - m_quotient * m_divisor;
        m_quotientStep = rasterFloorDiv(m_rowStep, m_divisor);
        m_remainderStep = m_rowStep - m_quotientStep * m_divisor;
    }

    // Narrows [first, last] to this row's pixels inside the edge, then moves to the next row.
    void bound(std::int64_t& first, std::int64_t& last)
    {
        if (m_dy == 0) {
            if (m_numerator < 0)
                first = last + 1;
            m_numerator += m_rowStep;
            return;
        }
        if (m_dy < 0)
            first = std::max(first, -m_quotient);
        else
            last = std::min(last, m_quotient);
        m_quotient += m_quotientStep;
        m_remainder += m_remainderStep;
        if (m_remainder >= m_divisor) {
            m_remainder -= m_divisor;
            ++m_quotient;
        }
    }

private:
    std::int64_t m_dy = 0;
    std::int64_t m_numerator = 0; // K + bias − 1 for horizontal edges
    std::int64_t m_rowStep = 0;
    std::int64_t m_divisor = 1;
    std::int64_t m_quotient = 0, m_remainder = 0;
    std::int64_t m_quotientStep = 0, m_remainderStep = 0;
};

class RasterTriangleDrawer
{
public:
    RasterTriangleDrawer(QImage& target, const QImage& page, NativeSpineBlendMode mode,
                         const NativeSpineRasterOptions& options)
        : m_target(target), m_mode(mode), m_options(options)
    {
        m_page.bits = reinterpret_cast<const std::uint32_t*>(page.constBits());
        m_page.width = page.width();
        m_page.height = page.height();
        m_page.stride = static_cast<int>(page.bytesPerLine() / 4);
        m_bits = reinterpret_cast<std::uint32_t*>(target.bits());
        m_stride = static_cast<std::ptrdiff_t>(target.bytesPerLine() / 4);
        const bool bilinear = options.sampling == NativeSpineTextureSampling::bilinear;
        m_fastAllowed = m_page.stride <= kRasterMaxFastPageSide && m_page.height <= kRasterMaxFastPageSide &&
                        (!bilinear || (m_page.width >= 2 && m_page.height >= 2));
        // Past these (16.16 texels) a sample leaves the page; none where the fast fills may not run.
        const int uLimit = m_fastAllowed ? (bilinear ? m_page.width - 1 : m_page.width) << 16 : 0;
        const int vLimit = m_fastAllowed ? (bilinear ? m_page.height - 1 : m_page.height) << 16 : 0;
        m_limits = _mm_setr_epi32(uLimit, vLimit, uLimit, vLimit);
    }

    void draw(const NativeSpineRenderVertex& a, const NativeSpineRenderVertex& b,
              const NativeSpineRenderVertex& c);

private:
    RasterCorner corner(const NativeSpineRenderVertex& vertex) const;
    // Whether a span's samples stay inside the page, from its texture coordinates at its start and
    // end (u, v, u, v).
    bool spanIsInside(__m128i ends) const
    {
        const __m128i inside =
            _mm_and_si128(_mm_cmpgt_epi32(ends, _mm_set1_epi32(-1)), _mm_cmpgt_epi32(m_limits, ends));
        return _mm_movemask_epi8(inside) == 0xFFFF;
    }

    QImage& m_target;
    NativeSpineBlendMode m_mode;
    const NativeSpineRasterOptions& m_options;
    RasterPage m_page;
    std::uint32_t* m_bits = nullptr;
    std::ptrdiff_t m_stride = 0;
    bool m_fastAllowed = false;
    __m128i m_limits; // u, v, u, v
    static constexpr int kSpanBatch = 64;
    RasterSpan m_batch[kSpanBatch];
};

RasterCorner RasterTriangleDrawer::corner(const NativeSpineRenderVertex& vertex) const
{
    RasterCorner k;
    const double height = m_target.height();
    // Whole-pixel shifts, so a part of the frame rounds exactly as the whole frame would.
    k.x = std::llround((static_cast<double>(vertex.position[0]) - m_options.origin.x()) * 256.0);
    k.y = std::llround((height - (static_cast<double>(vertex.position[1]) - m_options.origin.y())) * 256.0);
    const double offset = m_options.sampling == NativeSpineTextureSampling::bilinear ? 0.5 : 0.0;
    k.u = static_cast<double>(vertex.uv[0]) * m_page.width - offset;
    k.v = static_cast<double>(vertex.uv[1]) * m_page.height - offset;
    const double alpha = std::clamp(static_cast<double>(vertex.color[3]), 0.0, 1.0);
    const double scale = m_options.premultipliedVertexColors ? 1.0 : alpha;
    // Vertex colour (r, g, b, a) into the page's byte order (b, g, r, a).
    k.c[0] = std::clamp(static_cast<double>(vertex.color[2]), 0.0, 1.0) * scale * kRasterColorOne;
    k.c[1] = std::clamp(static_cast<double>(vertex.color[1]), 0.0, 1.0) * scale * kRasterColorOne;
    k.c[2] = std::clamp(static_cast<double>(vertex.color[0]), 0.0, 1.0) * scale * kRasterColorOne;
    k.c[3] = alpha * kRasterColorOne;
    return k;
}

void RasterTriangleDrawer::draw(const NativeSpineRenderVertex& a, const NativeSpineRenderVertex& b,
                                const NativeSpineRenderVertex& c)
{
    if (!rasterFinite(a) || !rasterFinite(b) || !rasterFinite(c))
        return;
    RasterCorner k[3] = {corner(a), corner(b), corner(c)};
    std::int64_t area = (k[1].x - k[0].x) * (k[2].y - k[0].y) - (k[2].x - k[0].x) * (k[1].y - k[0].y);
    if (area == 0)
        return;
    if (area < 0) {
        std::swap(k[1], k[2]);
        area = -area;
    }

    const int width = m_target.width();
    const int height = m_target.height();
    const QRect clip = m_options.clip.isEmpty() ? QRect(0, 0, width, height) : m_options.clip;
    const std::int64_t minX = std::min({k[0].x, k[1].x, k[2].x}), maxX = std::max({k[0].x, k[1].x, k[2].x});
    const std::int64_t minY = std::min({k[0].y, k[1].y, k[2].y}), maxY = std::max({k[0].y, k[1].y, k[2].y});
    const std::int64_t firstColumn =
        std::max<std::int64_t>(0, rasterCeilDiv(minX - kRasterSubpixelHalf, 256));
    const std::int64_t lastColumn =
        std::min<std::int64_t>(width - 1, rasterFloorDiv(maxX - kRasterSubpixelHalf, 256));
    // Rows are independent of each other, so the clip bounds them directly; columns are clipped
    // after each span's steps are set from its unclipped ends.
    const std::int64_t firstRow =
        std::max<std::int64_t>(std::max(0, clip.top()), rasterCeilDiv(minY - kRasterSubpixelHalf, 256));
    const std::int64_t lastRow = std::min<std::int64_t>(std::min(height - 1, clip.bottom()),
                                                        rasterFloorDiv(maxY - kRasterSubpixelHalf, 256));
    if (firstColumn > lastColumn || firstRow > lastRow || firstColumn > clip.right() ||
        lastColumn < clip.left())
        return;

    RasterEdgeWalk edges[3];
    for (int e = 0; e < 3; ++e) {
        const RasterCorner& from = k[e];
        const RasterCorner& to = k[(e + 1) % 3];
        edges[e] = RasterEdgeWalk(to.x - from.x, to.y - from.y, from.x, from.y, firstRow);
    }

    const double areaPixels = static_cast<double>(area) / 65536.0;
    const RasterPlane u = rasterPlane(k, k[0].u, k[1].u, k[2].u, areaPixels);
    const RasterPlane v = rasterPlane(k, k[0].v, k[1].v, k[2].v, areaPixels);
    const RasterTexturePlanes uv(u, v);
    RasterPlane color[4];
    RasterColorMode colorMode = RasterColorMode::white;
    for (int ch = 0; ch < 4; ++ch) {
        color[ch] = rasterPlane(k, k[0].c[ch], k[1].c[ch], k[2].c[ch], areaPixels);
        if (k[0].c[ch] != k[1].c[ch] || k[0].c[ch] != k[2].c[ch])
            colorMode = RasterColorMode::interpolated;
        else if (colorMode == RasterColorMode::white && k[0].c[ch] != kRasterColorOne)
            colorMode = RasterColorMode::constant;
    }

    std::int32_t flatColor[4];
    for (int ch = 0; ch < 4; ++ch)
        flatColor[ch] = rasterRound(std::clamp(k[0].c[ch], 0.0, kRasterColorOne));

    RasterSpanFunction fast = nullptr, clamped = nullptr;
    const bool bilinear = m_options.sampling == NativeSpineTextureSampling::bilinear;
    if (bilinear)
        rasterSelectColor<NativeSpineTextureSampling::bilinear>(colorMode, m_mode, fast, clamped);
    else
        rasterSelectColor<NativeSpineTextureSampling::nearest>(colorMode, m_mode, fast, clamped);
    if (m_options.kernels == NativeSpineRasterKernels::portable)
        fast = clamped;
    else if (bilinear && m_options.kernels == NativeSpineRasterKernels::widest && rasterHasAvx2())
        fast = rasterAvx2BilinearSpan(colorMode, m_mode);

    // The rows' spans go to their fill a batch at a time, in order.
    int batched = 0;
    RasterSpanFunction batchFill = nullptr;
    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        std::int64_t first = firstColumn, last = lastColumn;
        for (RasterEdgeWalk& edge : edges)
            edge.bound(first, last);
        if (first > last)
            continue;
        const std::int64_t clippedFirst = std::max<std::int64_t>(first, clip.left());
        const std::int64_t clippedLast = std::min<std::int64_t>(last, clip.right());
        if (clippedFirst > clippedLast)
            continue;
        const auto count = static_cast<std::int32_t>(last - first + 1);
        const double y = static_cast<double>(row) + 0.5;
        const double x0 = static_cast<double>(first) + 0.5;
        const double x1 = static_cast<double>(last) + 0.5;
        // Steps come from the span's two ends, rounded towards the start, so every pixel's value
        // lies between the ends' values and never leaves the page or the colour range.
        const std::int32_t steps = std::max(1, count - 1);
        const __m128d rowPart = _mm_mul_pd(uv.perY, _mm_set1_pd(y));
        const __m128i start = rasterFixed16Pair(uv.at(x0, rowPart));
        const __m128i end = rasterFixed16Pair(uv.at(x1, rowPart));
        const __m128i uvSteps = rasterSteps(start, end, steps);
        const std::int32_t du = _mm_cvtsi128_si32(uvSteps);
        const std::int32_t dv = _mm_cvtsi128_si32(_mm_shuffle_epi32(uvSteps, _MM_SHUFFLE(1, 1, 1, 1)));
        const bool inside = spanIsInside(_mm_unpacklo_epi64(start, end));
        // Stepping by whole pixels in integers lands on the values the whole span reaches there.
        const auto skipped = static_cast<std::int32_t>(clippedFirst - first);
        RasterSpan& span = m_batch[batched];
        span.u = _mm_cvtsi128_si32(start) + skipped * du;
        span.v = _mm_cvtsi128_si32(_mm_shuffle_epi32(start, _MM_SHUFFLE(1, 1, 1, 1))) + skipped * dv;
        span.du = du;
        span.dv = dv;
        if (colorMode == RasterColorMode::interpolated) {
            for (int ch = 0; ch < 4; ++ch) {
                const std::int32_t start = rasterColorAt(color[ch], x0, y);
                span.dc[ch] = (rasterColorAt(color[ch], x1, y) - start) / steps;
                span.c[ch] = start + skipped * span.dc[ch];
            }
        } else {
            std::copy(std::begin(flatColor), std::end(flatColor), std::begin(span.c));
            std::fill(std::begin(span.dc), std::end(span.dc), 0);
        }
        span.count = static_cast<int>(clippedLast - clippedFirst + 1);
        span.dst = m_bits + row * m_stride + clippedFirst;
        const RasterSpanFunction fill = inside ? fast : clamped;
        if (fill != batchFill) {
            if (batched > 0) {
                batchFill(m_page, m_batch, batched);
                m_batch[0] = span;
                batched = 0;
            }
            batchFill = fill;
        }
        if (++batched == kSpanBatch) {
            batchFill(m_page, m_batch, batched);
            batched = 0;
        }
    }
    if (batched > 0)
        batchFill(m_page, m_batch, batched);
}

} // namespace

namespace NativeSpineRasterizer {

bool widestKernelsUseAvx2()
{
    return rasterHasAvx2();
}

namespace {

// Whether two coordinates snap alike however the corner is shifted by whole pixels or mirrored
// (a target's height minus y): the same value, or both strictly inside the rounding interval of
// one subpixel, so that no tie is rounded one way for one and the other way for the other.
bool snapsAlike(float a, float b)
{
    if (a == b)
        return true;
    if (!std::isfinite(a) || !std::isfinite(b) || std::abs(a) > kRasterCoordinateLimit ||
        std::abs(b) > kRasterCoordinateLimit)
        return false;
    const double subpixelsA = static_cast<double>(a) * 256.0, subpixelsB = static_cast<double>(b) * 256.0;
    const double nearest = std::floor(subpixelsA + 0.5);
    return std::floor(subpixelsB + 0.5) == nearest && std::abs(subpixelsA - nearest) < 0.5 &&
           std::abs(subpixelsB - nearest) < 0.5;
}

} // namespace

bool drawsAlike(const NativeSpineRenderVertex& a, const NativeSpineRenderVertex& b)
{
    return a.color == b.color && a.uv == b.uv && snapsAlike(a.position[0], b.position[0]) &&
           snapsAlike(a.position[1], b.position[1]);
}

void drawTriangles(QImage& target, const QImage& page, std::span<const NativeSpineRenderVertex> vertices,
                   NativeSpineBlendMode blendMode, const NativeSpineRasterOptions& options)
{
    if (target.isNull() || page.isNull() || vertices.size() < 3)
        return;
    Q_ASSERT(target.format() == QImage::Format_ARGB32_Premultiplied);
    Q_ASSERT(page.format() == QImage::Format_ARGB32_Premultiplied);
    RasterTriangleDrawer drawer(target, page, blendMode, options);
    for (std::size_t i = 0; i + 2 < vertices.size(); i += 3)
        drawer.draw(vertices[i], vertices[i + 1], vertices[i + 2]);
}

void drawPasses(QImage& target, std::span<const NativeSpineRenderPass> passes, const QList<QImage>& pages,
                const NativeSpineRasterOptions& options)
{
    for (const NativeSpineRenderPass& pass : passes) {
        if (pass.atlasPageIndex >= 0 && pass.atlasPageIndex < pages.size()) {
            drawTriangles(target, pages[pass.atlasPageIndex], pass.vertices, pass.blendMode, options);
        } else {
            const QImage page = nativeSpinePremultipliedPage(pass.image, options.premultipliedVertexColors);
            drawTriangles(target, page, pass.vertices, pass.blendMode, options);
        }
    }
}

} // namespace NativeSpineRasterizer

} // namespace plumora
