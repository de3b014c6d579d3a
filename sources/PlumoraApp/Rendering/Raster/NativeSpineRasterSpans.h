#pragma once

// The pixel work of the rasteriser: fixed-point formats, the four blend modes on premultiplied
// pixels, nearest and bilinear sampling, and the spans that fill one row of a triangle (a
// portable path and an SSE2 path with identical results). Included by the rasteriser only.

#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace plumora::raster {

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
void rasterScalarSpan(const RasterPage& page, const RasterSpan& start)
{
    RasterSpan span = start;
    for (int i = 0; i < span.count; ++i)
        rasterScalarPixel<Sampling, Color, Mode>(page, span, span.dst + i);
}

// The pixels a four-wide SIMD loop left over: steps the span past the groups it drew, then
// finishes the last count % 4 pixels through the portable path.
template <NativeSpineTextureSampling Sampling, RasterColorMode Color, NativeSpineBlendMode Mode>
inline void rasterScalarTail(const RasterPage& page, RasterSpan& span)
{
    const int done = span.count & ~3;
    span.u += done * span.du;
    span.v += done * span.dv;
    if constexpr (Color == RasterColorMode::interpolated) {
        for (int k = 0; k < 4; ++k)
            span.c[k] += done * span.dc[k];
    }
    for (int i = done; i < span.count; ++i)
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
void rasterNearestSpan(const RasterPage& page, const RasterSpan& start)
{
    RasterSpan span = start;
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
    rasterScalarTail<NativeSpineTextureSampling::nearest, Color, Mode>(page, span);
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

// Whether the 2 × 2 texel squares at the four page addresses `i01` and `i23` hold (two each,
// low half first) are all fully transparent (premultiplied: every channel zero).
inline bool rasterTexelSquaresTransparent(const std::uint32_t* bits, std::ptrdiff_t stride, std::uint64_t i01,
                                          std::uint64_t i23)
{
    auto square = [&](std::uint32_t at) {
        const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + at));
        const __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + at + stride));
        return _mm_or_si128(top, bottom);
    };
    const __m128i any =
        _mm_or_si128(_mm_or_si128(square(static_cast<std::uint32_t>(i01)), square(i01 >> 32)),
                     _mm_or_si128(square(static_cast<std::uint32_t>(i23)), square(i23 >> 32)));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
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
void rasterBilinearSpan(const RasterPage& page, const RasterSpan& start)
{
    RasterSpan span = start;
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
        const std::uint64_t i01 = static_cast<std::uint64_t>(_mm_cvtsi128_si64(index));
        const std::uint64_t i23 =
            static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(index, index)));
        // Four pixels whose texel squares are all transparent sample to nothing, whatever the
        // weights and colour, and leave the picture as it is: the filter is skipped for them (the
        // padding around a part's shape on its atlas page).
        if (rasterTexelSquaresTransparent(bits, stride, i01, i23)) {
            u = _mm_add_epi32(u, du);
            v = _mm_add_epi32(v, dv);
            if constexpr (Color == RasterColorMode::interpolated) {
                cLow = _mm_add_epi16(cLow, dc);
                cHigh = _mm_add_epi16(cHigh, dc);
            }
            continue;
        }
        __m128i wx, wy;
        rasterWeightPairs(u, v, wx, wy);
        u = _mm_add_epi32(u, du);
        v = _mm_add_epi32(v, dv);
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
    rasterScalarTail<NativeSpineTextureSampling::bilinear, Color, Mode>(page, span);
}

// Fills spans of a triangle's rows, in order: one call for many rows (the rasteriser hands over up
// to 64 at a time), so the constants of a fill are set once for them rather than once a row. The spans by
// reference: a copy made at the call would read back the fields just written one by one as whole vectors,
// which the processor cannot forward from its stores.
using RasterSpanFunction = void (*)(const RasterPage&, const RasterSpan* spans, int count);

template <void (*Fill)(const RasterPage&, const RasterSpan&)>
void rasterEachSpan(const RasterPage& page, const RasterSpan* spans, int count)
{
    for (int i = 0; i < count; ++i)
        Fill(page, spans[i]);
}

template <NativeSpineTextureSampling Sampling, RasterColorMode Color, NativeSpineBlendMode Mode>
RasterSpanFunction rasterFastSpan()
{
    if constexpr (Sampling == NativeSpineTextureSampling::nearest)
        return &rasterEachSpan<&rasterNearestSpan<Color, Mode>>;
    else
        return &rasterEachSpan<&rasterBilinearSpan<Color, Mode>>;
}

template <NativeSpineTextureSampling Sampling, RasterColorMode Color, NativeSpineBlendMode Mode>
RasterSpanFunction rasterClampedSpan()
{
    return &rasterEachSpan<&rasterScalarSpan<Sampling, Color, Mode>>;
}

template <NativeSpineTextureSampling Sampling, RasterColorMode Color>
void rasterSelectMode(NativeSpineBlendMode mode, RasterSpanFunction& fast, RasterSpanFunction& clamped)
{
    switch (mode) {
    case NativeSpineBlendMode::normal:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::normal>();
        clamped = rasterClampedSpan<Sampling, Color, NativeSpineBlendMode::normal>();
        return;
    case NativeSpineBlendMode::additive:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::additive>();
        clamped = rasterClampedSpan<Sampling, Color, NativeSpineBlendMode::additive>();
        return;
    case NativeSpineBlendMode::multiply:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::multiply>();
        clamped = rasterClampedSpan<Sampling, Color, NativeSpineBlendMode::multiply>();
        return;
    case NativeSpineBlendMode::screen:
        fast = rasterFastSpan<Sampling, Color, NativeSpineBlendMode::screen>();
        clamped = rasterClampedSpan<Sampling, Color, NativeSpineBlendMode::screen>();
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

} // namespace plumora::raster
