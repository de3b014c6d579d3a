#include "PlumoraApp/Rendering/Raster/NativeSpinePixelMatches.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>

// The AVX2 functions carry the target attribute themselves (no lambdas, no library templates
// inside), so nothing compiled for AVX2 is shared with the rest of the program, which runs on any
// x86-64.

namespace plumora {

namespace {

template <bool WithReference>
std::uint64_t portableMatches(const quint32* row, const quint32* reference, int from, int to)
{
    std::uint64_t bits = 0;
    for (int i = from; i < to; ++i) {
        quint32 held = 0;
        if constexpr (WithReference)
            held = reference[i];
        bits |= std::uint64_t{row[i] == held} << (i - from);
    }
    return bits;
}

template <bool WithReference> __m128i sse2Equal4(const quint32* row, const quint32* reference, int at)
{
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at));
    if constexpr (WithReference)
        return _mm_cmpeq_epi32(pixels, _mm_loadu_si128(reinterpret_cast<const __m128i*>(reference + at)));
    else
        return _mm_cmpeq_epi32(pixels, _mm_setzero_si128());
}

// Sixteen pixels' bits: the lanes' all-ones or zero narrowed to a byte each, in order.
template <bool WithReference> unsigned sse2Matches16(const quint32* row, const quint32* reference, int at)
{
    const __m128i low = _mm_packs_epi32(sse2Equal4<WithReference>(row, reference, at),
                                        sse2Equal4<WithReference>(row, reference, at + 4));
    const __m128i high = _mm_packs_epi32(sse2Equal4<WithReference>(row, reference, at + 8),
                                         sse2Equal4<WithReference>(row, reference, at + 12));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// The bits of pixels [from, to), at most 64, from bit 0 on.
template <bool WithReference>
std::uint64_t sse2Matches(const quint32* row, const quint32* reference, int from, int to)
{
    std::uint64_t bits = 0;
    int at = from;
    for (; at + 16 <= to; at += 16)
        bits |= std::uint64_t{sse2Matches16<WithReference>(row, reference, at)} << (at - from);
    for (; at + 4 <= to; at += 4)
        bits |= std::uint64_t(static_cast<unsigned>(
                    _mm_movemask_ps(_mm_castsi128_ps(sse2Equal4<WithReference>(row, reference, at)))))
                << (at - from);
    if (at < to)
        bits |= portableMatches<WithReference>(row, reference, at, to) << (at - from);
    return bits;
}

template <bool WithReference>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i avx2Equal8(const quint32* row,
                                                                      const quint32* reference, int at)
{
    const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + at));
    if constexpr (WithReference)
        return _mm256_cmpeq_epi32(pixels,
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reference + at)));
    else
        return _mm256_cmpeq_epi32(pixels, _mm256_setzero_si256());
}

// Thirty-two pixels' bits. Packing narrows within each 128-bit half, which leaves every eight
// pixels' bytes as two groups of four, one in each half; the permutation puts them in order.
template <bool WithReference>
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t
avx2Matches32(const quint32* row, const quint32* reference, int at)
{
    const __m256i low = _mm256_packs_epi32(avx2Equal8<WithReference>(row, reference, at),
                                           avx2Equal8<WithReference>(row, reference, at + 8));
    const __m256i high = _mm256_packs_epi32(avx2Equal8<WithReference>(row, reference, at + 16),
                                            avx2Equal8<WithReference>(row, reference, at + 24));
    const __m256i bytes =
        _mm256_permutevar8x32_epi32(_mm256_packs_epi16(low, high), _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

[[gnu::target("avx2"), gnu::always_inline]] inline unsigned avx2LaneBits(__m256i lanes)
{
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes)));
}

// The bits of the fewer than eight pixels from `at` to `count`: lanes past them are not read.
template <bool WithReference>
[[gnu::target("avx2"), gnu::always_inline]] inline unsigned
avx2MatchesBelow8(const quint32* row, const quint32* reference, int at, int count)
{
    const __m256i inside =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count - at), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i pixels = _mm256_maskload_epi32(reinterpret_cast<const int*>(row + at), inside);
    __m256i held = _mm256_setzero_si256();
    if constexpr (WithReference)
        held = _mm256_maskload_epi32(reinterpret_cast<const int*>(reference + at), inside);
    return avx2LaneBits(_mm256_cmpeq_epi32(pixels, held)) & avx2LaneBits(inside);
}

// The caller's SSE code is compiled without AVX: the upper halves are cleared on the way out, or
// every later SSE instruction waits on them.
template <bool WithReference>
[[gnu::target("avx2")]] void avx2Matches(const quint32* row, const quint32* reference, int count,
                                         std::uint64_t* bits)
{
    for (int from = 0; from < count; from += 64) {
        const int to = std::min(from + 64, count);
        std::uint64_t word = 0;
        int at = from;
        for (; at + 32 <= to; at += 32)
            word |= std::uint64_t{avx2Matches32<WithReference>(row, reference, at)} << (at - from);
        for (; at + 8 <= to; at += 8)
            word |= std::uint64_t{avx2LaneBits(avx2Equal8<WithReference>(row, reference, at))} << (at - from);
        if (at < to)
            word |= std::uint64_t{avx2MatchesBelow8<WithReference>(row, reference, at, to)} << (at - from);
        bits[from / 64] = word;
    }
    _mm256_zeroupper();
}

template <bool WithReference>
void matchPixels(const quint32* row, const quint32* reference, int count, std::uint64_t* bits,
                 NativeSpineRasterKernels kernels)
{
    if (kernels == NativeSpineRasterKernels::widest && NativeSpineRasterizer::widestKernelsUseAvx2()) {
        avx2Matches<WithReference>(row, reference, count, bits);
        return;
    }
    for (int from = 0; from < count; from += 64) {
        const int to = std::min(from + 64, count);
        bits[from / 64] = kernels == NativeSpineRasterKernels::portable
                              ? portableMatches<WithReference>(row, reference, from, to)
                              : sse2Matches<WithReference>(row, reference, from, to);
    }
}

// The ends of the differing pixels from `first` and `last` on inwards, one pixel at a time; `first`
// is where the scan from the left stands, `last` one past where the scan from the right does.
NativeSpineDifferingPixels portableDifferingFrom(const quint32* row, const quint32* reference, int count,
                                                 int first, int end)
{
    while (first < end && row[first] == reference[first])
        ++first;
    if (first == end)
        return {count, -1};
    int last = end - 1;
    while (row[last] == reference[last])
        --last;
    return {first, last};
}

// Groups of pixels whose bits say which of them differ, `Lanes` at a time, from both ends, until
// fewer than a group are left between what was found; those go one at a time.
NativeSpineDifferingPixels sse2DifferingPixels(const quint32* row, const quint32* reference, int count)
{
    const auto differing = [&](int at) {
        const __m128i same = sse2Equal4<true>(row, reference, at);
        return ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(same))) & 0xFu;
    };
    int first = 0;
    unsigned bits = 0;
    for (; first + 4 <= count; first += 4)
        if ((bits = differing(first)) != 0)
            break;
    if (bits == 0)
        return portableDifferingFrom(row, reference, count, first, count);
    first += std::countr_zero(bits);
    int end = count;
    for (; end - 4 > first; end -= 4)
        if ((bits = differing(end - 4)) != 0)
            return {first, end - 4 + 31 - std::countl_zero(bits)};
    return portableDifferingFrom(row, reference, count, first, end);
}

[[gnu::target("avx2"), gnu::always_inline]] inline unsigned avx2Differing8(const quint32* row,
                                                                           const quint32* reference, int at)
{
    return ~avx2LaneBits(avx2Equal8<true>(row, reference, at)) & 0xFFu;
}

[[gnu::target("avx2")]] NativeSpineDifferingPixels avx2DifferingPixels(const quint32* row,
                                                                       const quint32* reference, int count)
{
    int first = 0;
    unsigned bits = 0;
    for (; first + 8 <= count; first += 8)
        if ((bits = avx2Differing8(row, reference, first)) != 0)
            break;
    int end = count;
    if (bits != 0) {
        first += std::countr_zero(bits);
        for (; end - 8 > first; end -= 8) {
            if ((bits = avx2Differing8(row, reference, end - 8)) != 0) {
                _mm256_zeroupper();
                return {first, end - 8 + 31 - std::countl_zero(bits)};
            }
        }
    }
    _mm256_zeroupper();
    return portableDifferingFrom(row, reference, count, first, end);
}

} // namespace

NativeSpineDifferingPixels nativeSpineDifferingPixels(const quint32* row, const quint32* reference, int count,
                                                      NativeSpineRasterKernels kernels)
{
    switch (kernels) {
    case NativeSpineRasterKernels::widest:
        if (NativeSpineRasterizer::widestKernelsUseAvx2())
            return avx2DifferingPixels(row, reference, count);
        return sse2DifferingPixels(row, reference, count);
    case NativeSpineRasterKernels::sse2:
        return sse2DifferingPixels(row, reference, count);
    case NativeSpineRasterKernels::portable:
        break;
    }
    return portableDifferingFrom(row, reference, count, 0, count);
}

void nativeSpineMatchPixels(const quint32* row, const quint32* reference, int count, std::uint64_t* bits,
                            NativeSpineRasterKernels kernels)
{
    if (reference)
        matchPixels<true>(row, reference, count, bits, kernels);
    else
        matchPixels<false>(row, reference, count, bits, kernels);
}

} // namespace plumora
