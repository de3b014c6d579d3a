#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <emmintrin.h>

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

// Positions are snapped to 1/256 pixel; edge tests are then exact integer arithmetic.
constexpr int kRasterSubpixelShift = 8;
constexpr std::int64_t kRasterSubpixelHalf = 1 << (kRasterSubpixelShift - 1);
// Beyond this, 64-bit edge products could overflow.
constexpr double kRasterCoordinateLimit = 1 << 20;
// Colours in 16 bits: 1.0 is 65535, which leaves every page sample as it is.
constexpr double kRasterColorOne = 65535.0;
// Texture coordinates in 16.16 texels; the SIMD address uses 16-bit texel indices.
constexpr int kRasterMaxFastPageSide = 32767;

enum class RasterColorMode { white, constant, interpolated };

struct RasterPage
{
    const std::uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // in pixels
};

struct RasterSpan
{
    std::uint32_t* dst = nullptr;
    int count = 0;
    std::int32_t u = 0, du = 0, v = 0, dv = 0;
    std::int32_t c[4]{}; // B, G, R, A, 16 bits
    std::int32_t dc[4]{};
};

inline std::uint32_t rasterDiv255(std::uint32_t x)
{
    return ((x + 128) * 257) >> 16;
}

template <NativeSpineBlendMode Mode> inline std::uint32_t rasterBlendPixel(std::uint32_t s, std::uint32_t d)
{
    const std::uint32_t sa = s >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sc = (s >> shift) & 0xFF;
        const std::uint32_t dc = (d >> shift) & 0xFF;
        std::uint32_t r = 0;
        if constexpr (Mode == NativeSpineBlendMode::normal)
            r = sc + rasterDiv255(dc * (255 - sa));
        else if constexpr (Mode == NativeSpineBlendMode::additive)
            r = sc + dc;
        else if constexpr (Mode == NativeSpineBlendMode::multiply)
            r = rasterDiv255(sc * dc) + rasterDiv255(dc * (255 - sa));
        else
            r = sc + rasterDiv255(dc * (255 - sc));
        out |= std::min(r, 255u) << shift;
    }
    return out;
}

inline std::uint32_t rasterModulate(std::uint32_t s, const std::int32_t* c)
{
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t sc = (s >> (8 * k)) & 0xFF;
        out |= ((((sc * 257) * static_cast<std::uint32_t>(c[k])) >> 16) >> 8) << (8 * k);
    }
    return out;
}

inline std::uint32_t rasterNearestClamped(const RasterPage& page, std::int32_t u, std::int32_t v)
{
    const int x = std::clamp(u >> 16, 0, page.width - 1);
    const int y = std::clamp(v >> 16, 0, page.height - 1);
    return page.bits[static_cast<std::ptrdiff_t>(y) * page.stride + x];
}

// Bilinear weights have 7 bits, so both lerps fit the 16-bit multiply-adds of the SIMD path.
inline std::uint32_t rasterBilinearClamped(const RasterPage& page, std::int32_t u, std::int32_t v)
{
    const int x0 = u >> 16;
    const int y0 = v >> 16;
    const std::uint32_t fx = static_cast<std::uint32_t>(u >> 9) & 0x7F;
    const std::uint32_t fy = static_cast<std::uint32_t>(v >> 9) & 0x7F;
    const int xa = std::clamp(x0, 0, page.width - 1);
    const int xb = std::clamp(x0 + 1, 0, page.width - 1);
    const std::uint32_t* rowA =
        page.bits + static_cast<std::ptrdiff_t>(std::clamp(y0, 0, page.height - 1)) * page.stride;
    const std::uint32_t* rowB =
        page.bits + static_cast<std::ptrdiff_t>(std::clamp(y0 + 1, 0, page.height - 1)) * page.stride;
    const std::uint32_t a0 = rowA[xa], a1 = rowA[xb], b0 = rowB[xa], b1 = rowB[xb];
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t left = ((a0 >> shift) & 0xFF) * (128 - fy) + ((b0 >> shift) & 0xFF) * fy;
        const std::uint32_t right = ((a1 >> shift) & 0xFF) * (128 - fy) + ((b1 >> shift) & 0xFF) * fy;
        out |= ((left * (128 - fx) + right * fx) >> 14) << shift;
    }
    return out;
}

// One pixel through the portable path; the SIMD spans compute bit-identical results.
template <NativeSpineTextureSampling Sampling, RasterColorMode Color, NativeSpineBlendMode Mode>
inline void rasterScalarPixel(const RasterPage& page, RasterSpan& span, std::uint32_t* dst)
{
    std::uint32_t s = Sampling == NativeSpineTextureSampling::nearest
                          ? rasterNearestClamped(page, span.u, span.v)
                          : rasterBilinearClamped(page, span.u, span.v);
    if constexpr (Color != RasterColorMode::white)
        s = rasterModulate(s, span.c);
    *dst = rasterBlendPixel<Mode>(s, *dst);
    span.u += span.du;
    span.v += span.dv;
    if constexpr (Color == RasterColorMode::interpolated) {
        for (int k = 0; k < 4; ++k)
            span.c[k] += span.dc[k];
    }
}

template <NativeSpineTextureSampling Sampling, RasterColorMode Color, NativeSpineBlendMode Mode>
void rasterScalarSpan(const RasterPage& page, RasterSpan span)
{
    for (int i = 0; i < span.count; ++i)
        rasterScalarPixel<Sampling, Color, Mode>(page, span, span.dst + i);
}

// Two premultiplied pixels in 16-bit lanes: s over d with the mode's factors.
template <NativeSpineBlendMode Mode> inline __m128i rasterBlend2(__m128i s, __m128i d)
{
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i c257 = _mm_set1_epi16(257);
    auto div255 = [&](__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, c128), c257); };
    if constexpr (Mode == NativeSpineBlendMode::additive) {
        return _mm_add_epi16(s, d);
    } else if constexpr (Mode == NativeSpineBlendMode::screen) {
        return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, _mm_sub_epi16(c255, s))));
    } else {
        __m128i alpha =
            _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i kept = div255(_mm_mullo_epi16(d, _mm_sub_epi16(c255, alpha)));
        if constexpr (Mode == NativeSpineBlendMode::normal)
            return _mm_add_epi16(s, kept);
        else
            return _mm_add_epi16(div255(_mm_mullo_epi16(s, d)), kept);
    }
}

// Four source pixels (premultiplied, 16-bit lanes, two per register) composited onto dst. Groups
// that are wholly transparent change nothing; wholly opaque ones replace in normal mode (looked
// for only when the vertex colour can leave a texel opaque).
template <NativeSpineBlendMode Mode>
inline void rasterComposite4(std::uint32_t* dst, __m128i sLow, __m128i sHigh, bool mayBeOpaque)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_packus_epi16(sLow, sHigh);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF)
        return;
    if (Mode == NativeSpineBlendMode::normal && mayBeOpaque) {
        const __m128i opaque = _mm_or_si128(s, _mm_set1_epi32(0x00FFFFFF));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(opaque, _mm_set1_epi32(-1))) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
            return;
        }
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i outLow = rasterBlend2<Mode>(sLow, _mm_unpacklo_epi8(d, zero));
    const __m128i outHigh = rasterBlend2<Mode>(sHigh, _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(outLow, outHigh));
}

inline __m128i rasterLanes4(std::int32_t start, std::int32_t step)
{
    return _mm_setr_epi32(start, start + step, start + 2 * step, start + 3 * step);
}

inline __m128i rasterColorLanes2(const std::int32_t* c, const std::int32_t* dc, int first)
{
    auto lane = [&](int k, int pixel) { return static_cast<short>(c[k] + (first + pixel) * dc[k]); };
    return _mm_setr_epi16(lane(0, 0), lane(1, 0), lane(2, 0), lane(3, 0), lane(0, 1), lane(1, 1), lane(2, 1),
                          lane(3, 1));
}

inline __m128i rasterColorStep(const std::int32_t* dc, int pixels)
{
    auto lane = [&](int k) { return static_cast<short>(dc[k] * pixels); };
    return _mm_setr_epi16(lane(0), lane(1), lane(2), lane(3), lane(0), lane(1), lane(2), lane(3));
}

// Page addresses of four pixels: y × stride + x from 16-bit texel indices in one multiply-add.
inline __m128i rasterTexelIndices(__m128i u, __m128i v, __m128i strideAndOne)
{
    const __m128i high = _mm_set1_epi32(static_cast<int>(0xFFFF0000u));
    return _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(u, 16), _mm_and_si128(v, high)), strideAndOne);
}

template <RasterColorMode Color, NativeSpineBlendMode Mode>
void rasterNearestSpan(const RasterPage& page, RasterSpan span)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i strideAndOne = _mm_set1_epi32((page.stride << 16) | 1);
    const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
    const __m128i allOnes = _mm_set1_epi32(-1);
    __m128i u = rasterLanes4(span.u, span.du);
    __m128i v = rasterLanes4(span.v, span.dv);
    const __m128i du = _mm_set1_epi32(span.du * 4);
    const __m128i dv = _mm_set1_epi32(span.dv * 4);
    __m128i cLow = zero, cHigh = zero, dc = zero;
    const bool mayBeOpaque = Color == RasterColorMode::white || (span.c[3] == 65535 && span.dc[3] == 0);
    if constexpr (Color != RasterColorMode::white) {
        cLow = rasterColorLanes2(span.c, span.dc, 0);
        cHigh = rasterColorLanes2(span.c, span.dc, 2);
        dc = rasterColorStep(span.dc, 4);
    }
    // A local copy: stores through dst could alias the page record, so the compiler would
    // reload it on every iteration.
    const std::uint32_t* const bits = page.bits;
    std::uint32_t* dst = span.dst;
    std::uint32_t* const end = span.dst + (span.count & ~3);
    for (; dst != end; dst += 4) {
        const __m128i index = rasterTexelIndices(u, v, strideAndOne);
        u = _mm_add_epi32(u, du);
        v = _mm_add_epi32(v, dv);
        const std::uint64_t i01 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(index));
        const std::uint64_t i23 =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
        const __m128i t0 = _mm_cvtsi32_si128(static_cast<int>(bits[static_cast<std::uint32_t>(i01)]));
        const __m128i t1 = _mm_cvtsi32_si128(static_cast<int>(bits[i01 >> 32]));
        const __m128i t2 = _mm_cvtsi32_si128(static_cast<int>(bits[static_cast<std::uint32_t>(i23)]));
        const __m128i t3 = _mm_cvtsi32_si128(static_cast<int>(bits[i23 >> 32]));
        const __m128i s = _mm_unpacklo_epi64(_mm_unpacklo_epi32(t0, t1), _mm_unpacklo_epi32(t2, t3));
        if constexpr (Color == RasterColorMode::white) {
            // Fully transparent texels change nothing; fully opaque ones replace in normal mode.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF)
                continue;
            if constexpr (Mode == NativeSpineBlendMode::normal) {
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(s, rgbMask), allOnes)) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
                    continue;
                }
            }
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
            const __m128i outLow = rasterBlend2<Mode>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            const __m128i outHigh =
                rasterBlend2<Mode>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(outLow, outHigh));
        } else {
            const __m128i sLow = _mm_srli_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(s, s), cLow), 8);
            const __m128i sHigh = _mm_srli_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(s, s), cHigh), 8);
            if constexpr (Color == RasterColorMode::interpolated) {
                cLow = _mm_add_epi16(cLow, dc);
                cHigh = _mm_add_epi16(cHigh, dc);
            }
            rasterComposite4<Mode>(dst, sLow, sHigh, mayBeOpaque);
        }
    }
    const int done = span.count & ~3;
    span.u += done * span.du;
    span.v += done * span.dv;
    if constexpr (Color == RasterColorMode::interpolated) {
        for (int k = 0; k < 4; ++k)
            span.c[k] += done * span.dc[k];
    }
    for (int i = done; i < span.count; ++i)
        rasterScalarPixel<NativeSpineTextureSampling::nearest, Color, Mode>(page, span, span.dst + i);
}

// One bilinear sample in 32-bit lanes (B, G, R, A). `row` points at the top-left texel; the
// weights hold (128 − f, f) pairs in 16-bit lanes. The vertical lerp stays below 2^15, so the
// horizontal one takes it as it is.
inline __m128i rasterBilinear1(const std::uint32_t* row, std::ptrdiff_t stride, __m128i wy, __m128i wx)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row));
    const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + stride));
    const __m128i pairs = _mm_unpacklo_epi8(top, bottom);
    const __m128i left = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), wy);
    const __m128i right = _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), wy);
    return _mm_srli_epi32(_mm_madd_epi16(_mm_or_si128(left, _mm_slli_epi32(right, 16)), wx), 14);
}

// The bilinear weight pairs (128 − f, f) of four pixels for x and y, f being the 7-bit fraction of
// each coordinate, computed together in 16-bit lanes.
inline void rasterWeightPairs(__m128i u, __m128i v, __m128i& wx, __m128i& wy)
{
    const __m128i fraction = _mm_set1_epi32(0x7F);
    const __m128i f = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(u, 9), fraction),
                                      _mm_and_si128(_mm_srli_epi32(v, 9), fraction));
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(128), f);
    wx = _mm_unpacklo_epi16(rest, f);
    wy = _mm_unpackhi_epi16(rest, f);
}

template <RasterColorMode Color, NativeSpineBlendMode Mode>
void rasterBilinearSpan(const RasterPage& page, RasterSpan span)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i strideAndOne = _mm_set1_epi32((page.stride << 16) | 1);
    const std::ptrdiff_t stride = page.stride;
    __m128i u = rasterLanes4(span.u, span.du);
    __m128i v = rasterLanes4(span.v, span.dv);
    const __m128i du = _mm_set1_epi32(span.du * 4);
    const __m128i dv = _mm_set1_epi32(span.dv * 4);
    __m128i cLow = zero, cHigh = zero, dc = zero;
    const bool mayBeOpaque = Color == RasterColorMode::white || (span.c[3] == 65535 && span.dc[3] == 0);
    if constexpr (Color != RasterColorMode::white) {
        cLow = rasterColorLanes2(span.c, span.dc, 0);
        cHigh = rasterColorLanes2(span.c, span.dc, 2);
        dc = rasterColorStep(span.dc, 4);
    }
    auto modulate = [&](__m128i s, __m128i c) {
        if constexpr (Color == RasterColorMode::white)
            return s;
        else
            return _mm_srli_epi16(_mm_mulhi_epu16(_mm_or_si128(s, _mm_slli_epi16(s, 8)), c), 8);
    };
    const std::uint32_t* const bits = page.bits;
    std::uint32_t* dst = span.dst;
    std::uint32_t* const end = span.dst + (span.count & ~3);
    for (; dst != end; dst += 4) {
        const __m128i index = rasterTexelIndices(u, v, strideAndOne);
        __m128i wx, wy;
        rasterWeightPairs(u, v, wx, wy);
        u = _mm_add_epi32(u, du);
        v = _mm_add_epi32(v, dv);
        const std::uint64_t i01 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(index));
        const std::uint64_t i23 =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
        const __m128i p0 = rasterBilinear1(bits + static_cast<std::uint32_t>(i01), stride,
                                           _mm_shuffle_epi32(wy, 0x00), _mm_shuffle_epi32(wx, 0x00));
        const __m128i p1 = rasterBilinear1(bits + (i01 >> 32), stride, _mm_shuffle_epi32(wy, 0x55),
                                           _mm_shuffle_epi32(wx, 0x55));
        const __m128i p2 = rasterBilinear1(bits + static_cast<std::uint32_t>(i23), stride,
                                           _mm_shuffle_epi32(wy, 0xAA), _mm_shuffle_epi32(wx, 0xAA));
        const __m128i p3 = rasterBilinear1(bits + (i23 >> 32), stride, _mm_shuffle_epi32(wy, 0xFF),
                                           _mm_shuffle_epi32(wx, 0xFF));
        const __m128i sLow = modulate(_mm_packs_epi32(p0, p1), cLow);
        const __m128i sHigh = modulate(_mm_packs_epi32(p2, p3), cHigh);
        if constexpr (Color == RasterColorMode::interpolated) {
            cLow = _mm_add_epi16(cLow, dc);
            cHigh = _mm_add_epi16(cHigh, dc);
        }
        rasterComposite4<Mode>(dst, sLow, sHigh, mayBeOpaque);
    }
    const int done = span.count & ~3;
    span.u += done * span.du;
    span.v += done * span.dv;
    if constexpr (Color == RasterColorMode::interpolated) {
        for (int k = 0; k < 4; ++k)
            span.c[k] += done * span.dc[k];
    }
    for (int i = done; i < span.count; ++i)
        rasterScalarPixel<NativeSpineTextureSampling::bilinear, Color, Mode>(page, span, span.dst + i);
}

using RasterSpanFunction = void (*)(const RasterPage&, RasterSpan);

template <NativeSpineTextureSampling Sampling, RasterColorMode Color, NativeSpineBlendMode Mode>
RasterSpanFunction rasterFastSpan()
{
    if constexpr (Sampling == NativeSpineTextureSampling::nearest)
        return &rasterNearestSpan<Color, Mode>;
    else
        return &rasterBilinearSpan<Color, Mode>;
}

template <NativeSpineTextureSampling Sampling, RasterColorMode Color>
void rasterSelectMode(NativeSpineBlendMode mode, RasterSpanFunction& fast, RasterSpanFunction& clamped)
{
    switch (mode) {
    case NativeSpineBlendMode::normal:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::normal>();
        clamped = &rasterScalarSpan<Sampling, Color, NativeSpineBlendMode::normal>;
        return;
    case NativeSpineBlendMode::additive:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::additive>();
        clamped = &rasterScalarSpan<Sampling, Color, NativeSpineBlendMode::additive>;
        return;
    case NativeSpineBlendMode::multiply:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::multiply>();
        clamped = &rasterScalarSpan<Sampling, Color, NativeSpineBlendMode::multiply>;
        return;
    case NativeSpineBlendMode::screen:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::screen>();
        clamped = &rasterScalarSpan<Sampling, Color, NativeSpineBlendMode::screen>;
        return;
    }
}

template <NativeSpineTextureSampling Sampling>
void rasterSelectColor(RasterColorMode color, NativeSpineBlendMode mode, RasterSpanFunction& fast,
                       RasterSpanFunction& clamped)
{
    switch (color) {
    case RasterColorMode::white:
        return rasterSelectMode<Sampling, RasterColorMode::white>(mode, fast, clamped);
    case RasterColorMode::constant:
        return rasterSelectMode<Sampling, RasterColorMode::constant>(mode, fast, clamped);
    case RasterColorMode::interpolated:
        return rasterSelectMode<Sampling, RasterColorMode::interpolated>(mode, fast, clamped);
    }
}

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
// which runs once per row and end.
std::int32_t rasterRound(double value)
{
    const double shifted = value + 0.5;
    const auto truncated = static_cast<std::int64_t>(shifted);
    return static_cast<std::int32_t>(truncated - (shifted < static_cast<double>(truncated) ? 1 : 0));
}

std::int32_t rasterFixed16(double value)
{
    return rasterRound(std::clamp(value * 65536.0, -1073741824.0, 1073741824.0));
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
        m_uLimit = static_cast<std::int64_t>(bilinear ? m_page.width - 1 : m_page.width) << 16;
        m_vLimit = static_cast<std::int64_t>(bilinear ? m_page.height - 1 : m_page.height) << 16;
    }

    void draw(const NativeSpineRenderVertex& a, const NativeSpineRenderVertex& b,
              const NativeSpineRenderVertex& c);

private:
    RasterCorner corner(const NativeSpineRenderVertex& vertex) const;
    bool spanIsInside(std::int32_t start, std::int32_t end, std::int64_t limit) const
    {
        return start >= 0 && end >= 0 && start < limit && end < limit;
    }

    QImage& m_target;
    NativeSpineBlendMode m_mode;
    const NativeSpineRasterOptions& m_options;
    RasterPage m_page;
    std::uint32_t* m_bits = nullptr;
    std::ptrdiff_t m_stride = 0;
    bool m_fastAllowed = false;
    std::int64_t m_uLimit = 0;
    std::int64_t m_vLimit = 0;
};

RasterCorner RasterTriangleDrawer::corner(const NativeSpineRenderVertex& vertex) const
{
    RasterCorner k;
    const double height = m_target.height();
    k.x = std::llround(static_cast<double>(vertex.position[0]) * 256.0);
    k.y = std::llround((height - static_cast<double>(vertex.position[1])) * 256.0);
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
    const std::int64_t minX = std::min({k[0].x, k[1].x, k[2].x}), maxX = std::max({k[0].x, k[1].x, k[2].x});
    const std::int64_t minY = std::min({k[0].y, k[1].y, k[2].y}), maxY = std::max({k[0].y, k[1].y, k[2].y});
    const std::int64_t firstColumn =
        std::max<std::int64_t>(0, rasterCeilDiv(minX - kRasterSubpixelHalf, 256));
    const std::int64_t lastColumn =
        std::min<std::int64_t>(width - 1, rasterFloorDiv(maxX - kRasterSubpixelHalf, 256));
    const std::int64_t firstRow = std::max<std::int64_t>(0, rasterCeilDiv(minY - kRasterSubpixelHalf, 256));
    const std::int64_t lastRow =
        std::min<std::int64_t>(height - 1, rasterFloorDiv(maxY - kRasterSubpixelHalf, 256));
    if (firstColumn > lastColumn || firstRow > lastRow)
        return;

    // Edge a→b: E(P) = dx (Py − ay) − dy (Px − ax), positive inside. A centre exactly on an edge
    // is inside for one of the edge's two directions only, as if the sample point sat a hair to
    // the right and below: a seam shared by two triangles is drawn by exactly one of them.
    struct Edge
    {
        std::int64_t dx, dy, ax, ay, bias;
    } edges[3];
    for (int e = 0; e < 3; ++e) {
        const RasterCorner& from = k[e];
        const RasterCorner& to = k[(e + 1) % 3];
        const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
        edges[e] = {dx, dy, from.x, from.y, (dy < 0 || (dy == 0 && dx > 0)) ? 1 : 0};
    }

    const double areaPixels = static_cast<double>(area) / 65536.0;
    const RasterPlane u = rasterPlane(k, k[0].u, k[1].u, k[2].u, areaPixels);
    const RasterPlane v = rasterPlane(k, k[0].v, k[1].v, k[2].v, areaPixels);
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
    if (m_options.sampling == NativeSpineTextureSampling::nearest)
        rasterSelectColor<NativeSpineTextureSampling::nearest>(colorMode, m_mode, fast, clamped);
    else
        rasterSelectColor<NativeSpineTextureSampling::bilinear>(colorMode, m_mode, fast, clamped);

    for (std::int64_t row = firstRow; row <= lastRow; ++row) {
        const std::int64_t centreY = row * 256 + kRasterSubpixelHalf;
        std::int64_t first = firstColumn, last = lastColumn;
        for (const Edge& edge : edges) {
            // E at column i is K − 256·dy·i; the pixel is inside when E + bias ≥ 1.
            const std::int64_t constant =
                edge.dx * (centreY - edge.ay) - edge.dy * (kRasterSubpixelHalf - edge.ax);
            if (edge.dy == 0) {
                if (constant + edge.bias < 1)
                    first = last + 1;
            } else if (edge.dy < 0) {
                first = std::max(first, rasterCeilDiv(1 - edge.bias - constant, -edge.dy * 256));
            } else {
                last = std::min(last, rasterFloorDiv(constant + edge.bias - 1, edge.dy * 256));
            }
        }
        if (first > last)
            continue;
        RasterSpan span;
        span.count = static_cast<int>(last - first + 1);
        span.dst = m_bits + row * m_stride + first;
        const double y = static_cast<double>(row) + 0.5;
        const double x0 = static_cast<double>(first) + 0.5;
        const double x1 = static_cast<double>(last) + 0.5;
        // Steps come from the span's two ends, rounded towards the start, so every pixel's value
        // lies between the ends' values and never leaves the page or the colour range.
        const std::int32_t steps = std::max(1, span.count - 1);
        const std::int32_t uEnd = rasterFixed16(u.at(x1, y));
        const std::int32_t vEnd = rasterFixed16(v.at(x1, y));
        span.u = rasterFixed16(u.at(x0, y));
        span.v = rasterFixed16(v.at(x0, y));
        span.du = (uEnd - span.u) / steps;
        span.dv = (vEnd - span.v) / steps;
        if (colorMode == RasterColorMode::interpolated) {
            for (int ch = 0; ch < 4; ++ch) {
                span.c[ch] = rasterColorAt(color[ch], x0, y);
                span.dc[ch] = (rasterColorAt(color[ch], x1, y) - span.c[ch]) / steps;
            }
        } else {
            std::copy(std::begin(flatColor), std::end(flatColor), std::begin(span.c));
        }
        const bool inside =
            m_fastAllowed && spanIsInside(span.u, uEnd, m_uLimit) && spanIsInside(span.v, vEnd, m_vLimit);
        (inside ? fast : clamped)(m_page, span);
    }
}

} // namespace

namespace NativeSpineRasterizer {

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
