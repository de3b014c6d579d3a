#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using K = PlumoraNookFurnitureKind;

PlumoraNookFurnitureItem sceneItem(const char* id, K kind)
{
    return {.id = QString::fromLatin1(id),
            .title = QString::fromLatin1(id),
            .kind = kind,
            .asset = {},
            .assetBySide = {}};
}

PlumoraNookSlot sceneSlot(const char* id, std::set<K> kinds = {K::decor})
{
    return {
        .id = QString::fromLatin1(id), .title = QString::fromLatin1(id), .acceptedKinds = std::move(kinds)};
}

// --- Queries of a scene

TEST(NookScene, EditorKindsFollowDeclarationOrderNotItemOrder)
{
    PlumoraNookScene scene;
    EXPECT_TRUE(scene.editorKinds().empty());
    scene.furnitureItems = {sceneItem("a", K::floorDecor), sceneItem("b", K::decor),
                            sceneItem("c", K::wallpaper), sceneItem("d", K::decor)};
    EXPECT_EQ(scene.editorKinds(), (std::vector<K>{K::wallpaper, K::decor, K::floorDecor}));
}

TEST(NookScene, LookupsReturnTheFirstOfSharedIdsAndNothingForAnAbsentOne)
{
    PlumoraNookScene scene;
    scene.furnitureItems = {sceneItem("lamp", K::decor), sceneItem("lamp", K::wallpaper)};
    scene.slotList = {sceneSlot("left", {K::cushion}), sceneSlot("left", {K::decor})};
    EXPECT_EQ(scene.furnitureItem(QStringLiteral("lamp"))->kind, K::decor);
    EXPECT_EQ(scene.furnitureItem(std::nullopt), nullptr);
    EXPECT_EQ(scene.furnitureItem(QStringLiteral("chair")), nullptr);
    EXPECT_TRUE(scene.slot(QStringLiteral("left"))->accepts(K::cushion));
    EXPECT_EQ(scene.slot(QStringLiteral("right")), nullptr);
}

TEST(NookScene, FirstSlotIgnoresLocks)
{
    PlumoraNookScene scene;
    PlumoraNookSlot locked = sceneSlot("top");
    locked.unlockedBy = PlumoraNookSlotUnlock{QStringLiteral("missing"), {QStringLiteral("x")}};
    scene.slotList = {sceneSlot("couch", {K::cushion}), locked, sceneSlot("floor")};
    EXPECT_EQ(scene.firstSlot(K::decor)->id, QStringLiteral("top"));
    EXPECT_EQ(scene.firstSlot(K::wallpaper), nullptr);
}

TEST(NookScene, SideSpecificArtReplacesTheAssetOnlyForItsSide)
{
    PlumoraNookFurnitureItem lamp = sceneItem("lamp", K::decor);
    lamp.asset = {QStringLiteral("lamp"), QStringLiteral("f")};
    lamp.assetBySide = {{PlumoraNookSide::right, {QStringLiteral("lamp-right"), QStringLiteral("f")}}};
    EXPECT_EQ(lamp.assetForSide(PlumoraNookSide::left).name, QStringLiteral("lamp"));
    EXPECT_EQ(lamp.assetForSide(PlumoraNookSide::right).name, QStringLiteral("lamp-right"));
    EXPECT_EQ(lamp.assetForSide(std::nullopt).name, QStringLiteral("lamp"));
}

TEST(NookSlot, SideComesFromTheIdPrefixWithItsDash)
{
    const std::vector<std::pair<const char*, std::optional<PlumoraNookSide>>> cases{
        {"left-decor-back", PlumoraNookSide::left},
        {"right-decor-front", PlumoraNookSide::right},
        {"couch", std::nullopt},
        {"wallpaper", std::nullopt},
        {"leftover", std::nullopt},
    };
    for (const auto& [id, side] : cases)
        EXPECT_EQ(nookSide(QString::fromLatin1(id)), side) << id;
}

TEST(NookSlot, AFramesHeightFollowsAPositiveAspectRatioOnly)
{
    struct Row
    {
        const char* name;
        std::optional<double> ratio;
        PlumoraNookSize expected;
    };
    for (const Row& row : {Row{"ratio 2", 2.0, {60, 30}}, Row{"no ratio", std::nullopt, {60, 50}},
                           Row{"ratio 0", 0.0, {60, 50}}, Row{"negative ratio", -1.0, {60, 50}}}) {
        PlumoraNookSlot frame = sceneSlot("s");
        frame.size = {0.2, 0.25};
        frame.aspectRatio = row.ratio;
        EXPECT_EQ(frame.frameSize(300, 200), row.expected) << row.name;
    }
}

// --- JSON

TEST(NookJson, PointsAndKindsDecodeStrictly)
{
    EXPECT_EQ(record::decode<PlumoraNookPoint>(parseJson(std::string_view(R"({"x":0.5,"y":0.25})"))),
              (PlumoraNookPoint{0.5, 0.25}));
    EXPECT_THROW(record::decode<PlumoraNookPoint>(parseJson(std::string_view(R"({"x":0.5})"))),
                 JsonDecodeError);
    EXPECT_EQ(parseJson(std::string_view(R"("floorDecor")")).get<K>(), K::floorDecor);
    EXPECT_THROW((void)parseJson(std::string_view(R"("FloorDecor")")).get<K>(), JsonDecodeError);
}

TEST(NookJson, AStateNeedsAllThreeMembersOfTheirTypesAndKeepsAnyVersion)
{
    const auto decode = [](const char* text) {
        return record::decode<PlumoraCompanionNookCustomizationState>(parseJson(std::string_view(text)));
    };
    const auto state =
        decode(R"({"version":7,"selectedSceneID":"zuva-room","placementsBySlotID":{"couch":""}})");
    EXPECT_EQ(state.version, 7);
    EXPECT_EQ(state.selectedSceneID, QStringLiteral("zuva-room"));
    EXPECT_EQ(state.placementsBySlotID.at(QStringLiteral("couch")), QString());
    EXPECT_EQ(record::decode<PlumoraCompanionNookCustomizationState>(record::encode(state)), state);

    for (const char* broken : {R"({"selectedSceneID":"a","placementsBySlotID":{}})",
                               R"({"version":1,"selectedSceneID":"a","placementsBySlotID":[]})",
                               R"({"version":1,"selectedSceneID":null,"placementsBySlotID":{}})",
                               R"({"version":1,"selectedSceneID":"a","placementsBySlotID":{"couch":3}})"})
        EXPECT_THROW(decode(broken), JsonDecodeError) << broken;
}

} // namespace
} // namespace plumora::testing
