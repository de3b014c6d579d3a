#include "PreviewFixtures.h"

#include "PlumoraApp/Rendering/Preview/CompanionPreviewStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace plumora {
namespace {

// A pack that differs from the others only by its folder: another cache key.
CompanionPack storeTestPack(int number)
{
    CompanionPackManifest manifest;
    manifest.id = QStringLiteral("pack");
    manifest.version = QStringLiteral("1");
    return CompanionPack(manifest, CompanionPackSource::bundled,
                         QUrl::fromLocalFile(QStringLiteral("/packs/%1").arg(number)));
}

// Answers a one-pixel picture and records what it was asked to render.
class CompanionPreviewStoreTest : public ::testing::Test
{
protected:
    std::vector<QString> rendered()
    {
        std::lock_guard guard(lock);
        return renders;
    }
    CompanionPreviewSnapshot ask(int number,
                                 CompanionPreviewStyle style = CompanionPreviewStyle::surfaceFallback())
    {
        return QCoro::waitFor(store.image(storeTestPack(number), style));
    }
    std::vector<QString> cachedFolders()
    {
        std::vector<QString> folders;
        for (const auto& entry : store.cachedEntries())
            folders.push_back(entry.rootPath);
        return folders;
    }

    std::mutex lock;
    std::vector<QString> renders;
    std::function<void()> onRender;
    CompanionPreviewStore store{[this](const CompanionPack& pack, const CompanionPreviewStyle&) {
        {
            std::lock_guard guard(lock);
            renders.push_back(pack.rootURL().toLocalFile());
        }
        if (onRender)
            onRender();
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        return CompanionPreviewSnapshot{image, CompanionPreviewSnapshotSource::normalizedScene};
    }};
};

TEST_F(CompanionPreviewStoreTest, KeepsTheThirtyTwoMostRecentAndRendersEvictedOnesAgain)
{
    for (int i = 0; i < 33; ++i)
        ask(i);
    ASSERT_EQ(store.cachedEntries().size(), 32u);
    EXPECT_EQ(cachedFolders().front(), "/packs/1");
    EXPECT_EQ(cachedFolders().back(), "/packs/32");

    ask(32);
    EXPECT_EQ(rendered().size(), 33u) << "a cached pack is not rendered again";
    ask(0);
    EXPECT_EQ(rendered().size(), 34u) << "the evicted first pack is rendered again";
    EXPECT_EQ(cachedFolders().front(), "/packs/2");
}

TEST_F(CompanionPreviewStoreTest, AskingAgainMakesAnEntryTheMostRecent)
{
    ask(1000); // A
    ask(2000); // B
    ask(1000); // A again
    for (int i = 0; i < 31; ++i)
        ask(i);
    const std::vector<QString> folders = cachedFolders();
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "/packs/1000"), 1);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "/packs/2000"), 0);
    EXPECT_EQ(folders.size(), 32u);
}

TEST_F(CompanionPreviewStoreTest, StylesAreSeparateEntriesAndNoPackCachesNothing)
{
    ask(1, {420, 420, 0.35});
    ask(1, {420, 420, 0});
    EXPECT_EQ(rendered().size(), 2u);
    EXPECT_EQ(store.cachedEntries().size(), 2u);

    const CompanionPreviewSnapshot none =
        QCoro::waitFor(store.image(std::nullopt, CompanionPreviewStyle::surfaceFallback()));
    EXPECT_EQ(none.source, CompanionPreviewSnapshotSource::unavailable);
    EXPECT_TRUE(none.image.isNull());
    EXPECT_EQ(store.cachedEntries().size(), 2u);
}

TEST_F(CompanionPreviewStoreTest, WarmFillsInOrderAndStopsWhenCancelled)
{
    auto cancellation = std::make_shared<std::atomic_bool>(true);
    QCoro::waitFor(
        store.warm({storeTestPack(1), storeTestPack(2)}, CompanionPreviewStyle::menuCard(), cancellation));
    EXPECT_TRUE(store.cachedEntries().empty()) << "cancelled before it started";

    cancellation->store(false);
    onRender = [&] {
        if (rendered().size() == 2)
            cancellation->store(true);
    };
    QCoro::waitFor(store.warm({storeTestPack(1), storeTestPack(2), storeTestPack(3)},
                              CompanionPreviewStyle::menuCard(), cancellation));
    EXPECT_EQ(rendered(), (std::vector<QString>{"/packs/1", "/packs/2"}));
    EXPECT_EQ(cachedFolders(), rendered()) << "a cancelled warm-up keeps what it cached";

    onRender = {};
    ask(1, CompanionPreviewStyle::menuCard());
    EXPECT_EQ(rendered().size(), 2u) << "served from what the warm-up cached";
}

TEST_F(CompanionPreviewStoreTest, RendersOneAtATimeInRequestOrder)
{
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    onRender = [&] {
        mostAtOnce = std::max(mostAtOnce.load(), ++running);
        std::this_thread::yield();
        --running;
    };
    std::vector<QCoro::Task<CompanionPreviewSnapshot>> requests;
    for (int i = 0; i < 6; ++i)
        requests.push_back(store.image(storeTestPack(i), CompanionPreviewStyle::menuCard()));
    for (auto& request : requests)
        QCoro::waitFor(std::move(request));
    EXPECT_EQ(mostAtOnce.load(), 1);
    EXPECT_EQ(rendered(),
              (std::vector<QString>{"/packs/0", "/packs/1", "/packs/2", "/packs/3", "/packs/4", "/packs/5"}));
}

TEST(CompanionPreviewStore, CachesAnUnavailablePackAndServesARealPackFromTheScene)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CompanionPack pebble = testing::copiedPack(testing::pebbleFolder(), folder.path());
    const CompanionPack empty = testing::packWithoutSkeleton(pebble, std::nullopt);
    CompanionPreviewStore store;

    const CompanionPreviewSnapshot real = QCoro::waitFor(store.image(pebble, {96, 96, 0.35}));
    EXPECT_EQ(real.source, CompanionPreviewSnapshotSource::normalizedScene);
    EXPECT_GT(testing::visiblePixelCount(real.image), 96 * 96 / 20);

    // Another style: the same folder, id and version are the same key.
    EXPECT_EQ(QCoro::waitFor(store.image(empty, {96, 96, 0})).source,
              CompanionPreviewSnapshotSource::unavailable);
    // The preview file appears; the cached answer stands.
    CompanionPackManifest manifest = empty.manifest();
    manifest.rendering->spine->previewImageFile = QStringLiteral("preview.png");
    const CompanionPack sameKey(manifest, empty.source(), empty.rootURL());
    EXPECT_EQ(QCoro::waitFor(store.image(sameKey, {96, 96, 0})).source,
              CompanionPreviewSnapshotSource::unavailable);
    EXPECT_EQ(store.cachedEntries().size(), 2u);
}

} // namespace
} // namespace plumora
