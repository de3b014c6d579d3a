#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "RasterizerFixtures.h"
#include "bench_render/PackRenderFrames.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace plumora;

namespace {

// Draws `frame` into a transparent picture of `size`: at once, or one row at a time (each row a
// call of its own, clipped to it).
QImage packPosePicture(const NativeSpineRenderFrame& frame, QSize size, const QList<QImage>& pages,
                       bool premultiplied, NativeSpineRasterKernels kernels, bool rowByRow)
{
    QImage picture = rastertest::transparentTarget(size.width(), size.height());
    NativeSpineRasterOptions options{
        NativeSpineTextureSampling::bilinear, premultiplied, {0, 0}, {}, kernels};
    if (!rowByRow) {
        NativeSpineRasterizer::drawPasses(picture, frame.passes, pages, options);
        return picture;
    }
    for (int y = 0; y < size.height(); ++y) {
        options.clip = QRect(0, y, size.width(), 1);
        NativeSpineRasterizer::drawPasses(picture, frame.passes, pages, options);
    }
    return picture;
}

int packPoseDifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

// The default companion's lively clips and an idle, a few poses each through the clip, at about
// the desktop figure's size: every set of row fills draws the plain C++ fill's pixels, and a
// figure drawn whole (its rows handed to the fills many at a time) draws what it draws one row
// per call.
TEST(RasterPackPoses, EveryKernelAndEveryRowDrawnOnItsOwnGiveTheSamePixels)
{
    auto figure = renderfixtures::loadPackFigure(renderfixtures::defaultPackFolder());
    ASSERT_TRUE(figure) << "the default pack was not generated";
    const QList<QImage> pages = figure->cache->premultipliedPages();
    const bool premultiplied = figure->cache->premultipliedAlpha();
    const QSize size(260, 290);
    for (const char* clip : {"mochi_walking_A_loop", "mochi_running_A_loop", "mochi_jumping_A_phase1",
                             "mochi_dancing_A_loop", "mochi_held_swing", "mochi_idle_A"}) {
        const skeletal::Animation* animation = figure->data->findAnimation(clip);
        ASSERT_NE(animation, nullptr) << clip;
        constexpr int kPoses = 5;
        for (int pose = 0; pose < kPoses; ++pose) {
            const double time = animation->duration() * pose / kPoses;
            const NativeSpineRenderFrame frame =
                renderfixtures::fittedFrame(renderfixtures::posedPasses(*figure, clip, time), QSizeF(size));
            const QImage plain =
                packPosePicture(frame, size, pages, premultiplied, NativeSpineRasterKernels::portable, false);
            ASSERT_NE(plain, rastertest::transparentTarget(size.width(), size.height())) << clip;
            for (NativeSpineRasterKernels kernels :
                 {NativeSpineRasterKernels::portable, NativeSpineRasterKernels::sse2,
                  NativeSpineRasterKernels::widest}) {
                for (bool rowByRow : {false, true}) {
                    if (kernels == NativeSpineRasterKernels::portable && !rowByRow)
                        continue;
                    const QImage drawn =
                        packPosePicture(frame, size, pages, premultiplied, kernels, rowByRow);
                    EXPECT_EQ(packPoseDifferingPixels(plain, drawn), 0)
                        << clip << " at " << time << " s, kernels " << int(kernels)
                        << (rowByRow ? ", one row per call" : ", whole");
                }
            }
        }
    }
}

// A tall triangle whose texture coordinates leave the page on some rows and not on others: its
// rows alternate between the fills for samples inside the page and the clamping one, in runs
// longer and shorter than the rows handed over at once, and draw what they draw one by one.
TEST(RasterPackPoses, RowsSwitchingBetweenFillsDrawWhatEachRowDrawsAlone)
{
    QImage page(16, 16, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qPremultiply(qRgba(x * 16, y * 16, 255 - x * 8, 128 + x * 8)));
    }
    const std::vector<NativeSpineRenderVertex> triangle = {rastertest::at(2.2, 1.3, -0.4, 1.2),
                                                           rastertest::at(61.7, 120.4, 1.3, 0.5),
                                                           rastertest::at(4.1, 238.6, 0.2, -0.3)};
    for (NativeSpineRasterKernels kernels :
         {NativeSpineRasterKernels::portable, NativeSpineRasterKernels::sse2,
          NativeSpineRasterKernels::widest}) {
        QImage whole = rastertest::transparentTarget(64, 240);
        NativeSpineRasterizer::drawTriangles(
            whole, page, triangle, NativeSpineBlendMode::normal,
            {NativeSpineTextureSampling::bilinear, false, {0, 0}, {}, kernels});
        QImage rows = rastertest::transparentTarget(64, 240);
        for (int y = 0; y < rows.height(); ++y)
            NativeSpineRasterizer::drawTriangles(
                rows, page, triangle, NativeSpineBlendMode::normal,
                {NativeSpineTextureSampling::bilinear, false, {0, 0}, QRect(0, y, 64, 1), kernels});
        ASSERT_NE(whole, rastertest::transparentTarget(64, 240));
        EXPECT_EQ(packPoseDifferingPixels(whole, rows), 0) << "kernels " << int(kernels);
    }
}

} // namespace
