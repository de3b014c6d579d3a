#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include "RasterizerFixtures.h"

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

// Which pixels a draw covers: every pixel of a mesh once, the snapped edge rule, clipping to the
// target or a clip, a part of the frame drawn alone, and corners that snap alike.

namespace plumora::rastertest {
namespace {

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
} // namespace plumora::rastertest
