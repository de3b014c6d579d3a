#include "PlumoraApp/Nook/NookSceneAssets.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// A bundle with one picture in a folder, one at the top level and one file that is no image.
class NookArtBundle : public ::testing::Test
{
protected:
    NookArtBundle()
    {
        QDir(folder.path()).mkpath(QStringLiteral("NookScenes/room/furniture"));
        picture(QStringLiteral("NookScenes/room/furniture/lamp.png"));
        picture(QStringLiteral("shared.png"));
        QFile broken(folder.path() + QStringLiteral("/NookScenes/room/furniture/broken.png"));
        EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    void picture(const QString& path)
    {
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder.path() + u'/' + path, "PNG"));
    }

    QTemporaryDir folder;
    NookSceneAssets assets{ResourceBundle(folder.path())};
};

TEST_F(NookArtBundle, APictureIsReadOnceAndThenServedFromTheCache)
{
    const auto first = assets.image(QStringLiteral("lamp"), QStringLiteral("NookScenes/room/furniture"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), QSize(4, 2));
    const auto second = assets.image(QStringLiteral("lamp"), QStringLiteral("NookScenes/room/furniture"));
    EXPECT_EQ(second->cacheKey(), first->cacheKey());
    EXPECT_EQ(assets.fileReads(), 1);
}

TEST_F(NookArtBundle, ATopLevelPictureIsFoundForAnyFolderUnderItsOwnKey)
{
    EXPECT_TRUE(assets.image(QStringLiteral("shared"), QStringLiteral("NookScenes/a/furniture")));
    EXPECT_TRUE(assets.image(QStringLiteral("shared"), QStringLiteral("NookScenes/b/furniture")));
    EXPECT_EQ(assets.fileReads(), 2) << "two keys, two entries";
}

TEST_F(NookArtBundle, MissingAndUnreadableFilesAreRememberedAsMisses)
{
    for (const char* name : {"chair", "broken"}) {
        EXPECT_FALSE(assets.image(QString::fromLatin1(name), QStringLiteral("NookScenes/room/furniture")))
            << name;
        EXPECT_TRUE(
            assets.isKnownMiss(QString::fromLatin1(name), QStringLiteral("NookScenes/room/furniture")));
    }
    const int reads = assets.fileReads();
    picture(QStringLiteral("NookScenes/room/furniture/chair.png"));
    EXPECT_FALSE(assets.image(QStringLiteral("chair"), QStringLiteral("NookScenes/room/furniture")))
        << "a miss is final for the life of the loader";
    EXPECT_EQ(assets.fileReads(), reads);
}

TEST_F(NookArtBundle, TheProviderServesTheSamePictureByAddress)
{
    NookSceneImageProvider provider{ResourceBundle(folder.path())};
    const QUrl url =
        NookSceneImageSource::source(QStringLiteral("lamp"), QStringLiteral("NookScenes/room/furniture"));
    EXPECT_EQ(url.toString(), QStringLiteral("image://plumora-nook/NookScenes/room/furniture/lamp"));
    QSize size;
    const QImage image = provider.requestImage(url.path().mid(1), &size, {});
    EXPECT_EQ(size, QSize(4, 2));
    EXPECT_FALSE(image.isNull());
    EXPECT_TRUE(provider.requestImage(QStringLiteral("NookScenes/room/furniture/chair"), &size, {}).isNull());
    EXPECT_TRUE(
        provider.requestImage(QStringLiteral("NookScenes/room/../room/furniture/lamp"), &size, {}).isNull())
        << "an address never leads out of the nook's folders";
}

// Every picture the catalog names is a readable file of the program's resources.
TEST(NookArt, EveryPictureTheCatalogNamesIsShipped)
{
    NookSceneAssets shipped{ResourceBundle(sourcePath("resources"))};
    std::vector<PlumoraNookResource> named;
    for (const PlumoraNookScene& scene : PlumoraNookSceneCatalog::allScenes()) {
        named.push_back(scene.background);
        named.push_back(scene.preview);
        for (const PlumoraNookFurnitureItem& item : scene.furnitureItems) {
            named.push_back(item.asset);
            for (const auto& [side, asset] : item.assetBySide)
                named.push_back(asset);
        }
        for (const PlumoraNookFixedDecoration& decoration : scene.fixedDecorations)
            named.push_back(decoration.asset);
    }
    for (const PlumoraNookResource& resource : named)
        EXPECT_TRUE(shipped.image(resource.name, resource.subdirectory))
            << NookSceneAssets::key(resource.name, resource.subdirectory).toStdString();
}

} // namespace
} // namespace plumora::testing
