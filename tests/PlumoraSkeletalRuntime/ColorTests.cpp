#include "PlumoraSkeletalRuntime/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace plumora::skeletal {

TEST(ColorBytes, ChannelsAreScaledBy255AndTruncatedAfterClamping)
{
    struct Case
    {
        float channel;
        std::uint32_t byte;
    };
    const Case cases[] = {
        {0.654f, 0xa6}, {1.0f, 0xff},
        {0.0f, 0x00},   {0.5f, 0x7f},
        {0.999f, 0xfe}, {0.002f, 0x00},
        {1.5f, 0xff},   {-0.2f, 0x00},
        {0.25f, 0x3f},  {std::numeric_limits<float>::quiet_NaN(), 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const std::uint32_t same = Color{c.channel, c.channel, c.channel, c.channel}.toArgb();
        EXPECT_EQ(same, c.byte * 0x01010101u);
    }
    EXPECT_EQ((Color{0.654f, 0.0f, 1.0f, 0.5f}.toArgb()), 0x7fa600ffu) << "alpha, red, green, blue";
}

// Colours read from hex come back as the bytes they were written with, so truncation never
// loses one to float error.
TEST(ColorBytes, EveryByteReadAsAChannelPacksBackToItself)
{
    for (std::uint32_t byte = 0; byte <= 0xff; ++byte) {
        const float channel = static_cast<float>(byte) / 255.0f;
        EXPECT_EQ((Color{0.0f, 0.0f, 0.0f, channel}.toArgb() >> 24), byte);
    }
}

} // namespace plumora::skeletal
