#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace plumora;

namespace {

QImage transparentTarget(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage solidPage(QRgb premultiplied, int side = 8)
{
    QImage page(side, side, QImage::Format_ARGB32_Premultiplied);
    page.fill(premultiplied);
    return page;
}

NativeSpineRenderVertex at(double x, double y, double u = 0.5, double v = 0.5,
                           std::array<float, 4> color = {1, 1, 1, 1})
{
    NativeSpineRenderVertex vertex;
    vertex.position = {static_cast<float>(x), static_cast<float>(y)};
    vertex.uv = {static_cast<float>(u), static_cast<float>(v)};
    vertex.color = color;
    return vertex;
}

// A mesh of jittered grid cells covering more than the target, each cell split into two
// triangles along a random diagonal, with a random winding per triangle.
std::vector<NativeSpineRenderVertex> meshOver(int width, int height, int cells, std::mt19937& random,
                                              bool onCentres)
{
    // Small enough that every cell stays convex, so its two triangles never overlap.
    std::uniform_real_distribution<double> jitter(-0.15, 0.15);
    const double stepX = (width + 4.0) / cells, stepY = (height + 4.0) / cells;
    std::vector<std::vector<std::array<double, 2>>> points(cells + 1,
                                                           std::vector<std::array<double, 2>>(cells + 1));
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            double x = -2.0 + i * stepX, y = -2.0 + j * stepY;
            const bool inner = i > 0 && j > 0 && i < cells && j < cells;
            if (onCentres) {
                // Vertices and edges through pixel centres: every tie on an edge is exercised.
                x = std::floor(x) + 0.5;
                y = std::floor(y) + 0.5;
            } else if (inner) {
                x += jitter(random) * stepX;
                y += jitter(random) * stepY;
            }
            points[j][i] = {x, y};
        }
    }
    std::vector<NativeSpineRenderVertex> vertices;
    auto triangle = [&](std::array<double, 2> a, std::array<double, 2> b, std::array<double, 2> c) {
        if (random() % 2)
            std::swap(b, c);
        for (const auto& p : {a, b, c})
            vertices.push_back(at(p[0], p[1]));
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const auto p00 = points[j][i], p10 = points[j][i + 1], p01 = points[j + 1][i],
                       p11 = points[j + 1][i + 1];
            if (random() % 2) {
                triangle(p00, p10, p11);
                triangle(p00, p11, p01);
            } else {
                triangle(p00, p10, p01);
                triangle(p10, p11, p01);
            }
        }
    }
    return vertices;
}

struct SeamCase
{
    const char* name;
    int cells;
    bool onCentres;
    NativeSpineTextureSampling sampling;
};

class RasterizerSeams : public ::testing::TestWithParam<SeamCase>
{
};

// Every pixel of the target lies in exactly one triangle of the mesh; drawn additively with a
// faint page, a pixel drawn twice would be twice as bright and a crack would stay empty.
TEST_P(RasterizerSeams, EveryPixelUnderAMeshIsDrawnExactlyOnce)
{
    std::mt19937 random(1234);
    const int width = 61, height = 47;
    const QImage page = solidPage(qRgba(16, 16, 16, 16));
    for (int round = 0; round < 4; ++round) {
        QImage target = transparentTarget(width, height);
        const auto mesh = meshOver(width, height, GetParam().cells, random, GetParam().onCentres);
        NativeSpineRasterizer::drawTriangles(target, page, mesh, NativeSpineBlendMode::additive,
                                             {GetParam().sampling, true});
        int wrong = 0;
        QPoint first;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (target.pixel(x, y) != qRgba(16, 16, 16, 16) && wrong++ == 0)
                    first = QPoint(x, y);
            }
        }
        EXPECT_EQ(wrong, 0) << "round " << round << ", first at " << first.x() << "," << first.y() << ": "
                            << std::hex << target.pixel(first);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, RasterizerSeams,
    ::testing::Values(SeamCase{"jitteredFine", 23, false, NativeSpineTextureSampling::nearest},
                      SeamCase{"jitteredCoarse", 5, false, NativeSpineTextureSampling::bilinear},
                      SeamCase{"edgesThroughPixelCentres", 9, true, NativeSpineTextureSampling::nearest}),
    [](const auto& info) { return std::string(info.param.name); });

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
// A target that stands for part of the frame (its origin) holds the pixels of that part of the
// whole frame: the same pixels covered, the same samples up to the last bit of a smoothed
// channel (the sample weights are rounded from other coordinates). The live figure draws only
// what it covers.
TEST(Rasterizer, APartOfTheFrameMatchesTheWholeFramePixelForPixel)
{
    const auto withinOne = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 &&
               std::abs(qBlue(a) - qBlue(b)) <= 1 && std::abs(qAlpha(a) - qAlpha(b)) <= 1 &&
               (qAlpha(a) == 0) == (qAlpha(b) == 0);
    };
    std::mt19937 random(99);
    const int width = 61, height = 47;
    QImage page(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgba(x * 30, y * 30, 120, 255));
    std::vector<NativeSpineRenderVertex> mesh = meshOver(width, height, 7, random, false);
    std::uniform_real_distribution<double> uv(0.0, 1.0);
    for (NativeSpineRenderVertex& vertex : mesh)
        vertex.uv = {static_cast<float>(uv(random)), static_cast<float>(uv(random))};
    for (const NativeSpineTextureSampling sampling :
         {NativeSpineTextureSampling::nearest, NativeSpineTextureSampling::bilinear}) {
        QImage whole = transparentTarget(width, height);
        NativeSpineRasterizer::drawTriangles(whole, page, mesh, NativeSpineBlendMode::normal,
                                             {sampling, true});
        // 13 pixels from the left and 9 from the bottom (y up) of the frame.
        const QRect part(13, 9, 30, 20);
        QImage drawn = transparentTarget(part.width(), part.height());
        NativeSpineRasterizer::drawTriangles(drawn, page, mesh, NativeSpineBlendMode::normal,
                                             {sampling, true, part.topLeft()});
        const QImage expected =
            whole.copy(part.x(), height - part.y() - part.height(), part.width(), part.height());
        int wrong = 0;
        QPoint first;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                if (!withinOne(drawn.pixel(x, y), expected.pixel(x, y)) && wrong++ == 0)
                    first = QPoint(x, y);
        EXPECT_EQ(wrong, 0) << (sampling == NativeSpineTextureSampling::nearest ? "nearest" : "bilinear")
                            << ", first at " << first.x() << "," << first.y() << ": " << std::hex
                            << drawn.pixel(first) << " instead of " << expected.pixel(first);
    }
}

// A clipped call changes only the clip's pixels and gives each exactly the value of the call
// without a clip, whatever the clip cuts off a span (the four-wide loop's groups start elsewhere)
// and in every colour mode: a kept picture is redrawn where it changed and nowhere else.
TEST(Rasterizer, AClippedDrawGivesTheUnclippedPixelsInsideAndKeepsTheRest)
{
    std::mt19937 random(7);
    const int width = 67, height = 53;
    QImage page(8, 8, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qPremultiply(qRgba(x * 30, y * 30, 120, 60 + x * 20)));
    std::vector<NativeSpineRenderVertex> mesh = meshOver(width, height, 6, random, false);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (NativeSpineRenderVertex& vertex : mesh) {
        vertex.uv = {static_cast<float>(unit(random)), static_cast<float>(unit(random))};
        vertex.color = {static_cast<float>(unit(random)), static_cast<float>(unit(random)), 1.0f,
                        static_cast<float>(0.5 + unit(random) / 2)};
    }
    const QRgb kept = qRgba(1, 2, 3, 4);
    for (const NativeSpineTextureSampling sampling :
         {NativeSpineTextureSampling::nearest, NativeSpineTextureSampling::bilinear}) {
        for (const NativeSpineBlendMode mode : allNativeSpineBlendModes) {
            QImage whole = transparentTarget(width, height);
            NativeSpineRasterizer::drawTriangles(whole, page, mesh, mode, {sampling, false});
            for (const QRect clip : {QRect(1, 0, 5, 53), QRect(13, 9, 31, 20), QRect(66, 52, 1, 1),
                                     QRect(-5, -5, 20, 20), QRect(60, 40, 30, 30)}) {
                QImage clipped(width, height, QImage::Format_ARGB32_Premultiplied);
                clipped.fill(kept);
                // What lies under the clip starts as the unclipped call found it: transparent.
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        if (clip.contains(x, y))
                            clipped.setPixel(x, y, 0);
                NativeSpineRasterizer::drawTriangles(clipped, page, mesh, mode,
                                                     {sampling, false, {0, 0}, clip});
                int wrong = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        wrong += clipped.pixel(x, y) != (clip.contains(x, y) ? whole.pixel(x, y) : kept);
                EXPECT_EQ(wrong, 0) << "blend mode " << static_cast<int>(mode) << ", clip " << clip.x() << ","
                                    << clip.y() << " " << clip.width() << "x" << clip.height();
            }
        }
    }
}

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

// Each pixel is drawn exactly when its centre passes the three edge tests on the snapped
// corners (a tie on an edge going to one side only), worked out here pixel by pixel for
// triangles of every slope, far-off corners and corners and edges on pixel centres.
TEST(Rasterizer, APixelIsDrawnWhereItsCentreIsInsideTheSnappedTriangle)
{
    const int width = 53, height = 41;
    const QImage page = solidPage(qRgba(255, 255, 255, 255));
    std::mt19937 random(77);
    std::uniform_real_distribution<double> near(-12.0, 65.0), far(-3000.0, 3000.0);
    for (int round = 0; round < 300; ++round) {
        std::array<std::array<double, 2>, 3> corners;
        for (auto& corner : corners) {
            const int kind = int(random() % 6);
            corner = {kind == 0 ? far(random) : near(random), kind == 1 ? far(random) : near(random)};
            if (kind == 2) // on pixel centres
                corner = {std::floor(corner[0]) + 0.5, std::floor(corner[1]) + 0.5};
        }
        if (round % 5 == 0) // a horizontal or vertical edge
            corners[1][round % 2] = corners[0][round % 2];
        std::vector<NativeSpineRenderVertex> triangle;
        std::array<std::array<std::int64_t, 2>, 3> snapped;
        for (int i = 0; i < 3; ++i) {
            triangle.push_back(at(corners[i][0], corners[i][1]));
            snapped[i] = {std::llround(double(triangle.back().position[0]) * 256.0),
                          std::llround((height - double(triangle.back().position[1])) * 256.0)};
        }
        std::int64_t area = (snapped[1][0] - snapped[0][0]) * (snapped[2][1] - snapped[0][1]) -
                            (snapped[2][0] - snapped[0][0]) * (snapped[1][1] - snapped[0][1]);
        if (area < 0)
            std::swap(snapped[1], snapped[2]);
        auto inside = [&](int x, int y) {
            if (area == 0)
                return false;
            const std::int64_t px = x * 256 + 128, py = y * 256 + 128;
            for (int e = 0; e < 3; ++e) {
                const auto& a = snapped[e];
                const auto& b = snapped[(e + 1) % 3];
                const std::int64_t dx = b[0] - a[0], dy = b[1] - a[1];
                const std::int64_t bias = (dy < 0 || (dy == 0 && dx > 0)) ? 1 : 0;
                if (dx * (py - a[1]) - dy * (px - a[0]) + bias < 1)
                    return false;
            }
            return true;
        };
        QImage target = transparentTarget(width, height);
        NativeSpineRasterizer::drawTriangles(target, page, triangle, NativeSpineBlendMode::normal,
                                             {NativeSpineTextureSampling::nearest, true});
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(target.pixel(x, y) != 0, inside(x, y))
                    << "round " << round << " at " << x << "," << y << ": (" << corners[0][0] << ", "
                    << corners[0][1] << ") (" << corners[1][0] << ", " << corners[1][1] << ") ("
                    << corners[2][0] << ", " << corners[2][1] << ")";
            }
        }
    }
}

// Geometry reaching far past the target is clipped to it; triangles with a vertex that is not
// a finite number are left out and the others still drawn.
TEST(Rasterizer, ClipsToTheTargetAndSkipsNonFiniteTriangles)
{
    const QImage page = solidPage(qRgba(0, 0, 255, 255));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<NativeSpineRenderVertex> vertices = {at(-5000, -5000), at(9000, -5000), at(-5000, 9000),
                                                     at(nan, 0),       at(10, 10),      at(0, 10),
                                                     at(0, 0),         at(infinity, 5), at(5, 0)};
    QImage target = transparentTarget(20, 10);
    NativeSpineRasterizer::drawTriangles(target, page, vertices, NativeSpineBlendMode::normal,
                                         {NativeSpineTextureSampling::bilinear, true});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(target.pixel(x, y), qRgba(0, 0, 255, 255)) << x << "," << y;
    }
    QImage untouched = transparentTarget(20, 10);
    const std::vector<NativeSpineRenderVertex> onlyBroken(vertices.begin() + 3, vertices.end());
    NativeSpineRasterizer::drawTriangles(untouched, page, onlyBroken, NativeSpineBlendMode::normal, {});
    EXPECT_EQ(untouched, transparentTarget(20, 10));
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

struct SnapCase
{
    const char* name;
    NativeSpineRenderVertex moved; // the corner at (20, 12) after the change
    bool drawsAlike;
};

constexpr double kSubpixel = 1.0 / 256.0;

class RasterizerSnapping : public ::testing::TestWithParam<SnapCase>
{
};

// A corner that snaps alike draws the very pixels, from any whole-pixel origin and in a target of
// any height (y is mirrored); one that does not, draws other pixels somewhere.
TEST_P(RasterizerSnapping, ACornerThatSnapsAlikeDrawsTheSamePixelsFromEveryOrigin)
{
    const NativeSpineRenderVertex corner = at(20, 12, 0.9, 0.2);
    const SnapCase& c = GetParam();
    EXPECT_EQ(NativeSpineRasterizer::drawsAlike(corner, c.moved), c.drawsAlike);
    EXPECT_EQ(NativeSpineRasterizer::drawsAlike(c.moved, corner), c.drawsAlike);
    if (!c.drawsAlike)
        return;
    QImage page(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            page.setPixel(x, y, qRgba(60 * x, 60 * y, 30, 255));
    for (const QPoint origin : {QPoint(0, 0), QPoint(3, 7), QPoint(-5, 2)}) {
        for (const int height : {24, 31}) {
            QImage before = transparentTarget(32, height), after = transparentTarget(32, height);
            const NativeSpineRasterOptions options{NativeSpineTextureSampling::bilinear, false, origin};
            const std::vector<NativeSpineRenderVertex> was{at(2.3, 3.1, 0, 0), corner, at(6.6, 20.2, 0.1, 1)};
            std::vector<NativeSpineRenderVertex> now = was;
            now[1] = c.moved;
            NativeSpineRasterizer::drawTriangles(before, page, was, NativeSpineBlendMode::normal, options);
            NativeSpineRasterizer::drawTriangles(after, page, now, NativeSpineBlendMode::normal, options);
            EXPECT_TRUE(before == after)
                << "origin " << origin.x() << "," << origin.y() << ", height " << height;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RasterizerSnapping,
    ::testing::Values(
        SnapCase{"theSameCorner", at(20, 12, 0.9, 0.2), true},
        SnapCase{"aMoveWellWithinASubpixel", at(20 + kSubpixel / 8, 12 - kSubpixel / 16, 0.9, 0.2), true},
        SnapCase{"aMoveAcrossASubpixelsRounding", at(20 + kSubpixel * 0.6, 12, 0.9, 0.2), false},
        // A tie rounds away from zero, which a mirrored or shifted corner turns the other way.
        SnapCase{"aMoveOntoARoundingTie", at(20, 12 + kSubpixel / 2, 0.9, 0.2), false},
        SnapCase{"anotherTextureCoordinate", at(20, 12, 0.9, 0.25), false},
        SnapCase{"anotherColour", at(20, 12, 0.9, 0.2, {1, 1, 1, 0.5f}), false},
        SnapCase{"aPositionThatIsNotANumber", at(std::numeric_limits<double>::quiet_NaN(), 12, 0.9, 0.2),
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
