#include "LifecycleModelFixture.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"

#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "TestSupport/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace plumora::testing {
namespace {

class CompanionSceneLoad : public LifecycleModel
{
protected:
    // A copy of the default companion as the drop-in "aster" whose skeleton is cut short: the
    // pack library lists it, its scene cannot load.
    void dropInBrokenPack()
    {
        ASSERT_NO_FATAL_FAILURE(
            dropInCopy(buildPath(QStringLiteral("resources/CompanionPacks/Mochi")), QStringLiteral("Aster")));
        const QString target = dropInFolder(QStringLiteral("Aster"));
        QFile manifest(target + QStringLiteral("/manifest.json"));
        ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
        QByteArray text = manifest.readAll();
        manifest.close();
        text.replace("\"id\": \"mochi\"", "\"id\": \"aster\"")
            .replace("\"displayName\": \"Mochi\"", "\"displayName\": \"Aster\"");
        ASSERT_TRUE(text.contains("\"aster\""));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
        manifest.write(text);
        manifest.close();
        QDirIterator skeletons(target, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (skeletons.hasNext()) {
            const QString file = skeletons.next();
            if (file.endsWith(QStringLiteral("/manifest.json")) ||
                file.endsWith(QStringLiteral("/accessories.json")))
                continue;
            QFile skeleton(file);
            ASSERT_TRUE(skeleton.open(QIODevice::WriteOnly | QIODevice::Truncate));
            skeleton.write("{\"skeleton\": {");
        }
    }
};

TEST_F(CompanionSceneLoad, APersistedBrokenPackFallsBackToTheDefaultWithTheBanner)
{
    dropInBrokenPack();
    defaults->setString(QStringLiteral("plumora.selectedPackID"), QStringLiteral("aster"));
    makeModel();
    signIn();
    model->lifecycle().bootstrap();
    ASSERT_EQ(model->companionParts().companionScene->packs().size(), 11u) << "the broken pack is listed";

    // The default a first start prefers.
    ASSERT_TRUE(waitForScene());
    EXPECT_EQ(selectedID(), QStringLiteral("zuva"));
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.selectedPackID")), QStringLiteral("zuva"));
    EXPECT_EQ(model->desktopSubsystemParts().placement->placement->activationBannerMessage(),
              QStringLiteral("ZUVA"));
    EXPECT_TRUE(model->companionParts().companionScene->corruptPackIDs().isEmpty())
        << "a load that works forgets failures";
}

TEST_F(CompanionSceneLoad, ASwapToABrokenPackGivesWayInsteadOfAnInvisibleCompanion)
{
    dropInBrokenPack();
    startSignedIn();
    stage().setDesktopIsDragging(true);
    model->companionLifecycleParts().companionActivation->activateCompanion(QStringLiteral("aster"));
    advance(4.0);
    ASSERT_TRUE(waitUntil(
        [&] { return !model->companionLifecycleParts().companionActivation->companionSwapRunning(); },
        std::chrono::seconds(20)));
    advance(0.1);

    EXPECT_EQ(selectedID(), QStringLiteral("mochi"));
    EXPECT_EQ(model->desktopSubsystemParts().placement->placement->activationBannerMessage(),
              QStringLiteral("MOCHI"));
    EXPECT_TRUE(waitForScene());
}

TEST_F(CompanionSceneLoad, AStaleLoadIsDroppedByItsGeneration)
{
    startSignedIn();
    auto* selection = model->companionParts().companionSelection.get();
    const auto& packs = model->companionParts().companionScene->packs();
    const auto tansy = std::find_if(packs.begin(), packs.end(), [](const CompanionPack& pack) {
        return pack.id() == QStringLiteral("tansy");
    });
    const auto mochi = std::find_if(packs.begin(), packs.end(), [](const CompanionPack& pack) {
        return pack.id() == QStringLiteral("mochi");
    });
    ASSERT_NE(tansy, packs.end());
    ASSERT_NE(mochi, packs.end());

    selection->setSelectedPack(*tansy, std::nullopt, true);
    const auto tansyGeneration = selection->activePackSceneLoadGeneration();
    selection->setSelectedPack(*mochi, std::nullopt, true);
    EXPECT_GT(selection->activePackSceneLoadGeneration(), tansyGeneration);
    ASSERT_TRUE(
        waitUntil([&] { return !model->companionParts().companionScene->companionSceneLoadPending(); },
                  std::chrono::seconds(20)));

    const auto scene = model->companionParts().companionScene->companionScene();
    ASSERT_NE(scene, nullptr);
    const QStringList names = scene->runtimeAnimationNames();
    EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                            [](const QString& name) { return name.startsWith(QStringLiteral("mochi_")); }));
    EXPECT_FALSE(std::any_of(names.begin(), names.end(),
                             [](const QString& name) { return name.startsWith(QStringLiteral("tansy_")); }));
}

TEST_F(CompanionSceneLoad, WithoutACompanionThePreviewSymbolIsSparkles)
{
    startSignedIn();
    EXPECT_EQ(model->companionParts().companionScene->previewSymbolName(), QStringLiteral("face.smiling"));
    model->companionParts().companionSelection->setSelectedPack(std::nullopt, std::nullopt, true);
    EXPECT_EQ(model->companionParts().companionScene->previewSymbolName(), QStringLiteral("sparkles"));
    EXPECT_FALSE(model->companionParts().companionScene->companionSceneLoadPending());
    EXPECT_FALSE(defaults->string(QStringLiteral("plumora.selectedPackID")).has_value());
}

} // namespace
} // namespace plumora::testing
