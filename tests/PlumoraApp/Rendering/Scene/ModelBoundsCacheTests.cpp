// The model bounds kept between launches: a kept entry gives exactly the bounds a fresh sampling
// gives, and an entry that is damaged or belongs to other inputs is sampled anew.

#include "PlumoraApp/Rendering/Scene/ModelBoundsCache.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"
#include "SceneFixtures.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace plumora;
using namespace plumora::testing;

namespace {

NativeSpineSemanticCatalogBuilder boundsCatalogOf(std::vector<NativeSpineSemanticEntry> entries)
{
    return [entries](const CompanionPack&, const QStringList&) {
        return NativeSpineSemanticCatalog{entries, {}};
    };
}

class KeptModelBounds : public ::testing::Test
{
protected:
    // The bounds of `inputs`, counting the samplings.
    std::optional<QRectF> boundsOf(const QList<QByteArray>& inputs,
                                   QRectF computed = QRectF(-12.5, -80.25, 40, 96))
    {
        return cache.bounds(atlas, inputs, [&]() -> std::optional<QRectF> {
            ++samplings;
            return computed;
        });
    }

    QTemporaryDir cacheFolder;
    ModelBoundsCache cache{cacheFolder.path() + QStringLiteral("/model-bounds")};
    QString atlas = QStringLiteral("/packs/pebble/pebble.atlas");
    int samplings = 0;
};

} // namespace

TEST(ModelBoundsCacheSkeleton, KeptBoundsEqualTheSampledOnesForEachPack)
{
    const struct
    {
        const char* name;
        CompanionPack pack;
        NativeSpineSemanticCatalogBuilder catalog;
        bool posed; // false: nothing to sample, the unit square stays
    } packs[] = {
        {"rig", rigPack(), boundsCatalogOf({{"wave", {"wave"}, {}}}), true},
        {"rig without roles", rigPack(), {}, false},
        {"pebble", pebblePack(), {}, true},
    };
    for (const auto& pack : packs) {
        SCOPED_TRACE(pack.name);
        QTemporaryDir cacheFolder;
        const ModelBoundsCache cache(cacheFolder.path() + QStringLiteral("/model-bounds"));
        const auto sampled = NativeSpineSharedSkeleton::load(pack.pack, pack.catalog);
        const auto first = NativeSpineSharedSkeleton::load(pack.pack, pack.catalog, nullptr, &cache);
        const auto kept = NativeSpineSharedSkeleton::load(pack.pack, pack.catalog, nullptr, &cache);
        ASSERT_TRUE(sampled && first && kept);
        EXPECT_EQ(sampled->modelBounds().height() > 10, pack.posed);
        EXPECT_EQ(first->modelBounds(), sampled->modelBounds());
        EXPECT_EQ(kept->modelBounds(), sampled->modelBounds());
        EXPECT_EQ(kept->makeScene("", {}, {}, std::nullopt)->modelBounds(), sampled->modelBounds());
    }
}

TEST(ModelBoundsCacheSkeleton, OtherSampledAnimationsAreSampledAgain)
{
    QTemporaryDir cacheFolder;
    const ModelBoundsCache cache(cacheFolder.path() + QStringLiteral("/model-bounds"));
    const auto idleOnly = NativeSpineSharedSkeleton::load(rigPack(), {}, nullptr, &cache);
    const NativeSpineSemanticCatalogBuilder waving = boundsCatalogOf({{"wave", {"wave"}, {}}});
    const auto withWave = NativeSpineSharedSkeleton::load(rigPack(), waving, nullptr, &cache);
    ASSERT_TRUE(idleOnly && withWave);
    EXPECT_EQ(idleOnly->modelBounds(), NativeSpineSharedSkeleton::load(rigPack(), {})->modelBounds());
    EXPECT_EQ(withWave->modelBounds(), NativeSpineSharedSkeleton::load(rigPack(), waving)->modelBounds());
}

TEST_F(KeptModelBounds, ASoundEntryIsUsedWithoutSampling)
{
    const QList<QByteArray> inputs{"skeleton", "atlas"};
    EXPECT_EQ(boundsOf(inputs), QRectF(-12.5, -80.25, 40, 96));
    EXPECT_TRUE(QFile::exists(cache.entryPath(atlas)));
    EXPECT_EQ(boundsOf(inputs, QRectF(0, 0, 1, 1)), QRectF(-12.5, -80.25, 40, 96));
    EXPECT_EQ(samplings, 1);
}

TEST_F(KeptModelBounds, NoBoundsAreNotKept)
{
    EXPECT_EQ(cache.bounds(atlas, {"a"}, [] { return std::optional<QRectF>(); }), std::nullopt);
    EXPECT_FALSE(QFile::exists(cache.entryPath(atlas)));
}

TEST_F(KeptModelBounds, ADamagedOrForeignEntryIsSampledAnewAndWrittenOver)
{
    const QList<QByteArray> inputs{"skeleton", "atlas"};
    const struct
    {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
        QList<QByteArray> inputs;
    } cases[] = {
        {"empty", [](QByteArray) { return QByteArray(); }, inputs},
        {"cut short", [](QByteArray entry) { return entry.left(entry.size() - 3); }, inputs},
        {"longer", [](QByteArray entry) { return entry + "x"; }, inputs},
        {"a bounds byte flipped",
         [](QByteArray entry) { return entry.replace(20, 1, QByteArray(1, char(entry[20] ^ 0x40))); },
         inputs},
        {"its own hash flipped",
         [](QByteArray entry) {
             const qsizetype last = entry.size() - 1;
             return entry.replace(last, 1, QByteArray(1, char(entry[last] ^ 1)));
         },
         inputs},
        {"another magic", [](QByteArray entry) { return entry.replace(0, 2, "XX"); }, inputs},
        {"another skeleton", [](QByteArray entry) { return entry; }, {"skeleton2", "atlas"}},
        {"a byte moved between inputs", [](QByteArray entry) { return entry; }, {"skeleto", "natlas"}},
        {"one input more", [](QByteArray entry) { return entry; }, {"skeleton", "atlas", ""}},
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        ASSERT_TRUE(QFile::remove(cache.entryPath(atlas)) || samplings == 0);
        samplings = 0;
        boundsOf(inputs);
        ASSERT_EQ(samplings, 1);
        plumora::testing::writeFileBytes(
            cache.entryPath(atlas), damaged.damage(plumora::testing::readFileBytes(cache.entryPath(atlas))));

        EXPECT_EQ(boundsOf(damaged.inputs, QRectF(1, 2, 3, 4)), QRectF(1, 2, 3, 4));
        EXPECT_EQ(samplings, 2);
        // Written over: the next launch takes the new sampling.
        EXPECT_EQ(boundsOf(damaged.inputs, QRectF(9, 9, 9, 9)), QRectF(1, 2, 3, 4));
        EXPECT_EQ(samplings, 2);
    }
}

TEST_F(KeptModelBounds, EachAtlasHasItsOwnEntry)
{
    const QList<QByteArray> inputs{"skeleton"};
    boundsOf(inputs, QRectF(0, 0, 10, 10));
    atlas = QStringLiteral("/packs/other/other.atlas");
    EXPECT_EQ(boundsOf(inputs, QRectF(0, 0, 20, 20)), QRectF(0, 0, 20, 20));
    EXPECT_EQ(samplings, 2);
}
