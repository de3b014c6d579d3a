#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"
#include "TestSupport/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using K = PlumoraNookFurnitureKind;
namespace Catalog = PlumoraNookSceneCatalog;

// What one room must be: its slots in order, the kinds its editor offers, where each kind goes
// first, the slots that cannot be emptied and the titles of its decor places.
struct Room
{
    const char* id;
    QStringList slotIDs;
    std::vector<K> editorKinds;
    std::map<K, QString> firstSlot;
    std::set<QString> notClearable;
};

QStringList slotIDs(const PlumoraNookScene& scene)
{
    QStringList result;
    for (const PlumoraNookSlot& slot : scene.slotList)
        result.append(slot.id);
    return result;
}

class NookRooms : public ::testing::TestWithParam<Room>
{
};

TEST_P(NookRooms, SlotsKindsAndClearing)
{
    const Room& room = GetParam();
    const PlumoraNookScene& scene = Catalog::scene(QString::fromLatin1(room.id));
    ASSERT_EQ(scene.id, QString::fromLatin1(room.id));
    EXPECT_EQ(slotIDs(scene), room.slotIDs);
    EXPECT_EQ(scene.editorKinds(), room.editorKinds);
    for (const K kind : allCases<K>) {
        const auto expected = room.firstSlot.find(kind);
        const PlumoraNookSlot* first = scene.firstSlot(kind);
        if (expected == room.firstSlot.end())
            EXPECT_EQ(first, nullptr) << rawValue(kind).toStdString();
        else
            EXPECT_TRUE(first && first->id == expected->second) << rawValue(kind).toStdString();
    }
    for (const PlumoraNookSlot& slot : scene.slotList)
        EXPECT_EQ(slot.isClearable, !room.notClearable.contains(slot.id)) << slot.id.toStdString();
}

const QString decor = QStringLiteral("left-decor-back");

INSTANTIATE_TEST_SUITE_P(
    Catalog, NookRooms,
    ::testing::Values(
        Room{"brisko-bedroom",
             {QStringLiteral("wallpaper"), QStringLiteral("window-view"), QStringLiteral("cushions"),
              QStringLiteral("left-decor"), QStringLiteral("right-decor")},
             {K::wallpaper, K::windowView, K::cushion, K::decor},
             {{K::wallpaper, QStringLiteral("wallpaper")},
              {K::windowView, QStringLiteral("window-view")},
              {K::cushion, QStringLiteral("cushions")},
              {K::decor, QStringLiteral("left-decor")}},
             {}},
        Room{"zuva-room",
             {QStringLiteral("wallpaper"), QStringLiteral("window-view"), QStringLiteral("couch"),
              QStringLiteral("left-decor-back"), QStringLiteral("left-decor-front"),
              QStringLiteral("right-decor-back"), QStringLiteral("right-decor-front")},
             {K::wallpaper, K::windowView, K::cushion, K::decor},
             {{K::wallpaper, QStringLiteral("wallpaper")},
              {K::windowView, QStringLiteral("window-view")},
              {K::cushion, QStringLiteral("couch")},
              {K::decor, QStringLiteral("left-decor-back")}},
             {QStringLiteral("window-view"), QStringLiteral("couch")}},
        Room{"snugglets-room",
             {QStringLiteral("couch"), QStringLiteral("left-wall"), QStringLiteral("left-floor"),
              QStringLiteral("right-decor-a"), QStringLiteral("right-decor-b")},
             {K::cushion, K::decor, K::wallDecor, K::floorDecor},
             {{K::cushion, QStringLiteral("couch")},
              {K::decor, QStringLiteral("right-decor-a")},
              {K::wallDecor, QStringLiteral("left-wall")},
              {K::floorDecor, QStringLiteral("left-floor")}},
             {QStringLiteral("couch")}},
        Room{"doru-room",
             {QStringLiteral("window-view"), QStringLiteral("couch"), QStringLiteral("left-decor-a"),
              QStringLiteral("left-decor-b"), QStringLiteral("right-decor-a"),
              QStringLiteral("right-decor-b")},
             {K::windowView, K::cushion, K::decor},
             {{K::windowView, QStringLiteral("window-view")},
              {K::cushion, QStringLiteral("couch")},
              {K::decor, QStringLiteral("left-decor-a")}},
             {QStringLiteral("window-view"), QStringLiteral("couch")}},
        Room{"vavad-room",
             {QStringLiteral("wallpaper"), QStringLiteral("left-wall"), QStringLiteral("right-wall"),
              QStringLiteral("cushions"), QStringLiteral("left-decor-back"),
              QStringLiteral("right-decor-front"), QStringLiteral("right-decor-back"),
              QStringLiteral("window-view"), QStringLiteral("left-decor-nightstand-top"),
              QStringLiteral("couch-nightstand-top")},
             {K::wallpaper, K::windowView, K::cushion, K::decor, K::wallDecor, K::floorDecor},
             {{K::wallpaper, QStringLiteral("wallpaper")},
              {K::windowView, QStringLiteral("window-view")},
              {K::cushion, QStringLiteral("cushions")},
              {K::decor, QStringLiteral("left-decor-back")},
              {K::wallDecor, QStringLiteral("left-wall")},
              {K::floorDecor, QStringLiteral("left-decor-back")}},
             {QStringLiteral("wallpaper"), QStringLiteral("window-view")}},
        Room{"wrenlo-room",
             {QStringLiteral("wallpaper"), QStringLiteral("left-wall"), QStringLiteral("right-wall"),
              QStringLiteral("cushions"), QStringLiteral("left-decor-front"),
              QStringLiteral("right-decor-front"), QStringLiteral("right-decor-back"),
              QStringLiteral("window-view"), QStringLiteral("left-decor-cupboard-top-a"),
              QStringLiteral("left-decor-cupboard-top-b"), QStringLiteral("left-decor-cupboard-top-c"),
              QStringLiteral("couch-nightstand-top"), QStringLiteral("right-wall-b"),
              QStringLiteral("left-decor-front-top"), QStringLiteral("right-decor-front-top"),
              QStringLiteral("right-decor-back-top")},
             {K::wallpaper, K::windowView, K::cushion, K::decor, K::wallDecor, K::floorDecor},
             {{K::wallpaper, QStringLiteral("wallpaper")},
              {K::windowView, QStringLiteral("window-view")},
              {K::cushion, QStringLiteral("cushions")},
              {K::decor, QStringLiteral("left-decor-front")},
              {K::wallDecor, QStringLiteral("left-wall")},
              {K::floorDecor, QStringLiteral("left-decor-front")}},
             {QStringLiteral("wallpaper"), QStringLiteral("window-view")}},
        Room{"quillet-room",
             {QStringLiteral("wallpaper"), QStringLiteral("left-wall"), QStringLiteral("right-wall"),
              QStringLiteral("cushions"), QStringLiteral("right-decor-front"),
              QStringLiteral("right-decor-back"), QStringLiteral("window-view"),
              QStringLiteral("left-wall-b"), QStringLiteral("right-wall-b"),
              QStringLiteral("nightstand-decor"), QStringLiteral("left-cupboard-decor-a"),
              QStringLiteral("left-cupboard-decor-b"), QStringLiteral("left-cupboard-decor-c"),
              QStringLiteral("right-decor-front-top"), QStringLiteral("right-decor-back-top")},
             {K::wallpaper, K::windowView, K::cushion, K::decor, K::wallDecor, K::floorDecor},
             {{K::wallpaper, QStringLiteral("wallpaper")},
              {K::windowView, QStringLiteral("window-view")},
              {K::cushion, QStringLiteral("cushions")},
              {K::decor, QStringLiteral("right-decor-front")},
              {K::wallDecor, QStringLiteral("left-wall")},
              {K::floorDecor, QStringLiteral("right-decor-front")}},
             {QStringLiteral("wallpaper"), QStringLiteral("window-view")}}),
    [](const ::testing::TestParamInfo<Room>& info) {
        std::string name = info.param.id;
        std::erase(name, '-');
        return name;
    });

// --- What the tables above do not show

QStringList decorTitles(const PlumoraNookScene& scene)
{
    QStringList titles;
    for (const PlumoraNookSlot& slot : scene.slotList)
        if (slot.accepts(K::decor))
            titles.append(slot.title);
    return titles;
}

QStringList lettered(char last)
{
    QStringList titles;
    for (char letter = 'A'; letter <= last; ++letter)
        titles.append(QStringLiteral("Decor ") + QChar::fromLatin1(letter));
    return titles;
}

TEST(NookPebblePals, DecorPlacesAreLetteredInListOrderLockedOnesIncluded)
{
    EXPECT_EQ(decorTitles(Catalog::scene(QStringLiteral("vavad-room"))), lettered('E'));
    EXPECT_EQ(decorTitles(Catalog::scene(QStringLiteral("wrenlo-room"))), lettered('J'));
    EXPECT_EQ(decorTitles(Catalog::scene(QStringLiteral("quillet-room"))), lettered('H'));
    EXPECT_EQ(Catalog::scene(QStringLiteral("quillet-room")).slot(QStringLiteral("right-wall-b"))->title,
              QStringLiteral("Right Wall B"));
}

TEST(NookPebblePals, TheSharedLayoutDropsExactlyTheExcludedSlots)
{
    const auto build = [](std::set<QString> excluded) {
        return slotIDs({.slotList = Catalog::pebblePalsSlots(0.3, {0.1, 0.2}, 0.7, {0.1, 0.2}, {0.5, 0.5},
                                                             {0.1, 0.1}, 0.1, 0.8, 0.9, 0.6, excluded)});
    };
    EXPECT_EQ(build({}).size(), 8);
    EXPECT_EQ(build({QStringLiteral("left-decor-back"), QStringLiteral("left-decor-front"),
                     QStringLiteral("right-decor-front"), QStringLiteral("right-decor-back")}),
              (QStringList{QStringLiteral("wallpaper"), QStringLiteral("left-wall"),
                           QStringLiteral("right-wall"), QStringLiteral("cushions")}));
}

TEST(NookPebblePals, FloorDecorFitsOnlyTheFloorPlaces)
{
    const PlumoraNookScene& vavad = Catalog::scene(QStringLiteral("vavad-room"));
    QStringList floor, decorPlaces;
    for (const PlumoraNookSlot& slot : vavad.slotList) {
        if (slot.accepts(K::floorDecor))
            floor.append(slot.id);
        if (slot.accepts(K::decor))
            decorPlaces.append(slot.id);
    }
    EXPECT_EQ(floor, (QStringList{QStringLiteral("left-decor-back"), QStringLiteral("right-decor-front"),
                                  QStringLiteral("right-decor-back")}));
    EXPECT_EQ(decorPlaces.size(), 5);
}

TEST(NookWrenloRoom, ABooksNightstandUnlocksOnlyThePlaceAboveIt)
{
    const PlumoraNookScene& scene = Catalog::scene(QStringLiteral("wrenlo-room"));
    const auto tops = [&](const PlumoraCompanionNookCustomizationState& state) {
        QStringList unlocked;
        for (const char* id : {"left-decor-front-top", "right-decor-front-top", "right-decor-back-top"})
            if (state.isUnlocked(*scene.slot(QString::fromLatin1(id)), scene))
                unlocked.append(QString::fromLatin1(id));
        return unlocked;
    };
    EXPECT_TRUE(tops({}).isEmpty());
    EXPECT_EQ(tops({.placementsBySlotID = {{QStringLiteral("right-decor-back"),
                                            QStringLiteral("wrenlo_furniture_nightstand_books_white")}}}),
              QStringList{QStringLiteral("right-decor-back-top")});
}

TEST(NookQuilletRoom, EitherNightstandUnlocksThePlaceAboveIt)
{
    const PlumoraNookScene& scene = Catalog::scene(QStringLiteral("quillet-room"));
    const PlumoraNookSlot& top = *scene.slot(QStringLiteral("right-decor-front-top"));
    for (const auto& [item, unlocked] :
         std::vector<std::pair<const char*, bool>>{{"quillet_furniture_nightstand_blue_books", true},
                                                   {"quillet_furniture_nightstand_white", true},
                                                   {"quillet_decor_bean_bag", false}}) {
        const PlumoraCompanionNookCustomizationState state{
            .placementsBySlotID = {{QStringLiteral("right-decor-front"), QString::fromLatin1(item)}}};
        EXPECT_EQ(state.isUnlocked(top, scene), unlocked) << item;
    }
    EXPECT_EQ(scene.slot(QStringLiteral("nightstand-decor"))->side(), std::nullopt);
}

TEST(NookDoruRoom, MirroredWindowsAndSidedDecor)
{
    const PlumoraNookScene& scene = Catalog::scene(QStringLiteral("doru-room"));
    const PlumoraNookSlot& window = *scene.slot(QStringLiteral("window-view"));
    EXPECT_EQ(window.frameSize(400, 200), (PlumoraNookSize{44, 44}));
    EXPECT_DOUBLE_EQ(window.anchor.x * 400, 132);
    ASSERT_TRUE(window.mirrorAnchor);
    EXPECT_DOUBLE_EQ(window.mirrorAnchor->x * 400, 268);

    const PlumoraNookFurnitureItem& lamp = *scene.furnitureItem(QStringLiteral("decor-lamp"));
    EXPECT_EQ(lamp.assetForSide(PlumoraNookSide::left).name, QStringLiteral("decor-left-lamp"));
    EXPECT_EQ(lamp.assetForSide(std::nullopt).name, QStringLiteral("decor-left-lamp"));
    EXPECT_EQ(lamp.assetForSide(PlumoraNookSide::right).name, QStringLiteral("decor-right-lamp"));
    EXPECT_EQ(scene.furnitureItem(QStringLiteral("windows-round"))->assetForSide(PlumoraNookSide::right).name,
              QStringLiteral("windows-round"));
    EXPECT_TRUE(scene.perSideUniqueness);
}

TEST(NookZuvaRoom, SquareDecorFrames)
{
    const PlumoraNookScene& scene = Catalog::scene(QStringLiteral("zuva-room"));
    EXPECT_EQ(scene.slot(QStringLiteral("left-decor-back"))->frameSize(400, 200), (PlumoraNookSize{48, 48}));
}

TEST(NookSnuggletsRoom, TheFamilysCharactersShareASeatAndMopwellReads)
{
    const PlumoraNookScene& scene = Catalog::scene(QStringLiteral("snugglets-room"));
    const auto& sitting = scene.companionAnchor.animationByCompanionID;
    const auto& entry = scene.companionAnchor.entryAnimationByCompanionID;
    for (const char* character : {"mochi", "tansy", "pebble", "bunny"}) {
        EXPECT_EQ(sitting.at(QString::fromLatin1(character)),
                  QStringLiteral("snugglets_sitting_A_phase2_loop"));
        EXPECT_EQ(entry.at(QString::fromLatin1(character)),
                  QStringLiteral("snugglets_notch_jumping_couch_sitting"));
    }
    EXPECT_EQ(sitting.at(QStringLiteral("mopwell")), QStringLiteral("mopwell_reading_A_phase2_loop"));
    EXPECT_EQ(entry.at(QStringLiteral("mopwell")), QStringLiteral("mopwell_happy_jump_A"));
    EXPECT_EQ(sitting.size(), 5);
    const auto& couches = scene.furnitureItems;
    EXPECT_EQ(couches[1].id, QStringLiteral("couch-mochi"));
    EXPECT_EQ(couches[1].title, QStringLiteral("Mochi Couch"));
    EXPECT_EQ(couches[4].id, QStringLiteral("couch-bunny"));
}

} // namespace
} // namespace plumora::testing
