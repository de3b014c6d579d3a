#include "PreviewFixtures.h"

#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewRenderer.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace plumora {
namespace {

using testing::copiedPack;
using testing::packWithoutSkeleton;
using testing::pebbleFolder;
using testing::visiblePixelCount;

class CompanionPreviewAssetLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        pack = std::make_unique<CompanionPack>(copiedPack(pebbleFolder(), folder.path()));
    }
    QTemporaryDir folder;
    std::unique_ptr<CompanionPack> pack;
};

TEST_F(CompanionPreviewAssetLoaderTest, DecodesThePacksPreviewFileOnePixelAPoint)
{
    QImage picture(640, 480, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    picture.setDotsPerMeterX(7874); // 200 dpi must not change the size
    picture.setDotsPerMeterY(7874);
    ASSERT_TRUE(picture.save(folder.filePath("preview.png")));

    const QImage image = CompanionPreviewAssetLoader::loadImage(pack.get());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 480));
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(640, 480));
    EXPECT_EQ(image.pixel(10, 10), QColor(Qt::red).rgba());
}

TEST_F(CompanionPreviewAssetLoaderTest, DecodesAFileOnceUntilItChanges)
{
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath("preview.png")));
    const QImage first = CompanionPreviewAssetLoader::loadImage(pack.get());
    const QImage again = CompanionPreviewAssetLoader::loadImage(pack.get());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(again.cacheKey(), first.cacheKey()) << "the unchanged file was decoded again";

    // A picture of the same size in bytes, written later, is read anew.
    QImage blue(8, 8, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(folder.filePath("preview.png")));
    QFile rewritten(folder.filePath("preview.png"));
    ASSERT_TRUE(rewritten.open(QIODevice::ReadWrite));
    ASSERT_TRUE(rewritten.setFileTime(QFileInfo(rewritten).lastModified().addSecs(5),
                                      QFileDevice::FileModificationTime));
    rewritten.close();
    EXPECT_EQ(CompanionPreviewAssetLoader::loadImage(pack.get()).pixel(2, 2), QColor(Qt::blue).rgba());
}

TEST_F(CompanionPreviewAssetLoaderTest, EveryFailureGivesNoImage)
{
    QFile garbage(folder.filePath("preview.png"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\x89PNG\r\n\x1a\n not really a picture");
    garbage.close();
    QFile truncated(folder.filePath("truncated.png"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    QFile original(pebbleFolder() + "/preview.png");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    truncated.write(original.read(60));
    truncated.close();

    EXPECT_TRUE(CompanionPreviewAssetLoader::loadImage(static_cast<const CompanionPack*>(nullptr)).isNull());
    EXPECT_TRUE(CompanionPreviewAssetLoader::loadImage(pack.get()).isNull()) << "malformed file";
    for (const char* named : {"truncated.png", "absent.png", "../Pebble/preview.png", "/etc/hostname"}) {
        const CompanionPack renamed = packWithoutSkeleton(*pack, QString::fromLatin1(named));
        EXPECT_TRUE(CompanionPreviewAssetLoader::loadImage(&renamed).isNull()) << named;
    }
    const CompanionPack unnamed = packWithoutSkeleton(*pack, std::nullopt);
    EXPECT_TRUE(CompanionPreviewAssetLoader::loadImage(&unnamed).isNull());
    EXPECT_TRUE(CompanionPreviewAssetLoader::loadImage(std::optional<QUrl>()).isNull());
    EXPECT_TRUE(CompanionPreviewAssetLoader::loadImage(QUrl("https://example.invalid/p.png")).isNull());
}

TEST(CompanionPreviewAssetLoader, EncodesPngThatDecodesToTheSamePixels)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 200, 30, 255));
    picture.setPixel(1, 1, qRgba(0, 0, 0, 0));
    const std::optional<QByteArray> png = CompanionPreviewAssetLoader::pngData(picture);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(*png).convertToFormat(QImage::Format_ARGB32), picture);
    EXPECT_FALSE(CompanionPreviewAssetLoader::pngData(QImage()));
}

TEST(CompanionPreviewStyle, ClampsSizeAndTime)
{
    struct Case
    {
        std::int64_t width, height;
        double time;
        std::int64_t expectedWidth, expectedHeight;
        double expectedTime;
    };
    for (const Case& c : std::vector<Case>{{0, -5, -1, 1, 1, 0},
                                           {420, 420, 0.35, 420, 420, 0.35},
                                           {1, 2, -0.0, 1, 2, 0},
                                           {7, 9, std::nan(""), 7, 9, 0}}) {
        const CompanionPreviewStyle style(c.width, c.height, c.time);
        EXPECT_EQ(style.pixelWidth(), c.expectedWidth);
        EXPECT_EQ(style.pixelHeight(), c.expectedHeight);
        EXPECT_EQ(style.sampleTime(), c.expectedTime);
        EXPECT_FALSE(std::signbit(style.sampleTime()));
    }
    EXPECT_EQ(CompanionPreviewStyle(3, 3, -0.0), CompanionPreviewStyle(3, 3, 0.0));
    EXPECT_EQ(qHash(CompanionPreviewStyle(3, 3, -0.0)), qHash(CompanionPreviewStyle(3, 3, 0.0)));
    EXPECT_EQ(CompanionPreviewStyle::surfaceFallback(), CompanionPreviewStyle(420, 420, 0.35));
    EXPECT_EQ(CompanionPreviewStyle::menuCard(), CompanionPreviewStyle(320, 320, 0.35));
}

class CompanionPreviewPlanTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    CompanionPack pebble = testing::copiedPack(pebbleFolder(), folder.path());

    CompanionPack withManifest(const std::function<void(CompanionPackManifest&)>& change) const
    {
        CompanionPackManifest manifest = pebble.manifest();
        change(manifest);
        return CompanionPack(manifest, pebble.source(), pebble.rootURL());
    }
};

TEST_F(CompanionPreviewPlanTest, PosesTheFirstNamedIdleWithItsSupportTracks)
{
    const CompanionPack pack = withManifest([](CompanionPackManifest& manifest) {
        manifest.animations->idle.front().animation.clear();
        std::swap(manifest.animations->idle[1], manifest.animations->idle[3]); // pebble_0_idle_A second
    });
    const CompanionPreviewRenderPlan plan = CompanionPreviewRenderer::makeRenderPlan(pack, {420, 420, 0.35});
    EXPECT_EQ(plan.animationName, QStringLiteral("pebble_0_idle_A"));
    EXPECT_EQ(plan.presentationMode, NativeSpinePresentationMode::articulated);
    EXPECT_EQ(plan.sampleTime, 0.35);
    ASSERT_TRUE(plan.playback);
    ASSERT_GE(plan.playback->tracks.size(), 2u) << "a standalone track-0 idle brings its support tracks";
    EXPECT_EQ(plan.playback->tracks[0],
              (NativeSpineTrackPlayback{0, QStringLiteral("pebble_0_idle_A"), true, 1.0f, {}}));
    for (std::size_t i = 1; i < plan.playback->tracks.size(); ++i) {
        EXPECT_GT(plan.playback->tracks[i].trackIndex, 0);
        EXPECT_TRUE(plan.playback->tracks[i].loops);
    }
}

TEST_F(CompanionPreviewPlanTest, WithoutANamedIdleUsesTheReferencePoseAtTimeZeroOrTheDefault)
{
    const CompanionPack reference = withManifest([](CompanionPackManifest& manifest) {
        for (auto& idle : manifest.animations->idle)
            idle.animation.clear();
    });
    EXPECT_EQ(CompanionPreviewRenderer::makeRenderPlan(reference, {420, 420, 0.35}),
              (CompanionPreviewRenderPlan{std::nullopt, std::nullopt,
                                          NativeSpinePresentationMode::referencePose, 0}));

    const CompanionPack plain = withManifest([](CompanionPackManifest& manifest) {
        manifest.animations.reset();
        manifest.rendering->spine->presentation.reset();
    });
    EXPECT_EQ(CompanionPreviewRenderer::makeRenderPlan(plain, {420, 420, 0.5}),
              (CompanionPreviewRenderPlan{std::nullopt, std::nullopt,
                                          NativeSpinePresentationMode::articulated, 0.5}));
}

TEST_F(CompanionPreviewPlanTest, RendersThePacksFigureWhereTheSceneDrawsIt)
{
    const CompanionPreviewStyle style(300, 240, 0.35);
    const CompanionPreviewSnapshot snapshot = CompanionPreviewRenderer::render(pebble, style);
    ASSERT_EQ(snapshot.source, CompanionPreviewSnapshotSource::normalizedScene);
    ASSERT_EQ(snapshot.image.size(), QSize(300, 240));

    // The same pose through the frame step: its triangles' pixel bounds, origin bottom left.
    auto scene = NativeSpineScene::load(pebble, {});
    ASSERT_TRUE(scene);
    const CompanionPreviewRenderPlan plan = CompanionPreviewRenderer::makeRenderPlan(pebble, style);
    NativeSpineFrameInputs inputs;
    inputs.playbackTime = plan.sampleTime;
    inputs.playback = plan.playback->normalized();
    inputs.size = QSizeF(300, 240);
    const NativeSpineFrameStepResult frame = scene->renderFrame(inputs);
    ASSERT_TRUE(frame.frame);
    QRectF bounds;
    for (const NativeSpineRenderPass& pass : frame.frame->passes)
        for (const NativeSpineRenderVertex& vertex : pass.vertices)
            bounds |= QRectF(vertex.position[0], 240 - vertex.position[1], 0.001, 0.001);
    const QRect figure = bounds.toAlignedRect().adjusted(-1, -1, 1, 1);
    ASSERT_TRUE(QRect(0, 0, 300, 240).contains(figure.center()));

    qsizetype inside = 0, outside = 0;
    const QImage image = snapshot.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0)
                continue;
            (figure.contains(x, y) ? inside : outside) += 1;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, figure.width() * figure.height() / 5) << "the figure covers its bounds";
}

// The live figures' skeleton makes the same picture without reading the pack again: it still
// renders once the skeleton file on disk is broken.
TEST_F(CompanionPreviewPlanTest, ABorrowedSkeletonDrawsThePictureWithoutReadingThePack)
{
    const CompanionPreviewStyle style(200, 160, 0.35);
    const CompanionPreviewSnapshot loaded = CompanionPreviewRenderer::render(pebble, style);
    ASSERT_EQ(loaded.source, CompanionPreviewSnapshotSource::normalizedScene);
    const auto skeleton = NativeSpineSharedSkeleton::load(pebble, {});
    ASSERT_TRUE(skeleton);
    QFile corrupt(folder.filePath("pebble.json"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    corrupt.write("{\"skeleton\": ");
    corrupt.close();

    const CompanionPreviewSnapshot borrowed = CompanionPreviewRenderer::render(pebble, style, *skeleton);
    EXPECT_EQ(borrowed.source, CompanionPreviewSnapshotSource::normalizedScene);
    EXPECT_EQ(borrowed.image, loaded.image);
}

TEST_F(CompanionPreviewPlanTest, FallsBackToThePacksPictureThenToUnavailable)
{
    const CompanionPack broken = packWithoutSkeleton(pebble, QStringLiteral("preview.png"));
    const CompanionPreviewSnapshot fallback = CompanionPreviewRenderer::render(broken, {64, 64, 0});
    EXPECT_EQ(fallback.source, CompanionPreviewSnapshotSource::compatibilityImage);
    EXPECT_EQ(fallback.image, QImage(pebbleFolder() + "/preview.png"));

    // A skeleton file that is there but not a skeleton is a failed render too.
    QFile corrupt(folder.filePath("pebble.json"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    corrupt.write("{\"skeleton\": ");
    corrupt.close();
    EXPECT_EQ(CompanionPreviewRenderer::render(pebble, {64, 64, 0}).source,
              CompanionPreviewSnapshotSource::compatibilityImage);

    const CompanionPreviewSnapshot nothing =
        CompanionPreviewRenderer::render(packWithoutSkeleton(pebble, std::nullopt), {64, 64, 0});
    EXPECT_EQ(nothing.source, CompanionPreviewSnapshotSource::unavailable);
    EXPECT_TRUE(nothing.image.isNull());
}

} // namespace
} // namespace plumora
