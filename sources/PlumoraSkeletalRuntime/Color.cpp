#include "PlumoraSkeletalRuntime/Color.h"

#include "PlumoraSkeletalRuntime/MathUtil.h"

namespace plumora::skeletal {

Color& Color::clamp()
{
    r = clamp01(r);
    g = clamp01(g);
    b = clamp01(b);
    a = clamp01(a);
    return *this;
}

std::uint32_t Color::toArgb() const
{
    // Truncated, not rounded: 0.654 is 0xa6, the bytes the format's own tools write. A channel
    // that is not a number (a broken key) packs as 0, not as whatever the cast makes of it.
    const auto byte = [](float channel) {
        return channel > 0.0f ? static_cast<std::uint32_t>(clamp01(channel) * 255.0f) : 0u;
    };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

} // namespace plumora::skeletal
