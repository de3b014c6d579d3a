#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include "RasterizerFixtures.h"

#include <QColor>
#include <QImage>

#include <array>
#include <random>

#include <gtest/gtest.h>

// What a covered pixel becomes: the blend modes, the page's sampling, vertex colours and
// premultiplied pages.

namespace plumora::rastertest {
namespace {

struct BlendCase
{
    const char* name;
    NativeSpineBlendMode mode;
    QRgb source;      // premultiplied
    QRgb destination; // premultiplied
    QRgb expected;
};

class RasterizerBlendModes : public ::testing::TestWithParam<BlendCase>
{
};

// The factors of the GPU pipeline, applied to all four channels (premultiplied).
TEST_P(RasterizerBlendModes, CompositeWithTheModesFactors)
{
    const BlendCase& row = GetParam();
    QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);
    target.fill(row.destination);
    const QImage page = solidPage(row.source);
    const std::vector<NativeSpineRenderVertex> quad = {at(-1, -1), at(5, -1), at(5, 5),
                                                       at(-1, -1), at(5, 5),  at(-1, 5)};
    NativeSpineRasterizer::drawTriangles(target, page, quad, row.mode,
                                         {NativeSpineTextureSampling::nearest, true});
    const QRgb got = target.pixel(1, 1);
    const std::array<int, 4> gotChannels{qRed(got), qGreen(got), qBlue(got), qAlpha(got)};
    const std::array<int, 4> expected{qRed(row.expected), qGreen(row.expected), qBlue(row.expected),
                                      qAlpha(row.expected)};
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(gotChannels[k], expected[k], 1)
            << std::hex << "got " << got << " expected " << row.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RasterizerBlendModes,
    ::testing::Values(BlendCase{"normalOpaqueReplaces", NativeSpineBlendMode::normal, qRgba(10, 20, 30, 255),
                                qRgba(200, 100, 50, 255), qRgba(10, 20, 30, 255)},
                      BlendCase{"normalHalfOver", NativeSpineBlendMode::normal, qRgba(64, 0, 0, 128),
                                qRgba(0, 0, 200, 200), qRgba(64, 0, 100, 228)},
                      BlendCase{"normalOntoTransparent", NativeSpineBlendMode::normal, qRgba(50, 60, 70, 80),
                                qRgba(0, 0, 0, 0), qRgba(50, 60, 70, 80)},
                      BlendCase{"additiveSaturates", NativeSpineBlendMode::additive, qRgba(200, 10, 0, 200),
                                qRgba(100, 10, 0, 100), qRgba(255, 20, 0, 255)},
                      // s·d + d·(1 − sa) on every channel: alpha stays the destination's.
                      BlendCase{"multiplyDarkens", NativeSpineBlendMode::multiply, qRgba(128, 255, 0, 255),
                                qRgba(200, 200, 200, 255), qRgba(100, 200, 0, 255)},
                      BlendCase{"multiplyTranslucent", NativeSpineBlendMode::multiply, qRgba(64, 64, 64, 128),
                                qRgba(200, 100, 0, 200), qRgba(150, 75, 0, 200)},
                      // s + d·(1 − s) on every channel.
                      BlendCase{"screenLightens", NativeSpineBlendMode::screen, qRgba(128, 0, 255, 255),
                                qRgba(128, 100, 0, 255), qRgba(192, 100, 255, 255)},
                      BlendCase{"transparentSourceKeepsDestination", NativeSpineBlendMode::multiply,
                                qRgba(0, 0, 0, 0), qRgba(90, 80, 70, 200), qRgba(90, 80, 70, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

// An independent reference: the texel under each drawn pixel's centre, found through the
// triangle's barycentric coordinates.
TEST(Rasterizer, NearestSamplingPicksTheTexelUnderEachPixelCentre)
{
    QImage page(64, 64, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            page.setPixel(x, y, qRgba(x * 4, y * 4, (x ^ y) & 0xFF, 255));
    }
    const int width = 97, height = 83;
    const double px[3] = {3.3, 95.1, 40.7}, py[3] = {2.2, 30.9, 81.4};
    const double tu[3] = {0.05, 0.93, 0.4}, tv[3] = {0.9, 0.6, 0.02};
    QImage target = transparentTarget(width, height);
    const std::vector<NativeSpineRenderVertex> triangle = {
        at(px[0], py[0], tu[0], tv[0]), at(px[1], py[1], tu[1], tv[1]), at(px[2], py[2], tu[2], tv[2])};
    NativeSpineRasterizer::drawTriangles(target, page, triangle, NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::nearest, true});
    const double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    int drawn = 0, mismatched = 0;
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const double cx = x + 0.5, cy = height - (row + 0.5);
            const double b1 = ((cx - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (cy - py[0])) / area;
            const double b2 = ((px[1] - px[0]) * (cy - py[0]) - (cx - px[0]) * (py[1] - py[0])) / area;
            const double b0 = 1 - b1 - b2;
            if (b0 < 1e-9 || b1 < 1e-9 || b2 < 1e-9) {
                if (b0 < -1e-6 || b1 < -1e-6 || b2 < -1e-6) {
                    EXPECT_EQ(qAlpha(target.pixel(x, row)), 0) << x << "," << row;
                }
                continue;
            }
            ++drawn;
            const double u = (b0 * tu[0] + b1 * tu[1] + b2 * tu[2]) * 64;
            const double v = (b0 * tv[0] + b1 * tv[1] + b2 * tv[2]) * 64;
            mismatched += target.pixel(x, row) != page.pixel(int(u), int(v));
        }
    }
    EXPECT_GT(drawn, 2500);
    // Only centres within a rounding error of a texel boundary may pick the neighbour.
    EXPECT_LT(mismatched, drawn / 200);
}

// Pixel centres a quarter texel past texel centres: every pixel, whether drawn four at a time or
// one by one at a row's end, weighs its four neighbours 3:1 in each direction (7-bit weights).
TEST(Rasterizer, BilinearSamplingWeighsTheFourNeighbours)
{
    QImage page(32, 32, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(7);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            page.setPixel(x, y, qRgba(int(random() % 256), int(random() % 256), int(random() % 256), 255));
    }
    const int side = 14;
    const double u0 = 0.25 / 32, u1 = (side + 0.25) / 32;
    const std::vector<NativeSpineRenderVertex> quad = {at(0, 0, u0, u1),       at(side, 0, u1, u1),
                                                       at(side, side, u1, u0), at(0, 0, u0, u1),
                                                       at(side, side, u1, u0), at(0, side, u0, u0)};
    QImage target = transparentTarget(side, side);
    NativeSpineRasterizer::drawTriangles(target, page, quad, NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::bilinear, true});
    auto channel = [&](int x, int y, int shift) { return int((page.pixel(x, y) >> shift) & 0xFF); };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            for (int shift : {0, 8, 16}) {
                const int left = channel(x, y, shift) * 96 + channel(x, y + 1, shift) * 32;
                const int right = channel(x + 1, y, shift) * 96 + channel(x + 1, y + 1, shift) * 32;
                ASSERT_EQ(int((target.pixel(x, y) >> shift) & 0xFF), (left * 96 + right * 32) >> 14)
                    << x << "," << y;
            }
        }
    }
}

// Runs of fully transparent texels (the padding around a part's shape) are passed over; the
// pixels beside and after them still get their own four neighbours and their own share of an
// interpolated colour.
TEST(Rasterizer, TransparentRunsOfThePageKeepTheRestOfTheSpanInStep)
{
    QImage page(32, 32, QImage::Format_ARGB32_Premultiplied);
    std::mt19937 random(11);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool padding = (x >= 3 && x < 13) || (x >= 19 && x < 26) || (y >= 9 && y < 12);
            page.setPixel(
                x, y,
                padding ? 0u : qRgba(int(random() % 256), int(random() % 256), int(random() % 256), 255));
        }
    }
    const int side = 28;
    const double u0 = 0.25 / 32, u1 = (side + 0.25) / 32;
    const std::array<float, 4> black{0, 0, 0, 1}, white{1, 1, 1, 1};
    auto quad = [&](std::array<float, 4> left, std::array<float, 4> right) {
        return std::vector<NativeSpineRenderVertex>{at(0, 0, u0, u1, left),        at(side, 0, u1, u1, right),
                                                    at(side, side, u1, u0, right), at(0, 0, u0, u1, left),
                                                    at(side, side, u1, u0, right), at(0, side, u0, u0, left)};
    };
    auto channel = [&](int x, int y, int shift) { return int((page.pixel(x, y) >> shift) & 0xFF); };
    auto expected = [&](int x, int y, int shift) {
        const int left = channel(x, y, shift) * 96 + channel(x, y + 1, shift) * 32;
        const int right = channel(x + 1, y, shift) * 96 + channel(x + 1, y + 1, shift) * 32;
        return (left * 96 + right * 32) >> 14;
    };
    QImage plain = transparentTarget(side, side);
    NativeSpineRasterizer::drawTriangles(plain, page, quad(white, white), NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::bilinear, true});
    QImage shaded = transparentTarget(side, side);
    NativeSpineRasterizer::drawTriangles(shaded, page, quad(black, white), NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::bilinear, true});
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double shade = (x + 0.5) / side;
            for (int shift : {0, 8, 16, 24}) {
                ASSERT_EQ(int((plain.pixel(x, y) >> shift) & 0xFF), expected(x, y, shift)) << x << "," << y;
                const double tinted = shift == 24 ? expected(x, y, shift) : expected(x, y, shift) * shade;
                ASSERT_NEAR(int((shaded.pixel(x, y) >> shift) & 0xFF), tinted, 2.5) << x << "," << y;
            }
        }
    }
}

// The page sample times the interpolated vertex colour, the colour premultiplied here for a
// straight atlas and taken as it is for a premultiplied one.
TEST(Rasterizer, VertexColourMultipliesThePageSample)
{
    const QImage page = solidPage(qRgba(200, 200, 200, 255));
    const std::array<float, 4> halfRed{1.0f, 0.5f, 0.0f, 0.5f};
    const std::vector<NativeSpineRenderVertex> quad = {
        at(-1, -1, 0.5, 0.5, halfRed), at(9, -1, 0.5, 0.5, halfRed), at(9, 9, 0.5, 0.5, halfRed),
        at(-1, -1, 0.5, 0.5, halfRed), at(9, 9, 0.5, 0.5, halfRed),  at(-1, 9, 0.5, 0.5, halfRed)};
    QImage straight = transparentTarget(8, 8);
    NativeSpineRasterizer::drawTriangles(straight, page, quad, NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::bilinear, false});
    const QRgb halfStraight = straight.pixel(4, 4);
    EXPECT_NEAR(qRed(halfStraight), 100, 1);
    EXPECT_NEAR(qGreen(halfStraight), 50, 1);
    EXPECT_EQ(qBlue(halfStraight), 0);
    EXPECT_NEAR(qAlpha(halfStraight), 128, 1);
    QImage premultiplied = transparentTarget(8, 8);
    NativeSpineRasterizer::drawTriangles(premultiplied, page, quad, NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::bilinear, true});
    const QRgb halfPremultiplied = premultiplied.pixel(4, 4);
    EXPECT_NEAR(qRed(halfPremultiplied), 200, 1);
    EXPECT_NEAR(qGreen(halfPremultiplied), 100, 1);
    EXPECT_NEAR(qAlpha(halfPremultiplied), 128, 1);
}

TEST(Rasterizer, ColourIsInterpolatedAcrossTheTriangle)
{
    const QImage page = solidPage(qRgba(255, 255, 255, 255));
    const std::array<float, 4> black{0, 0, 0, 1}, white{1, 1, 1, 1};
    // Black on the left edge, white on the right.
    const std::vector<NativeSpineRenderVertex> quad = {at(0, -1, .5, .5, black),  at(100, -1, .5, .5, white),
                                                       at(100, 5, .5, .5, white), at(0, -1, .5, .5, black),
                                                       at(100, 5, .5, .5, white), at(0, 5, .5, .5, black)};
    QImage target = transparentTarget(100, 4);
    NativeSpineRasterizer::drawTriangles(target, page, quad, NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::nearest, false});
    for (int x : {0, 25, 50, 99})
        EXPECT_NEAR(qRed(target.pixel(x, 2)), (x + 0.5) * 2.55, 1.5) << x;
}

// Texture coordinates at and past the page's edges sample its border texels.
TEST(Rasterizer, SamplesClampToThePageEdges)
{
    QImage page(2, 1, QImage::Format_ARGB32_Premultiplied);
    page.setPixel(0, 0, qRgba(255, 0, 0, 255));
    page.setPixel(1, 0, qRgba(0, 255, 0, 255));
    const std::vector<NativeSpineRenderVertex> quad = {at(0, 0, -1, 0), at(40, 0, 2, 0), at(40, 4, 2, 1),
                                                       at(0, 0, -1, 0), at(40, 4, 2, 1), at(0, 4, -1, 1)};
    for (auto sampling : {NativeSpineTextureSampling::nearest, NativeSpineTextureSampling::bilinear}) {
        QImage target = transparentTarget(40, 4);
        NativeSpineRasterizer::drawTriangles(target, page, quad, NativeSpineBlendMode::normal,
                                             {sampling, true});
        EXPECT_EQ(target.pixel(0, 2), qRgba(255, 0, 0, 255));
        EXPECT_EQ(target.pixel(39, 2), qRgba(0, 255, 0, 255));
    }
}

TEST(Rasterizer, PremultipliedPagesAreRelabelledNotMultipliedAgain)
{
    QImage decoded(1, 1, QImage::Format_ARGB32);
    decoded.setPixel(0, 0, qRgba(100, 50, 25, 128));
    EXPECT_EQ(nativeSpinePremultipliedPage(decoded, true).pixel(0, 0), qRgba(100, 50, 25, 128));
    EXPECT_EQ(nativeSpinePremultipliedPage(decoded, true).format(), QImage::Format_ARGB32_Premultiplied);
    const QImage straight = nativeSpinePremultipliedPage(decoded, false);
    EXPECT_EQ(straight.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_NEAR(qRed(reinterpret_cast<const QRgb*>(straight.constBits())[0]), 50, 1);
    EXPECT_TRUE(nativeSpinePremultipliedPage(QImage(), false).isNull());
}

} // namespace
} // namespace plumora::rastertest
