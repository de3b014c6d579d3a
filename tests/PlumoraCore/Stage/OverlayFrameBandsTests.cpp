#include "PlumoraCore/Stage/OverlayFrameBands.h"

#include <gtest/gtest.h>

#include <string>

QT_BEGIN_NAMESPACE
// Found by argument-dependent lookup, so it lives in Qt's namespace.
inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}
QT_END_NAMESPACE

namespace plumora {
namespace {

// A notch `width` x `height` centred at the top of `frame`.
QRectF notchAtTop(const QRectF& frame, double width, double height)
{
    return {frame.center().x() - width / 2, frame.top(), width, height};
}

enum class Band { nook, compact };

struct BandCase
{
    const char* name;
    Band band;
    QRectF screen;
    QRectF notch;
    QRectF expected;
};

class OverlayNotchBands : public ::testing::TestWithParam<BandCase>
{
};

TEST_P(OverlayNotchBands, HangFromTheTopCentredOnTheNotch)
{
    const auto& row = GetParam();
    const QRectF band = row.band == Band::nook ? OverlayFrameBands::nookBand(row.screen, row.notch)
                                               : OverlayFrameBands::compactBand(row.screen, row.notch);
    EXPECT_EQ(band, row.expected);
}

const QRectF kLaptop(0, 0, 1512, 982);
const QRectF kSmall(0, 0, 800, 500);
// A second screen right of the first and raised above it: the band starts at its own top.
const QRectF kRaisedSecond(1512, -200, 1920, 1080);

INSTANTIATE_TEST_SUITE_P(Cases, OverlayNotchBands,
                         ::testing::Values(
                             // W = min(1464, max(920, 1224)), H = min(934, max(520, 304)).
                             BandCase{"nookOnALaptopScalesWithTheNotchWidth",
                                      Band::nook,
                                      kLaptop,
                                      notchAtTop(kLaptop, 240, 38),
                                      {756 - 612, 0, 1224, 520}},
                             BandCase{"nookOnASmallScreenKeeps48PointsFree",
                                      Band::nook,
                                      kSmall,
                                      notchAtTop(kSmall, 224, 24),
                                      {400 - 376, 0, 752, 452}},
                             BandCase{"tallNotchMakesATallerNook",
                                      Band::nook,
                                      kLaptop,
                                      notchAtTop(kLaptop, 160, 80),
                                      {756 - 460, 0, 920, 640}},
                             BandCase{"nookOnAnOffsetScreen",
                                      Band::nook,
                                      kRaisedSecond,
                                      notchAtTop(kRaisedSecond, 160, 32),
                                      {1512 + 960 - 460, -200, 920, 520}},
                             BandCase{"compactWithALaptopNotch",
                                      Band::compact,
                                      kLaptop,
                                      notchAtTop(kLaptop, 240, 38),
                                      {756 - 230, 0, 460, 148}},
                             BandCase{"compactWithTheNarrowestNotch",
                                      Band::compact,
                                      kLaptop,
                                      notchAtTop(kLaptop, 220, 24),
                                      {756 - 220, 0, 440, 148}},
                             BandCase{"compactNeverWiderThan484",
                                      Band::compact,
                                      kLaptop,
                                      notchAtTop(kLaptop, 300, 24),
                                      {756 - 242, 0, 484, 148}},
                             BandCase{"compactNeverNarrowerThan336",
                                      Band::compact,
                                      kLaptop,
                                      notchAtTop(kLaptop, 40, 24),
                                      {756 - 168, 0, 336, 148}},
                             BandCase{"compactOnAnOffsetScreen",
                                      Band::compact,
                                      kRaisedSecond,
                                      notchAtTop(kRaisedSecond, 224, 32),
                                      {1512 + 960 - 222, -200, 444, 148}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
