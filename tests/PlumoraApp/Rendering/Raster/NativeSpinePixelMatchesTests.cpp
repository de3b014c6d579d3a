#include "PlumoraApp/Rendering/Raster/NativeSpinePixelMatches.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

using namespace plumora;

namespace {

constexpr NativeSpineRasterKernels kEveryKernels[] = {
    NativeSpineRasterKernels::widest, NativeSpineRasterKernels::sse2, NativeSpineRasterKernels::portable};

// Pixels that match a reference, or 0, give the same bits with every choice of kernels, and the
// bits past the row's end are cleared, whatever the words held before.
TEST(PixelMatches, EveryKernelFindsTheSameMatchingPixels)
{
    QRandomGenerator random(3);
    for (int count = 1; count <= 200; ++count) {
        std::vector<quint32> row(static_cast<std::size_t>(count)), reference(row.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            reference[i] = random.generate();
            const int kind = random.bounded(4);
            row[i] = kind == 0 ? reference[i] : kind == 1 ? 0u : reference[i] ^ (1u << random.bounded(32));
        }
        const std::size_t words = (row.size() + 63) / 64;
        for (const bool againstReference : {true, false}) {
            std::vector<std::uint64_t> expected(words, 0);
            for (std::size_t i = 0; i < row.size(); ++i)
                if (row[i] == (againstReference ? reference[i] : 0u))
                    expected[i / 64] |= std::uint64_t{1} << (i % 64);
            for (const NativeSpineRasterKernels kernels : kEveryKernels) {
                std::vector<std::uint64_t> bits(words, ~std::uint64_t{0});
                nativeSpineMatchPixels(row.data(), againstReference ? reference.data() : nullptr, count,
                                       bits.data(), kernels);
                EXPECT_EQ(bits, expected) << count << " pixels, kernels " << static_cast<int>(kernels)
                                          << (againstReference ? ", against a reference" : ", against 0");
            }
        }
    }
}

// The ends of the differing pixels, wherever they lie: none, one pixel, both at the row's ends,
// inside the groups the fast kernels read, or just across them.
TEST(PixelMatches, EveryKernelFindsTheEndsOfTheDifferingPixels)
{
    QRandomGenerator random(9);
    for (int count = 1; count <= 70; ++count) {
        std::vector<std::pair<int, int>> ends{{count, -1}, {0, count - 1}};
        for (int first = 0; first < count; ++first) {
            ends.push_back({first, first});
            ends.push_back({first, first + static_cast<int>(random.bounded(count - first))});
            ends.push_back({first, count - 1});
        }
        for (const auto& [first, last] : ends) {
            std::vector<quint32> reference(static_cast<std::size_t>(count)), row(reference.size());
            for (std::size_t i = 0; i < row.size(); ++i) {
                reference[i] = random.generate();
                row[i] = reference[i];
            }
            // The ends differ; the pixels between them differ or not.
            for (int i = first; i <= last; ++i)
                if (i == first || i == last || random.bounded(2) == 0)
                    row[static_cast<std::size_t>(i)] ^= 1u << random.bounded(32);
            for (const NativeSpineRasterKernels kernels : kEveryKernels) {
                const NativeSpineDifferingPixels found =
                    nativeSpineDifferingPixels(row.data(), reference.data(), count, kernels);
                EXPECT_EQ(found.first, first) << count << " pixels, kernels " << static_cast<int>(kernels);
                EXPECT_EQ(found.last, last) << count << " pixels, kernels " << static_cast<int>(kernels);
            }
        }
    }
}

} // namespace
