// Scene loading and the shared skeleton: what a scene takes from its pack, its model bounds, and
// the failures of unusable packs.

#include "PlumoraApp/Rendering/Scene/NativeSpineSceneLoading.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeError.h"
#include "PlumoraSkeletalRuntime/Skeleton.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "PlumoraSkeletalRuntime/Slot.h"
#include "SceneFixtures.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace plumora;
using namespace plumora::testing;

namespace {

NativeSpineSemanticCatalogBuilder catalogOf(std::vector<NativeSpineSemanticEntry> entries)
{
    return [entries](const CompanionPack&, const QStringList&) {
        return NativeSpineSemanticCatalog{entries, {}};
    };
}

// A copy of the rig in a temporary folder, to break.
class BrokenRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"manifest.json", "rig.atlas", "rig.json", "rig.png"})
            ASSERT_TRUE(
                QFile::copy(fixturePath(QStringLiteral("scenes/rig/") + name), folder.filePath(name)));
    }
    void overwrite(const QString& name, const QByteArray& bytes)
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void replaceInManifest(const QByteArray& from, const QByteArray& to)
    {
        QFile file(folder.filePath("manifest.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll();
        file.close();
        ASSERT_TRUE(text.contains(from));
        overwrite("manifest.json", text.replace(from, to));
    }
    CompanionPack pack() const { return packAt(folder.path()); }

    QTemporaryDir folder;
};

TEST(NativeSpineSceneLoading, RigSceneTakesItsSettingsFromTheManifestAndSkeleton)
{
    const auto scene = loadScene(rigPack());
    ASSERT_TRUE(scene);
    EXPECT_TRUE(scene->ownsSkeletonResources());
    // No idle list in the manifest: the alphabetically first animation.
    EXPECT_EQ(scene->defaultAnimationName(), QString("idle"));
    EXPECT_EQ(scene->runtimeAnimationNames(), QStringList({"idle", "nod", "still", "wave"}));
    EXPECT_EQ(scene->defaultSkinName(), QString("base")); // first available skin, no display section
    EXPECT_FLOAT_EQ(scene->defaultMixDuration(), 0.25f);
    EXPECT_FLOAT_EQ(scene->overlayMixDuration(), 0.14f);
    EXPECT_FLOAT_EQ(scene->mixDurationOverride("idle", "wave"), 0.1f);
    EXPECT_FLOAT_EQ(scene->mixDurationOverride("wave", "idle"), 0.25f);
    EXPECT_EQ(scene->zeroMixAnimationNames(), QSet<QString>({"wave", "nod", "still"}));
    ASSERT_TRUE(scene->presentationConfig());
    EXPECT_EQ(scene->presentationConfig()->referenceSlotName, "mouth");
    EXPECT_EQ(scene->presentationConfig()->hiddenSlotNames, QStringList({"fx_glow"}));
    EXPECT_TRUE(scene->hasBone("capeTip"));
    EXPECT_FALSE(scene->hasBone("wing"));
    EXPECT_TRUE(scene->keysBone("wave", "head"));
    EXPECT_FALSE(scene->keysBone("wave", "body"));
    EXPECT_EQ(scene->keyedBoneCount("still"), 0);
    EXPECT_EQ(scene->keyedBoneCount("missing"), 0);
    EXPECT_EQ(scene->atlasPageImages().size(), 1);
    EXPECT_DOUBLE_EQ(scene->duration(std::nullopt), 2.0);
    EXPECT_DOUBLE_EQ(scene->duration(QString("wave")), 1.0);
    EXPECT_DOUBLE_EQ(scene->duration(QString("missing")), 0.0);
}

TEST(NativeSpineSceneLoading, GeneratedPackPlaysItsFirstIdleWithItsMixing)
{
    const auto scene = loadScene(pebblePack());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->defaultAnimationName(), QString("pebble_idle_A"));
    EXPECT_FLOAT_EQ(scene->defaultMixDuration(), 0.2f);
    EXPECT_FLOAT_EQ(scene->overlayMixDuration(), 0.2f);
    EXPECT_FLOAT_EQ(scene->mixDurationOverride("pebble_jumping_A_phase1", "pebble_jumping_A_phase2"), 0.05f);
    // disableMixing is false: no zero-mix animations although the three names exist.
    EXPECT_TRUE(scene->zeroMixAnimationNames().isEmpty());
    EXPECT_EQ(scene->atlasPageImages().size(), 2);
    // The manifest's referenced animations alone give the figure real bounds.
    const QRectF bounds = scene->modelBounds();
    EXPECT_GT(bounds.width(), 10);
    EXPECT_GT(bounds.height(), 10);
}

TEST(NativeSpineSceneLoading, ModelBoundsComeFromAnimationsWithAModelRole)
{
    // The rig's manifest names no animations, so only the catalog can contribute.
    EXPECT_EQ(loadScene(rigPack())->modelBounds(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(loadScene(rigPack(), catalogOf({{"wave", {"wave", "effect"}, {}}}))->modelBounds(),
              QRectF(0, 0, 1, 1));
    EXPECT_EQ(loadScene(rigPack(), catalogOf({{"wave", {"legacyish"}, {}}}))->modelBounds(),
              QRectF(0, 0, 1, 1));

    const QRectF bounds = loadScene(rigPack(), catalogOf({{"wave", {"wave"}, {}}}))->modelBounds();
    // The body square (40 wide around x = 0, from y = 0 to 40) and what the head carries, grown
    // by 2 on every side; the additive glow and the hat reach highest.
    EXPECT_NEAR(bounds.x(), -22, 0.01);
    EXPECT_NEAR(bounds.y(), -2, 0.01);
    EXPECT_GT(bounds.y() + bounds.height(), 90);
}

TEST(NativeSpineSceneLoading, ModelBoundsListPutsReferencedNamesFirstEachOnce)
{
    const CompanionPack pebble = pebblePack();
    const QStringList list = sceneLoading::modelBoundsAnimationNames(
        pebble, {{{"zz_extra", {"dance"}, {}}, {"pebble_idle_A", {"blink"}, {}}, {"", {"pet"}, {}}}, {}});
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.back(), "zz_extra");
    EXPECT_EQ(list.count("pebble_idle_A"), 1);
    QStringList referenced = list.mid(0, list.size() - 1);
    EXPECT_TRUE(std::is_sorted(referenced.begin(), referenced.end()));
}

// The runtime's own reader gives the names: every bone of the skeleton, and per animation the
// bones its bone timelines key (none for one that keys only slots).
TEST(NativeSpineSceneLoading, BoneNamesComeFromTheLoadedSkeletonData)
{
    const auto scene = loadScene(rigPack());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->availableBoneNames(),
              (QSet<QString>{"root", "body", "head", "cape", "capeTip", "tail"}));
    EXPECT_TRUE(scene->keysBone("idle", "body"));
    EXPECT_FALSE(scene->keysBone("idle", "head"));
    EXPECT_TRUE(scene->keysBone("wave", "head"));
    EXPECT_EQ(scene->keyedBoneCount("nod"), 1);
    EXPECT_EQ(scene->keyedBoneCount("still"), 0);
}

TEST_F(BrokenRig, PackWithoutSpineRecordHasNoSceneAndNoError)
{
    replaceInManifest("\"rendering\"", "\"renderingOff\"");
    EXPECT_EQ(NativeSpineScene::load(pack(), {}), nullptr);
    EXPECT_EQ(NativeSpineSharedSkeleton::load(pack(), {}), nullptr);
}

TEST_F(BrokenRig, EmptyAtlasFailsAsCorruptContent)
{
    overwrite("rig.atlas", {});
    EXPECT_THROW(NativeSpineScene::load(pack(), {}), skeletal::NativeSpineRuntimeError);
}

TEST_F(BrokenRig, MissingSkeletonFileFailsAsAReadError)
{
    ASSERT_TRUE(QFile::remove(folder.filePath("rig.json")));
    EXPECT_THROW(NativeSpineScene::load(pack(), {}), IoError);
}

TEST_F(BrokenRig, RejectedSkeletonFailsAsCorruptContent)
{
    overwrite("rig.json", "{\"bones\": [}");
    EXPECT_THROW(NativeSpineScene::load(pack(), {}), skeletal::NativeSpineRuntimeError);
}

TEST_F(BrokenRig, HiddenPrefixThatIsEmptyHidesEverySlot)
{
    replaceInManifest("\"hiddenSlotPrefixes\": [\"fx_\"]", "\"hiddenSlotPrefixes\": [\"\"]");
    const auto scene = loadScene(pack());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->presentationConfig()->hiddenSlotNames.size(), 7);
}

TEST(NativeSpineSharedSkeleton, ScenesShareTheAtlasAndKeepTheSkeletonAlive)
{
    auto shared = NativeSpineSharedSkeleton::load(rigPack(), catalogOf({{"wave", {"wave"}, {}}}));
    ASSERT_TRUE(shared);
    EXPECT_GT(shared->modelBounds().height(), 10);
    auto first = shared->makeScene("base", {}, {}, std::nullopt);
    auto second = shared->makeScene("base", {"crown"}, {}, QString("wave"));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->ownsSkeletonResources());
    EXPECT_EQ(first->atlasPages(), second->atlasPages());
    EXPECT_EQ(first->atlasPages(), shared->atlasPages());
    EXPECT_EQ(first->modelBounds(), shared->modelBounds());
    EXPECT_EQ(first->defaultAnimationName(), QString("idle"));
    EXPECT_EQ(second->defaultAnimationName(), QString("wave"));
    EXPECT_FLOAT_EQ(first->mixDurationOverride("idle", "wave"), 0.1f);

    std::weak_ptr<NativeSpineSharedSkeleton> watch = shared;
    shared.reset();
    EXPECT_FALSE(watch.expired());
    // Still drawable without the shared skeleton's own owner.
    drawFrame(*second, basePlayback("wave"), 0.25);
    first.reset();
    second.reset();
    EXPECT_TRUE(watch.expired());
}

// A pack that keeps its figure in the skeleton's default skin: a slot a scene suppresses stays
// empty though the default skin, which the runtime falls back on, still holds its attachment.
TEST_F(BrokenRig, ASuppressedSlotStaysEmptyWhenTheDefaultSkinFillsIt)
{
    QFile file(folder.filePath("rig.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    ASSERT_TRUE(text.contains("\"name\": \"base\""));
    overwrite("rig.json", text.replace("\"name\": \"base\"", "\"name\": \"default\""));
    auto shared = NativeSpineSharedSkeleton::load(pack(), catalogOf({{"wave", {"wave"}, {}}}));
    ASSERT_TRUE(shared);
    auto scene = shared->makeScene("default", {"crown"}, {"hair"}, QString("wave"));
    ASSERT_TRUE(scene);
    for (const double at : {0.0, 0.25, 0.1}) {
        drawFrame(*scene, basePlayback("wave"), at);
        skeletal::Skeleton& skeleton = scene->drawableUnlocked().skeleton();
        EXPECT_EQ(skeleton.findSlot("hair")->attachment(), nullptr) << at;
        EXPECT_NE(skeleton.findSlot("body")->attachment(), nullptr) << at;
    }
}

TEST(NativeSpineSharedSkeleton, SeparatelyLoadedScenesShareNothing)
{
    const auto one = loadScene(rigPack());
    const auto two = loadScene(rigPack());
    EXPECT_NE(one->atlasPages(), two->atlasPages());
}

} // namespace
