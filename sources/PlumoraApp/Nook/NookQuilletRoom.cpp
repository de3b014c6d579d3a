#include "PlumoraApp/Nook/NookPebblePalsRooms.h"
#include "PlumoraApp/Nook/NookRooms.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"

#include <tuple>

namespace plumora::NookRooms {

PlumoraNookScene quilletRoom()
{
    using K = PlumoraNookFurnitureKind;
    const QString sceneID = QStringLiteral("quillet-room");
    const QString folder = furnitureFolder(sceneID);
    std::vector<PlumoraNookFurnitureItem> items;
    for (const auto& [itemID, title, kind] : std::vector<std::tuple<const char*, const char*, K>>{
             {"quillet_wallpaper_yellow", "Sunny Yellow", K::wallpaper},
             {"quillet_wallpaper_white", "Cloud White", K::wallpaper},
             {"quillet_pillow_white", "White Pillow", K::cushion},
             {"quillet_pillow_blue", "Blue Pillow", K::cushion},
             {"quillet_pillow_yellow", "Yellow Pillow", K::cushion},
             {"quillet_pillow_yellow_1", "Yellow Pillow II", K::cushion},
             {"quillet_window_daytime", "Daytime", K::windowView},
             {"quillet_window_sunset", "Sunset", K::windowView},
             {"quillet_window_night", "Night", K::windowView},
             {"quillet_decor_bean_bag", "Bean Bag", K::floorDecor},
             {"quillet_decor_books", "Book Stack", K::decor},
             {"quillet_decor_bush_plant", "Bush Plant", K::floorDecor},
             {"quillet_decor_cactus", "Cactus", K::decor},
             {"quillet_decor_fish_tank", "Fish Tank", K::decor},
             {"quillet_decor_leafy_plant", "Leafy Plant", K::floorDecor},
             {"quillet_decor_long_lamp", "Floor Lamp", K::floorDecor},
             {"quillet_decor_plant", "Potted Plant", K::decor},
             {"quillet_decor_small_lamp", "Table Lamp", K::decor},
             {"quillet_decor_tulip_red", "Red Tulip", K::decor},
             {"quillet_furniture_nightstand_white", "White Nightstand", K::floorDecor},
             {"quillet_furniture_nightstand_blue_books", "Blue Nightstand", K::floorDecor},
             {"quillet_decor_wall_japan_poster", "Japan Poster", K::wallDecor},
             {"quillet_decor_wall_london_poster", "London Poster", K::wallDecor},
             {"quillet_decor_wall_ny_poster", "NY Poster", K::wallDecor},
             {"quillet_decor_wall_paris_poster", "Paris Poster", K::wallDecor},
             {"quillet_decor_wall_oyster_green", "Green Oyster", K::wallDecor},
             {"quillet_decor_wall_oyster_pink", "Pink Oyster", K::wallDecor},
             {"quillet_decor_wall_picture", "Wall Picture", K::wallDecor},
             {"quillet_decor_wall_plant", "Hanging Plant", K::wallDecor},
         })
        items.push_back(item(QString::fromUtf8(itemID), QString::fromUtf8(title), kind, folder));

    // Places that stand on a nightstand exist only while either stands on the floor below.
    const auto onNightstand = [](PlumoraNookSlot slot, const char* parentSlotID) {
        slot.unlockedBy = PlumoraNookSlotUnlock{QString::fromUtf8(parentSlotID),
                                                {QStringLiteral("quillet_furniture_nightstand_white"),
                                                 QStringLiteral("quillet_furniture_nightstand_blue_books")}};
        return slot;
    };
    std::vector<PlumoraNookSlot> layout = PlumoraNookSceneCatalog::pebblePalsSlots(
        0.345, {0.1, 0.42}, 0.675, {0.07, 0.34}, {0.5, 0.57}, {0.055, 0.28}, 0.13, 0.76, 0.95, 0.6,
        {QStringLiteral("left-decor-back"), QStringLiteral("left-decor-front")});
    layout.push_back(pebblePalsWindowSlot({0.25, 0.35}, {0.12, 0.21}));
    layout.push_back(pebblePalsWallSlot("left-wall-b", "Left Wall B", {0.405, 0.42}, {0.07, 0.24}, 10));
    layout.push_back(pebblePalsWallSlot("right-wall-b", "Right Wall B", {0.75, 0.24}, {0.06, 0.3}, 11));
    layout.push_back(pebblePalsTopSlot("nightstand-decor", {0.6, 0.46}, {0.08, 0.22}, 29));
    layout.push_back(pebblePalsTopSlot("left-cupboard-decor-a", {0.07, 0.35}, {0.05, 0.24}, 21));
    layout.push_back(pebblePalsTopSlot("left-cupboard-decor-b", {0.12, 0.35}, {0.05, 0.24}, 22));
    layout.push_back(pebblePalsTopSlot("left-cupboard-decor-c", {0.17, 0.35}, {0.05, 0.24}, 23));
    layout.push_back(onNightstand(pebblePalsTopSlot("right-decor-front-top", {0.76, 0.44}, {0.06, 0.22}, 36),
                                  "right-decor-front"));
    layout.push_back(onNightstand(pebblePalsTopSlot("right-decor-back-top", {0.95, 0.44}, {0.06, 0.22}, 35),
                                  "right-decor-back"));

    return pebblePalsScene(
        {.companionID = QStringLiteral("quillet"),
         .title = QStringLiteral("Quillet's Room"),
         .subtitle = QStringLiteral("Quillet's cozy nook"),
         .backgroundItemID = QStringLiteral("quillet_wallpaper_yellow"),
         .companionAnchor = {.anchor = {0.5, 0.625}, .size = {0.198, 0.45}},
         .furnitureItems = std::move(items),
         .slotList = std::move(layout),
         .defaultPlacements = {{QStringLiteral("wallpaper"), QStringLiteral("quillet_wallpaper_yellow")},
                               {QStringLiteral("cushions"), QStringLiteral("quillet_pillow_white")},
                               {QStringLiteral("right-decor-back"),
                                QStringLiteral("quillet_decor_leafy_plant")},
                               {QStringLiteral("right-wall"), QStringLiteral("quillet_decor_wall_picture")},
                               {QStringLiteral("window-view"), QStringLiteral("quillet_window_daytime")}},
         .fixedDecorations = {
             pebblePalsDecoration(sceneID, "couch", "quillet_couch", {0.5, 0.7}, {0.2, 0.62}, 30),
             pebblePalsDecoration(sceneID, "left-cupboard", "quillet_furniture_cupboard", {0.12, 0.7},
                                  {0.175, 0.56}, 20, 1.25),
             pebblePalsDecoration(sceneID, "couch-nightstand", "quillet_furniture_nightstand_white_books",
                                  {0.6, 0.77}, {0.07, 0.4}, 28),
             pebblePalsDecoration(sceneID, "right-cupboard-long", "quillet_furniture_cupboard_long",
                                  {0.85, 0.5}, {0.12, 0.9}, 20),
         }});
}

} // namespace plumora::NookRooms
