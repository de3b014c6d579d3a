#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

using namespace plumora;

namespace {

// Premultiplied pixels with the extremes a figure's page and picture hold: fully transparent,
// fully opaque, channels equal to alpha, and everything between.
QRgb kernelsPixel(std::mt19937& random)
{
    const std::uint32_t pick = random() % 8;
    const int alpha = pick < 2 ? 0 : pick < 5 ? 255 : int(random() % 256);
    auto channel = [&] {
        const std::uint32_t which = random() % 4;
        return which == 0 ? alpha : which == 1 ? 0 : int(random() % (alpha + 1));
    };
    const int b = channel(), g = channel(), r = channel();
    return qRgba(r, g, b, alpha);
}

// A page of random texels with transparent bands (a part's padding) and one opaque band.
QImage kernelsPage(int width, int height, std::mt19937& random)
{
    QImage page(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            QRgb texel = kernelsPixel(random);
            if ((x / 5) % 4 == 1 || (y / 7) % 5 == 2)
                texel = 0;
            else if ((x / 9) % 5 == 3)
                texel = qRgba(int(random() % 256), int(random() % 256), int(random() % 256), 255);
            page.setPixel(x, y, texel);
        }
    }
    return page;
}

QImage kernelsPicture(int width, int height, std::mt19937& random)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, (x + y) % 7 == 0 ? 0u : kernelsPixel(random));
    }
    return picture;
}

enum class KernelsColors { white, constant, interpolated };

NativeSpineRenderVertex kernelsVertex(double x, double y, double u, double v, std::array<float, 4> color)
{
    NativeSpineRenderVertex vertex;
    vertex.position = {static_cast<float>(x), static_cast<float>(y)};
    vertex.uv = {static_cast<float>(u), static_cast<float>(v)};
    vertex.color = color;
    return vertex;
}

struct KernelsCase
{
    const char* name;
    // Triangles as (x, y, u, v) corners, target pixels (y up) and page fractions.
    std::vector<std::array<double, 4>> corners;
    QPoint origin{0, 0};
    QRect clip;
};

void PrintTo(const KernelsCase& test, std::ostream* out)
{
    *out << test.name;
}

constexpr int kKernelsSide = 48;

std::vector<KernelsCase> kernelsCases()
{
    std::vector<KernelsCase> cases;
    // Long spans: many eight-pixel steps and every remainder.
    cases.push_back({"AQuadOverTheTarget",
                     {{1.3, 0.7, 0.1, 0.9},
                      {46.6, 2.2, 0.85, 0.95},
                      {45.1, 47.2, 0.9, 0.05},
                      {1.3, 0.7, 0.1, 0.9},
                      {45.1, 47.2, 0.9, 0.05},
                      {0.4, 44.9, 0.02, 0.1}}});
    // Spans from one pixel to a few, at every start column.
    cases.push_back({"SliversOfEveryWidth",
                     {{3.2, 1.0, 0.2, 0.2},
                      {4.1, 46.5, 0.3, 0.8},
                      {14.9, 30.0, 0.6, 0.6},
                      {20.5, 2.5, 0.7, 0.1},
                      {20.5, 45.5, 0.7, 0.9},
                      {29.5, 24.0, 0.75, 0.5},
                      {33.0, 5.0, 0.1, 0.4},
                      {47.0, 6.0, 0.9, 0.45},
                      {40.0, 7.3, 0.5, 0.5}}});
    // Corners and edges through pixel centres: the ties of the edge rule.
    cases.push_back({"EdgesThroughPixelCentres",
                     {{2.5, 2.5, 0.0, 1.0},
                      {40.5, 2.5, 1.0, 1.0},
                      {2.5, 40.5, 0.0, 0.0},
                      {40.5, 2.5, 1.0, 1.0},
                      {40.5, 40.5, 1.0, 0.0},
                      {2.5, 40.5, 0.0, 0.0}}});
    // Partly outside the target on every side, and sampling past the page's edges (the
    // clamped path beside the fast one within a triangle).
    cases.push_back({"PastTheTargetAndThePage",
                     {{-20.0, -8.0, -0.3, 1.4},
                      {70.0, 10.0, 1.3, 1.1},
                      {24.0, 80.0, 0.5, -0.4},
                      {-5.0, 30.0, 0.0, 0.0},
                      {30.0, 60.0, 1.0, 0.0},
                      {10.0, 20.0, 0.5, 1.0}}});
    // Texture coordinates that shrink and stretch the page.
    cases.push_back({"MagnifiedAndMinified",
                     {{0.0, 0.0, 0.40, 0.52},
                      {48.0, 0.0, 0.43, 0.52},
                      {0.0, 24.0, 0.40, 0.50},
                      {0.0, 24.0, 0.0, 1.0},
                      {48.0, 24.0, 1.0, 1.0},
                      {48.0, 48.0, 1.0, 0.0}}});
    KernelsCase clipped = cases.front();
    clipped.name = "AClipInsideTheTarget";
    clipped.clip = QRect(5, 9, 27, 13);
    cases.push_back(clipped);
    KernelsCase offset = cases.front();
    offset.name = "APartOfALargerFrame";
    offset.origin = QPoint(-7, 11);
    cases.push_back(offset);
    return cases;
}

std::vector<NativeSpineRenderVertex> kernelsVertices(const KernelsCase& test, KernelsColors colors,
                                                     std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const std::array<float, 4> white{1, 1, 1, 1};
    const std::array<float, 4> flat{0.8f, 0.35f, 1.0f, 0.6f};
    std::vector<NativeSpineRenderVertex> vertices;
    for (std::size_t i = 0; i < test.corners.size(); ++i) {
        std::array<float, 4> color = colors == KernelsColors::white ? white : flat;
        if (colors == KernelsColors::interpolated) {
            // Each corner's own colour, with alpha reaching both ends.
            color = {unit(random), unit(random), unit(random),
                     i % 3 == 0   ? 1.0f
                     : i % 3 == 1 ? 0.0f
                                  : unit(random)};
        }
        const auto& [x, y, u, v] = test.corners[i];
        vertices.push_back(kernelsVertex(x, y, u, v, color));
    }
    return vertices;
}

QString kernelsFirstDifference(const QImage& expected, const QImage& actual)
{
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
        }
    }
    return {};
}

class RasterKernels : public ::testing::TestWithParam<KernelsCase>
{
};

// The SSE2 and AVX2 row fills give the plain C++ fill's pixels exactly, over every blend mode,
// sampling, colour kind and atlas kind, onto a picture that already holds pixels.
TEST_P(RasterKernels, EveryInstructionSetDrawsThePlainPixels)
{
    const KernelsCase& test = GetParam();
    std::mt19937 random(1234);
    const QImage page = kernelsPage(37, 29, random);
    const QImage before = kernelsPicture(kKernelsSide, kKernelsSide, random);
    for (NativeSpineTextureSampling sampling :
         {NativeSpineTextureSampling::nearest, NativeSpineTextureSampling::bilinear}) {
        for (KernelsColors colors :
             {KernelsColors::white, KernelsColors::constant, KernelsColors::interpolated}) {
            const std::vector<NativeSpineRenderVertex> vertices = kernelsVertices(test, colors, random);
            for (NativeSpineBlendMode mode : {NativeSpineBlendMode::normal, NativeSpineBlendMode::additive,
                                              NativeSpineBlendMode::multiply, NativeSpineBlendMode::screen}) {
                for (bool premultipliedColors : {false, true}) {
                    auto draw = [&](NativeSpineRasterKernels kernels) {
                        QImage picture = before.copy();
                        NativeSpineRasterizer::drawTriangles(
                            picture, page, vertices, mode,
                            {sampling, premultipliedColors, test.origin, test.clip, kernels});
                        return picture;
                    };
                    const QImage plain = draw(NativeSpineRasterKernels::portable);
                    ASSERT_NE(plain, before) << "the case draws nothing";
                    for (NativeSpineRasterKernels kernels :
                         {NativeSpineRasterKernels::sse2, NativeSpineRasterKernels::widest}) {
                        const QImage fast = draw(kernels);
                        ASSERT_TRUE(fast == plain)
                            << (kernels == NativeSpineRasterKernels::sse2 ? "SSE2" : "widest")
                            << ", sampling " << int(sampling) << ", colours " << int(colors) << ", mode "
                            << int(mode) << ", premultiplied colours " << premultipliedColors << ": "
                            << qPrintable(kernelsFirstDifference(plain, fast));
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Triangles, RasterKernels, ::testing::ValuesIn(kernelsCases()),
                         [](const ::testing::TestParamInfo<KernelsCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
