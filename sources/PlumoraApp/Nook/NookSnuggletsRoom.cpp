#include "PlumoraApp/Nook/NookRooms.h"
#include "PlumoraCore/Models/CompanionFamilies.h"

#include <tuple>

namespace plumora::NookRooms {

namespace {

// The four characters, in the family's order.
QStringList snuggletsCharacters()
{
    QStringList characters = CompanionFamilies::packIDs(CompanionFamilies::snuggletsFamilyID);
    characters.removeAll(CompanionFamilies::mopwellPackID);
    return characters;
}

QString displayName(const QString& packID)
{
    return packID.left(1).toUpper() + packID.mid(1);
}

} // namespace

PlumoraNookScene snuggletsRoom()
{
    using K = PlumoraNookFurnitureKind;
    const QString id = QStringLiteral("snugglets-room");
    const QString folder = furnitureFolder(id);
    const auto furniture = [&](const QString& itemID, const QString& title, K kind) {
        return item(itemID, title, kind, folder);
    };
    const auto slot = [](const char* slotID, const char* title, K kind, PlumoraNookPoint anchor,
                         PlumoraNookSize size, double zIndex, bool clearable) {
        return PlumoraNookSlot{.id = QString::fromUtf8(slotID),
                               .title = QString::fromUtf8(title),
                               .acceptedKinds = {kind},
                               .anchor = anchor,
                               .size = size,
                               .zIndex = zIndex,
                               .isClearable = clearable};
    };

    PlumoraNookCompanionAnchor anchor{.anchor = {0.5, 0.6}, .size = {0.22, 0.5}, .zIndex = 42};
    std::vector<PlumoraNookFurnitureItem> items{
        furniture(QStringLiteral("couch-pink"), QStringLiteral("Pink Couch"), K::cushion)};
    for (const QString& character : snuggletsCharacters()) {
        anchor.animationByCompanionID[character] = QStringLiteral("snugglets_sitting_A_phase2_loop");
        anchor.entryAnimationByCompanionID[character] =
            QStringLiteral("snugglets_notch_jumping_couch_sitting");
        items.push_back(furniture(QStringLiteral("couch-") + character,
                                  displayName(character) + QStringLiteral(" Couch"), K::cushion));
    }
    anchor.animationByCompanionID[CompanionFamilies::mopwellPackID] =
        QStringLiteral("mopwell_reading_A_phase2_loop");
    anchor.entryAnimationByCompanionID[CompanionFamilies::mopwellPackID] =
        QStringLiteral("mopwell_happy_jump_A");
    for (const auto& [itemID, title, kind] : std::vector<std::tuple<const char*, const char*, K>>{
             {"decor_right_flowers", "Flowers", K::decor},
             {"decor_right_bike", "Bike", K::decor},
             {"decor_right_pipe", "Pipe", K::decor},
             {"decor_right_fluffin_buttons", "Fluffin Buttons", K::decor},
             {"decor_left_painting_sun_baby", "Sun Baby", K::wallDecor},
             {"decor_left_painting_toast", "Toast Painting", K::wallDecor},
             {"decor_left_custard_machine", "Custard Machine", K::floorDecor},
             {"decor_left_table_chairs", "Table & Chairs", K::floorDecor},
         })
        items.push_back(furniture(QString::fromUtf8(itemID), QString::fromUtf8(title), kind));

    const PlumoraNookResource background{QStringLiteral("wallpaper-snugglets-room"),
                                         QStringLiteral("NookScenes/snugglets-room/backgrounds")};
    return {
        .id = id,
        .title = QStringLiteral("Glimmerdome Superdome"),
        .subtitle = QStringLiteral("The snugglets' couch nook"),
        .background = background,
        .preview = background,
        .companionAnchor = anchor,
        .furnitureItems = items,
        .slotList =
            {
                slot("couch", "Couch", K::cushion, {0.5, 0.68}, {0.36, 0.85}, 30, false),
                slot("left-wall", "Wall", K::wallDecor, {0.25, 0.48}, {0.5, 0.95}, 10, true),
                slot("left-floor", "Floor", K::floorDecor, {0.25, 0.52}, {0.5, 1}, 24, true),
                slot("right-decor-a", "Right A", K::decor, {0.74, 0.56}, {0.13, 0.95}, 34, true),
                slot("right-decor-b", "Right B", K::decor, {0.87, 0.56}, {0.13, 0.95}, 35, true),
            },
        .defaultPlacements =
            {
                {QStringLiteral("couch"), QStringLiteral("couch-pink")},
                {QStringLiteral("left-wall"), QStringLiteral("decor_left_painting_sun_baby")},
                {QStringLiteral("left-floor"), QStringLiteral("decor_left_custard_machine")},
                {QStringLiteral("right-decor-a"), QStringLiteral("decor_right_flowers")},
                {QStringLiteral("right-decor-b"), QStringLiteral("decor_right_bike")},
            },
        .fixedDecorations = {},
        .perSideUniqueness = false,
        .rendersAssetsAtAuthoredScale = false,
    };
}

} // namespace plumora::NookRooms
