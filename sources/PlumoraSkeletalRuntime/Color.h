#pragma once

#include <cstdint>

namespace plumora::skeletal {

// Straight (not premultiplied) colour, each channel 0..1.
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    void set(float red, float green, float blue, float alpha)
    {
        r = red;
        g = green;
        b = blue;
        a = alpha;
    }
    Color& clamp();
    // 0xAARRGGBB, the layout render commands carry; each channel clamped to 0..1, times 255,
    // truncated.
    std::uint32_t toArgb() const;

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace plumora::skeletal
