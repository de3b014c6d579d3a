#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using K = PlumoraNookFurnitureKind;
namespace Catalog = PlumoraNookSceneCatalog;

QStringList ids(const std::vector<PlumoraNookScene>& scenes)
{
    QStringList result;
    for (const PlumoraNookScene& scene : scenes)
        result.append(scene.id);
    return result;
}

const QStringList kSharedScenes{QStringLiteral("brisko-bedroom"), QStringLiteral("rainy-forest"),
                                QStringLiteral("sunflower-field"), QStringLiteral("mushroom-castle"),
                                QStringLiteral("crisplet-parade")};

// --- The catalog's queries

TEST(NookCatalog, ElevenScenesWithDistinctIdsAndEveryExclusiveKeyIsOne)
{
    const QStringList all = ids(Catalog::allScenes());
    EXPECT_EQ(all, (QStringList{QStringLiteral("brisko-bedroom"), QStringLiteral("zuva-room"),
                                QStringLiteral("snugglets-room"), QStringLiteral("doru-room"),
                                QStringLiteral("vavad-room"), QStringLiteral("wrenlo-room"),
                                QStringLiteral("quillet-room"), QStringLiteral("rainy-forest"),
                                QStringLiteral("sunflower-field"), QStringLiteral("mushroom-castle"),
                                QStringLiteral("crisplet-parade")}));
    for (const auto& [sceneID, companions] : Catalog::exclusiveSceneCompanionIDs())
        EXPECT_TRUE(all.contains(sceneID)) << sceneID.toStdString();
}

TEST(NookCatalog, ACompanionWithARoomIsOfferedThatRoomAlone)
{
    const std::vector<std::pair<const char*, const char*>> owners{
        {"zuva", "zuva-room"},         {"dizo", "zuva-room"},       {"doru", "doru-room"},
        {"mopwell", "snugglets-room"}, {"mochi", "snugglets-room"}, {"tansy", "snugglets-room"},
        {"pebble", "snugglets-room"},  {"bunny", "snugglets-room"}, {"vavad", "vavad-room"},
        {"wrenlo", "wrenlo-room"},     {"quillet", "quillet-room"}};
    for (const auto& [companion, room] : owners) {
        EXPECT_EQ(ids(Catalog::scenes(QString::fromLatin1(companion))),
                  QStringList{QString::fromLatin1(room)})
            << companion;
        EXPECT_EQ(Catalog::exclusiveSceneID(QString::fromLatin1(companion)), QString::fromLatin1(room))
            << companion;
    }
}

TEST(NookCatalog, AnyOtherCompanionIsOfferedTheFiveSharedScenes)
{
    for (const char* companion : {"doge", "", "ZUVA", "__plumora_default_progression__"}) {
        EXPECT_EQ(ids(Catalog::scenes(QString::fromLatin1(companion))), kSharedScenes) << companion;
        EXPECT_EQ(Catalog::exclusiveSceneID(QString::fromLatin1(companion)), std::nullopt) << companion;
    }
}

TEST(NookCatalog, AnUnknownIdGivesTheDefaultSceneWhoeverAsks)
{
    EXPECT_EQ(Catalog::scene(QStringLiteral("attic")).id, QStringLiteral("brisko-bedroom"));
    EXPECT_EQ(Catalog::scene(QString()).id, QStringLiteral("brisko-bedroom"));
    EXPECT_EQ(Catalog::scene(QStringLiteral("RAINY-FOREST")).id, QStringLiteral("brisko-bedroom"));
    EXPECT_EQ(Catalog::scene(QStringLiteral("rainy-forest")).id, QStringLiteral("rainy-forest"));
    EXPECT_EQ(Catalog::scene(QStringLiteral("zuva-room")).id, QStringLiteral("zuva-room"));
}

// Every scene: unique ids, defaults that name a slot and an item it takes, the companion in front.
TEST(NookCatalog, EveryScenesDefaultsFitTheirSlots)
{
    for (const PlumoraNookScene& scene : Catalog::allScenes()) {
        std::set<QString> slotIDs, itemIDs;
        for (const PlumoraNookSlot& slot : scene.slotList) {
            EXPECT_TRUE(slotIDs.insert(slot.id).second)
                << scene.id.toStdString() << " " << slot.id.toStdString();
            EXPECT_LT(slot.zIndex, scene.companionAnchor.zIndex) << scene.id.toStdString();
        }
        for (const PlumoraNookFurnitureItem& item : scene.furnitureItems)
            EXPECT_TRUE(itemIDs.insert(item.id).second)
                << scene.id.toStdString() << " " << item.id.toStdString();
        for (const auto& [slotID, itemID] : scene.defaultPlacements) {
            const PlumoraNookSlot* slot = scene.slot(slotID);
            const PlumoraNookFurnitureItem* item = scene.furnitureItem(itemID);
            ASSERT_TRUE(slot && item) << scene.id.toStdString() << " " << slotID.toStdString();
            EXPECT_TRUE(slot->accepts(item->kind)) << scene.id.toStdString() << " " << slotID.toStdString();
        }
        EXPECT_EQ(scene.companionAnchor.zIndex, 42);
    }
}

TEST(NookCatalog, ThePlainScenesHaveNothingToFurnish)
{
    for (const char* id : {"rainy-forest", "sunflower-field", "mushroom-castle", "crisplet-parade"}) {
        const PlumoraNookScene& scene = Catalog::scene(QString::fromLatin1(id));
        EXPECT_TRUE(scene.slotList.empty() && scene.furnitureItems.empty() && scene.editorKinds().empty())
            << id;
        EXPECT_EQ(scene.background, scene.preview) << id;
        EXPECT_EQ(scene.background.subdirectory, QStringLiteral("Nooks")) << id;
        EXPECT_TRUE(PlumoraCompanionNookCustomizationState{}.resolvedPlacements(scene).empty()) << id;
    }
    EXPECT_EQ(Catalog::scene(QStringLiteral("sunflower-field")).background.name,
              QStringLiteral("NookSunflowerField"));
}

} // namespace
} // namespace plumora::testing
