#include "PreviewFixtures.h"

#include "PlumoraApp/Rendering/Preview/CompanionNormalizedPreviewCache.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewImageNormalizer.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::copiedPack;
using testing::packWithoutSkeleton;
using testing::pebbleFolder;
using testing::waitUntil;

// A copy of the generated test pack whose preview file name the test chooses.
class CompanionNormalizedPreviewCacheTest : public ::testing::Test
{
protected:
    CompanionPack packWithPreview(const QString& file, const QImage& picture = {})
    {
        const CompanionPack pack = packWithoutSkeleton(copiedPack(pebbleFolder(), folder.path()), file);
        if (!picture.isNull())
            picture.save(QDir(folder.path()).filePath(file));
        return pack;
    }
    static QImage blockPicture()
    {
        QImage picture(200, 120, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 20; y < 70; ++y)
            for (int x = 30; x < 130; ++x)
                picture.setPixelColor(x, y, Qt::darkCyan);
        return picture;
    }

    QTemporaryDir folder;
    VirtualClock clock;
    CompanionNormalizedPreviewCache cache{clock};
};

TEST_F(CompanionNormalizedPreviewCacheTest, APackIsNormalisedOnceAndAnsweredFromMemoryAfter)
{
    const CompanionPack pack = packWithPreview(QStringLiteral("figure.png"), blockPicture());

    const QImage first = cache.image(pack);
    ASSERT_EQ(first.size(), QSize(124, 124));
    // The file changing while the program runs changes nothing.
    QImage(10, 10, QImage::Format_ARGB32).save(QDir(folder.path()).filePath(QStringLiteral("figure.png")));

    EXPECT_EQ(cache.image(pack).cacheKey(), first.cacheKey());
}

TEST_F(CompanionNormalizedPreviewCacheTest,
       APictureReadThroughTheDecodedCacheIsTheSameAndKeptForTheNextLaunch)
{
    QImage picture = blockPicture();
    for (int x = 0; x < 200; ++x)
        picture.setPixelColor(x, 100, QColor(200, 40, 90, x));
    const CompanionPack pack = packWithPreview(QStringLiteral("kept.png"), picture);
    QTemporaryDir caches;
    const DecodedImageCache images = DecodedImageCache::inCaches(caches.path());
    CompanionNormalizedPreviewCache throughCache{clock, images};

    const QImage kept = throughCache.image(pack);
    const QString file = QDir(folder.path()).filePath(QStringLiteral("kept.png"));

    EXPECT_EQ(kept, CompanionPreviewImageNormalizer::normalize(QImageReader(file).read()));
    ASSERT_TRUE(QFile::exists(images.entryPath(file))) << "the decoded picture is kept for its other readers";
    ASSERT_EQ(QDir(caches.path() + QStringLiteral("/decoded-images")).entryList(QDir::Files).size(), 2)
        << "and the normalised one beside it";
    // The next launch reads the kept picture back, the same pixels in the same format.
    CompanionNormalizedPreviewCache nextLaunch{clock, images};
    const QImage readBack = nextLaunch.image(pack);
    EXPECT_EQ(readBack, kept);
    EXPECT_EQ(readBack.format(), kept.format());
}

TEST_F(CompanionNormalizedPreviewCacheTest, AMissingPictureIsRememberedAndNeverReadAgain)
{
    const CompanionPack pack = packWithPreview(QStringLiteral("later.png"));

    EXPECT_TRUE(cache.image(pack).isNull());
    blockPicture().save(QDir(folder.path()).filePath(QStringLiteral("later.png")));

    EXPECT_TRUE(cache.image(pack).isNull());
    ASSERT_TRUE(cache.knownImage(pack.id()).has_value());
    EXPECT_TRUE(cache.knownImage(pack.id())->isNull());
}

TEST_F(CompanionNormalizedPreviewCacheTest, ABlankPictureIsKeptAsItWasRead)
{
    QImage blank(30, 30, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    const CompanionPack pack = packWithPreview(QStringLiteral("blank.png"), blank);

    const QImage cached = cache.image(pack);

    EXPECT_EQ(cached.size(), QSize(30, 30));
    EXPECT_FALSE(cache.knownImage(pack.id())->isNull());
}

TEST_F(CompanionNormalizedPreviewCacheTest, PreparingOnAWorkerGivesThePictureALookupWouldGive)
{
    const CompanionPack pack = packWithPreview(QStringLiteral("figure.png"), blockPicture());
    QSignalSpy ready(&cache, &CompanionNormalizedPreviewCache::imageReady);

    cache.prepare({pack});
    ASSERT_TRUE(waitUntil([&] { return ready.count() == 1; }));

    EXPECT_EQ(ready.at(0).at(0).toString(), pack.id());
    EXPECT_EQ(*cache.knownImage(pack.id()), CompanionPreviewImageNormalizer::normalize(blockPicture()));
    // Known packs are not prepared again.
    cache.prepare({pack});
    EXPECT_EQ(cache.image(pack).size(), QSize(124, 124));
    EXPECT_EQ(ready.count(), 1);
}

TEST_F(CompanionNormalizedPreviewCacheTest, TheLivePictureIsNormalisedOncePerDistinctPicture)
{
    const QImage live = blockPicture();

    const QImage first = cache.normalizedLivePreview(live);
    EXPECT_EQ(cache.normalizedLivePreview(live).cacheKey(), first.cacheKey());

    QImage other = live.copy();
    other.setPixelColor(0, 0, Qt::black);
    EXPECT_NE(cache.normalizedLivePreview(other).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.normalizedLivePreview(other).size(), QSize(162, 162));
}

} // namespace
} // namespace plumora
