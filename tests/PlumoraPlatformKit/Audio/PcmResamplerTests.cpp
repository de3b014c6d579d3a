#include "PlumoraPlatformKit/Audio/PcmResampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace plumora;

namespace {

std::vector<std::int16_t> tone(int frames, int rate, double hertz)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] = std::int16_t(16000 * std::sin(2 * 3.14159265358979 * hertz * i / rate));
    return samples;
}

// Upward crossings of zero: a tone's frequency, whatever the rate it is sampled at.
int risingZeroCrossings(const std::vector<std::int16_t>& samples)
{
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0 && samples[i] >= 0) ? 1 : 0;
    return crossings;
}

TEST(PcmResampler, KeepsDurationAndPitchAcrossBlocks)
{
    struct Case
    {
        int from;
        int to;
    };
    for (const Case c : {Case{16000, 48000}, Case{22050, 48000}, Case{48000, 16000}, Case{24000, 48000}}) {
        PcmResampler resampler(c.from, c.to);
        ASSERT_TRUE(resampler.isValid());
        const std::vector<std::int16_t> second = tone(c.from, c.from, 300);
        std::vector<std::int16_t> out;
        // Ten blocks of a tenth of a second each, as audio arrives.
        for (int block = 0; block < 10; ++block) {
            const auto part = resampler.process(second.data() + block * c.from / 10, c.from / 10);
            out.insert(out.end(), part.begin(), part.end());
        }
        // A second, less the few samples the filter still holds.
        EXPECT_LE(out.size(), std::size_t(c.to)) << c.from << "->" << c.to;
        EXPECT_GT(out.size(), std::size_t(c.to) * 98 / 100) << c.from << "->" << c.to;
        EXPECT_NEAR(risingZeroCrossings(out), 300, 2) << c.from << "->" << c.to;
        const double peak = std::abs(double(*std::max_element(out.begin(), out.end())));
        EXPECT_NEAR(peak, 16000, 800) << c.from << "->" << c.to;
    }
}

TEST(PcmResampler, AnImpossibleRateMakesNothing)
{
    PcmResampler resampler(0, 48000);
    EXPECT_FALSE(resampler.isValid());
    const std::int16_t samples[] = {1, 2, 3};
    EXPECT_TRUE(resampler.process(samples, 3).empty());
}

} // namespace
