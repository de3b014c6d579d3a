#include "backdropgen/BackdropArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace plumora::backdropgen {

namespace {

struct Rgb
{
    double red;
    double green;
    double blue;
};

// One glow drifting on a closed path. Its whole-number turns per loop bring it back to where it
// started at the loop's end, which is what makes the loop seamless.
struct Glow
{
    Rgb colour;
    double strength;
    // Centre and radius of the path, in fractions of the width and height.
    double centreX;
    double centreY;
    double swingX;
    double swingY;
    int turnsX;
    int turnsY;
    double phase;
    // Spread, in fractions of the height.
    double spread;
};

constexpr Rgb kWashLeft{0.05, 0.16, 0.42};
constexpr Rgb kWashRight{0.20, 0.13, 0.44};

// Brand blue, the token violet, a sky blue and a faint warm streak.
constexpr std::array<Glow, 4> kGlows{{
    {{0.04, 0.52, 1.00}, 0.62, 0.30, 0.45, 0.22, 0.30, 1, 2, 0.0, 0.55},
    {{0.75, 0.39, 0.93}, 0.50, 0.70, 0.55, 0.20, 0.35, 1, 1, 2.1, 0.60},
    {{0.35, 0.75, 1.00}, 0.42, 0.55, 0.30, 0.30, 0.25, 2, 1, 4.2, 0.45},
    {{1.00, 0.58, 0.40}, 0.22, 0.15, 0.70, 0.12, 0.20, 1, 1, 1.0, 0.50},
}};

int channel(double value)
{
    return std::clamp(int(std::lround(value * 255.0)), 0, 255);
}

} // namespace

QImage renderBackdropFrame(const BackdropLook& look, int index)
{
    const int count = std::max(1, look.frameCount);
    const int wrapped = ((index % count) + count) % count;
    const double loop = 2.0 * std::numbers::pi * double(wrapped) / double(count);

    struct Placed
    {
        const Glow* glow;
        double x;
        double y;
        double inverseSpread;
    };
    std::array<Placed, kGlows.size()> placed{};
    for (std::size_t i = 0; i < kGlows.size(); ++i) {
        const Glow& glow = kGlows[i];
        const double spread = glow.spread * look.height;
        placed[i] = {&glow,
                     (glow.centreX + glow.swingX * std::sin(glow.turnsX * loop + glow.phase)) * look.width,
                     (glow.centreY + glow.swingY * std::cos(glow.turnsY * loop + glow.phase)) * look.height,
                     1.0 / (2.0 * spread * spread)};
    }

    QImage image(look.width, look.height, QImage::Format_RGB32);
    for (int y = 0; y < look.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < look.width; ++x) {
            const double across = look.width > 1 ? double(x) / (look.width - 1) : 0.0;
            Rgb colour{kWashLeft.red + (kWashRight.red - kWashLeft.red) * across,
                       kWashLeft.green + (kWashRight.green - kWashLeft.green) * across,
                       kWashLeft.blue + (kWashRight.blue - kWashLeft.blue) * across};
            for (const Placed& p : placed) {
                const double dx = x + 0.5 - p.x;
                const double dy = y + 0.5 - p.y;
                const double weight = p.glow->strength * std::exp(-(dx * dx + dy * dy) * p.inverseSpread);
                // Blend towards the glow's colour rather than adding, so overlaps never burn out.
                colour.red += (p.glow->colour.red - colour.red) * weight;
                colour.green += (p.glow->colour.green - colour.green) * weight;
                colour.blue += (p.glow->colour.blue - colour.blue) * weight;
            }
            line[x] = qRgb(channel(colour.red), channel(colour.green), channel(colour.blue));
        }
    }
    return image;
}

} // namespace plumora::backdropgen
