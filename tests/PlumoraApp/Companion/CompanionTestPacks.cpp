#include "CompanionTestPacks.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraCompanionKit/Catalog/CompanionPackFolderReader.h"
#include "TestSupport/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace plumora::testing {

CompanionPack playbackPack()
{
    QFile file(fixturePath(QStringLiteral("companion/playback-manifest.json")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return CompanionPack(CompanionPackManifest::decode(file.readAll()), CompanionPackSource::bundled,
                         QUrl::fromLocalFile(QStringLiteral("/nonexistent/tumble")));
}

QString testPackCatalogFolder()
{
    return buildPath(QStringLiteral("test-resources/CompanionPacks"));
}

CompanionPack pebblePack()
{
    return CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Pebble"),
                                               CompanionPackSource::bundled);
}

CompanionPack zuvaPack()
{
    return CompanionPackFolderReader::readPack(testPackCatalogFolder() + QStringLiteral("/Zuva"),
                                               CompanionPackSource::bundled);
}

void loadPackWithScene(CompanionSceneModel& scene, const CompanionPack& pack)
{
    auto loaded = NativeSpineScene::load(pack, &SpineCompanionSceneLoading::semanticCatalog);
    ASSERT_TRUE(loaded);
    scene.setSelectedPack(pack);
    scene.setCompanionAnimationSemantics(
        SpineCompanionSceneLoading::semanticCatalog(pack, loaded->runtimeAnimationNames()));
    scene.setCompanionScene(std::move(loaded));
}

} // namespace plumora::testing
