#include "PlumoraApp/Rendering/Raster/NativeSpineRasterSpansAvx2.h"

#include <immintrin.h>

#include <cstdint>

// Every function here that uses AVX2 carries the target attribute itself (no lambdas, no
// library templates inside), so nothing compiled for AVX2 can be shared with the rest of the
// program, which runs on any x86-64.

namespace plumora::raster {

bool rasterHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

namespace {

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterPair(__m128i low, __m128i high)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The 2 × 2 texels a bilinear sample reads at page address `at`: the top pair in the low half,
// the pair below (from the page one row down, `below`) in the high half.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i
avx2RasterTexelSquare(const std::uint32_t* bits, const std::uint32_t* below, std::uint32_t at)
{
    const __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bits + at));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(top), reinterpret_cast<const double*>(below + at)));
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterTexelSquares(const std::uint32_t* bits,
                                                                                  const std::uint32_t* below,
                                                                                  std::uint32_t low,
                                                                                  std::uint32_t high)
{
    return avx2RasterPair(avx2RasterTexelSquare(bits, below, low), avx2RasterTexelSquare(bits, below, high));
}

// The weight pair (128 − f, f) of each 32-bit lane's coordinate, f its 7-bit fraction, in the
// lane's two 16-bit halves.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterWeightPairs(__m256i coordinate)
{
    const __m256i f = _mm256_and_si256(_mm256_srli_epi32(coordinate, 9), _mm256_set1_epi32(0x7F));
    return _mm256_add_epi32(_mm256_sub_epi32(_mm256_set1_epi32(128), f), _mm256_slli_epi32(f, 16));
}

// The vertical weights of each 32-bit lane's coordinate as two bytes (127 − f, f), f its 7-bit
// fraction, in both of the lane's 16-bit halves.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterRowWeightBytes(__m256i coordinate)
{
    const __m256i f = _mm256_and_si256(_mm256_srli_epi32(coordinate, 9), _mm256_set1_epi32(0x7F));
    const __m256i pair =
        _mm256_add_epi32(_mm256_sub_epi32(_mm256_set1_epi32(127), f), _mm256_slli_epi32(f, 8));
    return _mm256_or_si256(pair, _mm256_slli_epi32(pair, 16));
}

// One bilinear sample per 128-bit lane in 32-bit channels (B, G, R, A), the integer arithmetic of
// the portable sample: each texel's channel beside the one below it, weighed vertically as
// top (127 − fy) + bottom fy + top (= top (128 − fy) + bottom fy, in bytes times signed bytes,
// which 128 would not fit), then the left and right results weighed horizontally.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterBilinear(__m256i squares,
                                                                              __m256i wyBytes, __m256i wx)
{
    // A square's bytes: the top-left texel's B, G, R, A, then the top-right's, the bottom-left's and
    // the bottom-right's.
    const __m256i columns = _mm256_setr_epi8(0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15, //
                                             0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15);
    const __m256i tops = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, //
                                          0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    // Per channel the left and the right column's vertical result, side by side.
    const __m256i vertical =
        _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(squares, columns), wyBytes),
                         _mm256_shuffle_epi8(squares, tops));
    return _mm256_srli_epi32(_mm256_madd_epi16(vertical, wx), 14);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterDiv255(__m256i x)
{
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// Four premultiplied pixels in 16-bit lanes, s over d with the mode's factors (as rasterBlend2).
template <NativeSpineBlendMode Mode>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterBlend(__m256i s, __m256i d)
{
    const __m256i c255 = _mm256_set1_epi16(255);
    if constexpr (Mode == NativeSpineBlendMode::additive) {
        return _mm256_add_epi16(s, d);
    } else if constexpr (Mode == NativeSpineBlendMode::screen) {
        return _mm256_add_epi16(s, avx2RasterDiv255(_mm256_mullo_epi16(d, _mm256_sub_epi16(c255, s))));
    } else {
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)),
                                                     _MM_SHUFFLE(3, 3, 3, 3));
        const __m256i kept = avx2RasterDiv255(_mm256_mullo_epi16(d, _mm256_sub_epi16(c255, alpha)));
        if constexpr (Mode == NativeSpineBlendMode::normal)
            return _mm256_add_epi16(s, kept);
        else
            return _mm256_add_epi16(avx2RasterDiv255(_mm256_mullo_epi16(s, d)), kept);
    }
}

// Eight source pixels in 16-bit lanes (`low`: pixels 0, 1 | 4, 5; `high`: 2, 3 | 6, 7)
// composited onto those at dst (the lanes `mask` leaves out are not read, when `Masked`): whether
// any changes, and if so the eight pixels in `out`. As rasterComposite4, wholly transparent groups
// change nothing and wholly opaque ones replace in normal mode.
template <NativeSpineBlendMode Mode, bool Masked>
[[gnu::target("avx2"), gnu::always_inline]] inline bool
avx2RasterComposite8(const std::uint32_t* dst, __m256i mask, __m256i low, __m256i high, bool mayBeOpaque,
                     __m256i& out)
{
    const __m256i s = _mm256_packus_epi16(low, high);
    if (_mm256_testz_si256(s, s))
        return false;
    if (Mode == NativeSpineBlendMode::normal && mayBeOpaque &&
        _mm256_testc_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)))) {
        out = s;
        return true;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i d = Masked ? _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), mask)
                             : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    const __m256i outLow = avx2RasterBlend<Mode>(low, _mm256_unpacklo_epi8(d, zero));
    const __m256i outHigh = avx2RasterBlend<Mode>(high, _mm256_unpackhi_epi8(d, zero));
    out = _mm256_packus_epi16(outLow, outHigh);
    return true;
}

template <RasterColorMode Color>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2RasterModulate(__m256i s, __m256i c)
{
    if constexpr (Color == RasterColorMode::white)
        return s;
    else
        return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_or_si256(s, _mm256_slli_epi16(s, 8)), c), 8);
}

struct Avx2RasterSteps
{
    __m256i u, v, cLow, cHigh;
};

// Eight pixels: a register holds pixels four apart (0 and 4, 1 and 5, ...), one per 128-bit
// lane, so packing the samples in lane order leaves them in memory order. Whether they change the
// pixels at dst, and if so their new values in `out`.
template <RasterColorMode Color, NativeSpineBlendMode Mode, bool Masked>
[[gnu::target("avx2"), gnu::always_inline]] inline bool
avx2RasterBilinear8(const std::uint32_t* bits, const std::uint32_t* below, __m256i strideAndOne,
                    const Avx2RasterSteps& at, const std::uint32_t* dst, __m256i mask, bool mayBeOpaque,
                    __m256i& out)
{
    const __m256i highHalf = _mm256_set1_epi32(static_cast<int>(0xFFFF0000u));
    const __m256i index = _mm256_madd_epi16(
        _mm256_or_si256(_mm256_srli_epi32(at.u, 16), _mm256_and_si256(at.v, highHalf)), strideAndOne);
    // Through memory: eight loads of the indices take fewer instructions than taking them out of
    // the register.
    alignas(32) std::uint32_t texel[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(texel), index);
    const __m256i s04 = avx2RasterTexelSquares(bits, below, texel[0], texel[4]);
    const __m256i s15 = avx2RasterTexelSquares(bits, below, texel[1], texel[5]);
    const __m256i s26 = avx2RasterTexelSquares(bits, below, texel[2], texel[6]);
    const __m256i s37 = avx2RasterTexelSquares(bits, below, texel[3], texel[7]);
    // Texel squares that are all transparent sample to nothing and leave the picture as it is,
    // whatever the weights and colour (the padding around a part on its page).
    const __m256i any = _mm256_or_si256(_mm256_or_si256(s04, s15), _mm256_or_si256(s26, s37));
    if (_mm256_testz_si256(any, any))
        return false;
    const __m256i wx = avx2RasterWeightPairs(at.u);
    const __m256i wy = avx2RasterRowWeightBytes(at.v);
    const __m256i p04 =
        avx2RasterBilinear(s04, _mm256_shuffle_epi32(wy, 0x00), _mm256_shuffle_epi32(wx, 0x00));
    const __m256i p15 =
        avx2RasterBilinear(s15, _mm256_shuffle_epi32(wy, 0x55), _mm256_shuffle_epi32(wx, 0x55));
    const __m256i p26 =
        avx2RasterBilinear(s26, _mm256_shuffle_epi32(wy, 0xAA), _mm256_shuffle_epi32(wx, 0xAA));
    const __m256i p37 =
        avx2RasterBilinear(s37, _mm256_shuffle_epi32(wy, 0xFF), _mm256_shuffle_epi32(wx, 0xFF));
    return avx2RasterComposite8<Mode, Masked>(
        dst, mask, avx2RasterModulate<Color>(_mm256_packs_epi32(p04, p15), at.cLow),
        avx2RasterModulate<Color>(_mm256_packs_epi32(p26, p37), at.cHigh), mayBeOpaque, out);
}

// The lanes of pixels `first` to `first + 7` of a span, each pixel past `last` standing in
// for `last` (the short group at a span's end reads no texel the span does not). Colours wrap in
// 16 bits as the four-wide lanes' do; every pixel's true value fits them.
[[gnu::target("avx2"), gnu::always_inline]] inline Avx2RasterSteps avx2RasterStepsAt(const RasterSpan& span,
                                                                                     int first, int last)
{
    const __m256i pixels = _mm256_min_epi32(
        _mm256_add_epi32(_mm256_set1_epi32(first), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
        _mm256_set1_epi32(last));
    const __m256i u =
        _mm256_add_epi32(_mm256_set1_epi32(span.u), _mm256_mullo_epi32(pixels, _mm256_set1_epi32(span.du)));
    const __m256i v =
        _mm256_add_epi32(_mm256_set1_epi32(span.v), _mm256_mullo_epi32(pixels, _mm256_set1_epi32(span.dv)));
    // Each pixel's index, its low 16 bits, in the four channel lanes it colours: pixels 0, 1 | 4, 5
    // and 2, 3 | 6, 7.
    const __m256i low =
        _mm256_shuffle_epi8(pixels, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5, //
                                                     0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5));
    const __m256i high = _mm256_shuffle_epi8(
        pixels, _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13, //
                                 8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12, 13));
    auto lane = [&](int k) { return static_cast<short>(span.c[k % 4]); };
    auto step = [&](int k) { return static_cast<short>(span.dc[k % 4]); };
    const __m256i c =
        _mm256_setr_epi16(lane(0), lane(1), lane(2), lane(3), lane(0), lane(1), lane(2), lane(3), lane(0),
                          lane(1), lane(2), lane(3), lane(0), lane(1), lane(2), lane(3));
    const __m256i dc =
        _mm256_setr_epi16(step(0), step(1), step(2), step(3), step(0), step(1), step(2), step(3), step(0),
                          step(1), step(2), step(3), step(0), step(1), step(2), step(3));
    return {u, v, _mm256_add_epi16(c, _mm256_mullo_epi16(low, dc)),
            _mm256_add_epi16(c, _mm256_mullo_epi16(high, dc))};
}

// The same lanes `pixels` further on, stepped as the loop steps them.
[[gnu::target("avx2"), gnu::always_inline]] inline Avx2RasterSteps
avx2RasterStepsOn(const Avx2RasterSteps& at, const RasterSpan& span, int pixels)
{
    const __m128i colorStep = rasterColorStep(span.dc, pixels);
    const __m256i dc = avx2RasterPair(colorStep, colorStep);
    return {_mm256_add_epi32(at.u, _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(span.du) *
                                                                      static_cast<std::uint32_t>(pixels)))),
            _mm256_add_epi32(at.v, _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(span.dv) *
                                                                      static_cast<std::uint32_t>(pixels)))),
            _mm256_add_epi16(at.cLow, dc), _mm256_add_epi16(at.cHigh, dc)};
}

// `below`: the page one row down from `bits`; `strideAndOne`: the page's stride and 1 in each
// lane's two 16-bit halves.
template <RasterColorMode Color, NativeSpineBlendMode Mode>
[[gnu::target("avx2"), gnu::always_inline]] inline void
avx2RasterBilinearFill(const std::uint32_t* bits, const std::uint32_t* below, __m256i strideAndOne,
                       const RasterSpan& span)
{
    const int count = span.count;
    if (count <= 0)
        return;
    const bool mayBeOpaque = Color == RasterColorMode::white || (span.c[3] == 65535 && span.dc[3] == 0);
    std::uint32_t* const dst = span.dst;
    const __m256i all = _mm256_set1_epi32(-1);
    __m256i out;
    if (count < 8) {
        // One group: the pixels past the end are neither read nor written, their samples the last
        // pixel's.
        const __m256i mask =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        if (avx2RasterBilinear8<Color, Mode, true>(bits, below, strideAndOne,
                                                   avx2RasterStepsAt(span, 0, count - 1), dst, mask,
                                                   mayBeOpaque, out))
            _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), mask, out);
        return;
    }
    // The last eight pixels first, from the picture as it is: each pixel is composited on its own,
    // so where they overlap the last whole group both give the same values, and they are stored
    // once the whole groups are done.
    const int whole = count & ~7;
    Avx2RasterSteps at = avx2RasterStepsAt(span, 0, count - 1);
    __m256i last;
    const bool lastChanges =
        whole != count && avx2RasterBilinear8<Color, Mode, false>(bits, below, strideAndOne,
                                                                  avx2RasterStepsOn(at, span, count - 8),
                                                                  dst + count - 8, all, mayBeOpaque, last);
    // Unsigned: a short steep span's eight steps may pass the 32-bit range, and wrap as the lanes do.
    const __m256i du = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(span.du) * 8u));
    const __m256i dv = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(span.dv) * 8u));
    const __m128i colorStep = rasterColorStep(span.dc, 8);
    const __m256i dc = avx2RasterPair(colorStep, colorStep);
    for (std::uint32_t *group = dst, *const end = dst + whole; group != end; group += 8) {
        if (avx2RasterBilinear8<Color, Mode, false>(bits, below, strideAndOne, at, group, all, mayBeOpaque,
                                                    out))
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(group), out);
        at.u = _mm256_add_epi32(at.u, du);
        at.v = _mm256_add_epi32(at.v, dv);
        if constexpr (Color == RasterColorMode::interpolated) {
            at.cLow = _mm256_add_epi16(at.cLow, dc);
            at.cHigh = _mm256_add_epi16(at.cHigh, dc);
        }
    }
    if (lastChanges)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + count - 8), last);
}

// The callers run SSE code compiled without AVX: the upper halves of the vector registers are
// cleared on the way out (the compiler leaves that out in some builds), or every later SSE
// instruction there waits on them.
template <RasterColorMode Color, NativeSpineBlendMode Mode>
[[gnu::target("avx2")]] void avx2RasterBilinearSpans(const RasterPage& page, const RasterSpan* spans,
                                                     int count)
{
    const std::uint32_t* const bits = page.bits;
    const std::uint32_t* const below = page.bits + page.stride;
    const __m256i strideAndOne = _mm256_set1_epi32((page.stride << 16) | 1);
    for (int i = 0; i < count; ++i)
        avx2RasterBilinearFill<Color, Mode>(bits, below, strideAndOne, spans[i]);
    _mm256_zeroupper();
}

template <RasterColorMode Color> RasterSpanFunction avx2RasterBilinearForMode(NativeSpineBlendMode mode)
{
    switch (mode) {
    case NativeSpineBlendMode::normal:
        return &avx2RasterBilinearSpans<Color, NativeSpineBlendMode::normal>;
    case NativeSpineBlendMode::additive:
        return &avx2RasterBilinearSpans<Color, NativeSpineBlendMode::additive>;
    case NativeSpineBlendMode::multiply:
        return &avx2RasterBilinearSpans<Color, NativeSpineBlendMode::multiply>;
    case NativeSpineBlendMode::screen:
        return &avx2RasterBilinearSpans<Color, NativeSpineBlendMode::screen>;
    }
    return nullptr;
}

} // namespace

RasterSpanFunction rasterAvx2BilinearSpan(RasterColorMode color, NativeSpineBlendMode mode)
{
    switch (color) {
    case RasterColorMode::white:
        return avx2RasterBilinearForMode<RasterColorMode::white>(mode);
    case RasterColorMode::constant:
        return avx2RasterBilinearForMode<RasterColorMode::constant>(mode);
    case RasterColorMode::interpolated:
        return avx2RasterBilinearForMode<RasterColorMode::interpolated>(mode);
    }
    return nullptr;
}

} // namespace plumora::raster
