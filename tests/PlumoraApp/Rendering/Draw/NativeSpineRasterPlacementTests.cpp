// When a rasterised figure may be drawn without smoothing: only where it lands pixel for pixel,
// so nearest sampling cannot change a single pixel of the picture.

#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"

#include <gtest/gtest.h>

using namespace plumora;

namespace {

struct PlacementCase
{
    const char* name;
    QTransform itemToDevice;
    QSizeF itemDeviceSize;
    QSize imageSize;
    bool pixelForPixel;
};

class RasterPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(RasterPlacement, DecidesWhetherTheFrameLandsPixelForPixel)
{
    const PlacementCase& row = GetParam();
    EXPECT_EQ(nativeSpineRasterLandsPixelForPixel(row.itemToDevice, row.itemDeviceSize, row.imageSize),
              row.pixelForPixel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterPlacement,
    ::testing::Values(PlacementCase{"AtTheOrigin", QTransform(), QSizeF(220, 220), QSize(220, 220), true},
                      PlacementCase{"ShiftedByWholePixels", QTransform::fromTranslate(311, 578),
                                    QSizeF(220, 220), QSize(220, 220), true},
                      PlacementCase{"ShiftedByHalfAPixel", QTransform::fromTranslate(311.5, 578),
                                    QSizeF(220, 220), QSize(220, 220), false},
                      PlacementCase{"ScaledDuringAMove", QTransform::fromScale(0.8, 0.8), QSizeF(176, 176),
                                    QSize(220, 220), false},
                      PlacementCase{"OnADoubleDensityScreen", QTransform::fromScale(2, 2), QSizeF(440, 440),
                                    QSize(440, 440), false},
                      PlacementCase{"Rotated", QTransform().rotate(3), QSizeF(220, 220), QSize(220, 220),
                                    false},
                      PlacementCase{"StretchedByAFractionalItemSize", QTransform(), QSizeF(220.4, 220),
                                    QSize(220, 220), false},
                      PlacementCase{"NoPicture", QTransform(), QSizeF(0, 0), QSize(0, 0), false}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

} // namespace
