// When a rasterised figure may be drawn without smoothing: only where it lands pixel for pixel,
// so nearest sampling cannot change a single pixel of the picture. Which part of a frame the
// processor draws: every pixel a triangle can cover, and little more.

#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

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

NativeSpineRenderPass passOver(std::vector<std::array<float, 2>> points)
{
    NativeSpineRenderPass pass;
    for (const auto& point : points) {
        NativeSpineRenderVertex vertex;
        vertex.position = point;
        pass.vertices.push_back(vertex);
    }
    return pass;
}

struct DrawnPixelsCase
{
    const char* name;
    std::vector<NativeSpineRenderPass> passes;
    QRect drawn;
};

class RasterDrawnPixels : public ::testing::TestWithParam<DrawnPixelsCase>
{
};

TEST_P(RasterDrawnPixels, CoversEveryTriangleWithinTheFrame)
{
    EXPECT_EQ(nativeSpineRasterDrawnPixels(GetParam().passes, QSize(200, 100)), GetParam().drawn);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterDrawnPixels,
    ::testing::Values(
        DrawnPixelsCase{"OutToWholePixelsAndAMargin",
                        {passOver({{10.5f, 20.2f}, {30.f, 20.2f}, {20.f, 40.7f}})},
                        QRect(9, 19, 22, 23)},
        DrawnPixelsCase{
            "EveryPassCounts",
            {passOver({{10, 10}, {20, 10}, {15, 20}}), passOver({{150, 60}, {160, 60}, {155, 70}})},
            QRect(9, 9, 152, 62)},
        DrawnPixelsCase{
            "KeptInsideTheFrame", {passOver({{-40, -5}, {250, -5}, {100, 130}})}, QRect(0, 0, 200, 100)},
        DrawnPixelsCase{"LeftoverVerticesFormNoTriangle",
                        {passOver({{10, 10}, {20, 10}, {15, 20}, {190, 90}, {195, 95}})},
                        QRect(9, 9, 12, 12)},
        DrawnPixelsCase{
            "NonFiniteVerticesAreLeftOut", {passOver({{10, 10}, {20, 10}, {kNaN, 90}})}, QRect(9, 9, 12, 2)},
        DrawnPixelsCase{"WhollyOutsideDrawsNothing", {passOver({{300, 10}, {320, 10}, {310, 30}})}, QRect()},
        DrawnPixelsCase{"NoTrianglesDrawNothing", {}, QRect()}),
    [](const ::testing::TestParamInfo<DrawnPixelsCase>& info) { return info.param.name; });

TEST(RasterDrawnPixelsOfAnEmptyFrame, AreNone)
{
    const std::vector<NativeSpineRenderPass> passes{passOver({{0, 0}, {10, 0}, {5, 5}})};
    EXPECT_TRUE(nativeSpineRasterDrawnPixels(passes, QSize(0, 0)).isEmpty());
}

} // namespace
