#include "PlumoraPlatformKit/Audio/SampleFormatConversion.h"

#include <gmock/gmock.h>

#include <vector>

using namespace plumora;

namespace {

// Full scale is 32768 steps, so these are exact in and out.
constexpr float step = 1.0f / 32768;

struct ConversionCase
{
    const char* name;
    std::vector<float> samples;
    int channels;
    int rate;
    int toChannels;
    int toRate;
    std::vector<std::int16_t> expected;
};

class SampleConversion : public ::testing::TestWithParam<ConversionCase>
{
};

TEST_P(SampleConversion, GivesTheExpectedSamples)
{
    const ConversionCase& c = GetParam();
    EXPECT_THAT(convertSamples(c.samples, c.channels, c.rate, c.toChannels, c.toRate),
                ::testing::ElementsAreArray(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleConversion,
    ::testing::Values(
        ConversionCase{"sameFormatIsExact",
                       {100 * step, -100 * step, 1.0f - step, -1.0f},
                       2,
                       48000,
                       2,
                       48000,
                       {100, -100, 32767, -32768}},
        ConversionCase{"beyondFullScaleIsClipped", {1.5f, -3.0f}, 1, 8, 1, 8, {32767, -32768}},
        ConversionCase{"monoGoesToBothChannels", {10 * step, -20 * step}, 1, 8, 2, 8, {10, 10, -20, -20}},
        ConversionCase{"stereoDownIsTheMean", {10 * step, 30 * step, -8 * step, 0}, 2, 8, 1, 8, {20, -4}},
        ConversionCase{"moreChannelsKeepTheFrontPair",
                       {1 * step, 2 * step, 3 * step, 4 * step, 5 * step, 6 * step},
                       3,
                       8,
                       2,
                       8,
                       {1, 2, 4, 5}},
        ConversionCase{"fewerChannelsLeaveTheRestSilent", {1 * step, 2 * step}, 2, 8, 4, 8, {1, 2, 0, 0}},
        // Doubling the rate: every second frame is halfway; the last input frame is held, so
        // the sound lasts as long as before.
        ConversionCase{
            "upsamplingInterpolates", {0, 100 * step, -100 * step}, 1, 4, 1, 8, {0, 50, 100, 0, -100, -100}},
        ConversionCase{
            "downsamplingPicksThePositions", {0, 10 * step, 20 * step, 30 * step}, 1, 8, 1, 4, {0, 20}},
        // 3 Hz to 2 Hz: the second output frame falls halfway between the second and third.
        ConversionCase{"fractionalPositions", {0, 30 * step, 60 * step}, 1, 3, 1, 2, {0, 45}},
        ConversionCase{"aSingleFrameStaysOneFrame", {7 * step}, 1, 48000, 1, 8000, {7}},
        ConversionCase{"nothingGivesNothing", {}, 1, 8, 2, 16, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Resampling keeps the duration of long sounds too: no frames lost or gained by rounding drift.
TEST(SampleConversion, KeepsTheDurationOfALongSound)
{
    const std::vector<float> second(22050, 0.25f);
    const auto converted = convertSamples(second, 1, 22050, 2, 48000);
    EXPECT_EQ(converted.size(), 2u * 48000);
    EXPECT_THAT(converted, ::testing::Each(8192));
}

} // namespace
