#include "PlumoraApp/Nook/NookPebblePalsRooms.h"
#include "PlumoraApp/Nook/NookRooms.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"

#include <tuple>

namespace plumora::NookRooms {

PlumoraNookScene wrenloRoom()
{
    using K = PlumoraNookFurnitureKind;
    const QString sceneID = QStringLiteral("wrenlo-room");
    const QString folder = furnitureFolder(sceneID);
    std::vector<PlumoraNookFurnitureItem> items;
    for (const auto& [itemID, title, kind] : std::vector<std::tuple<const char*, const char*, K>>{
             {"wrenlo_wallpaper_pink", "Soft Pink", K::wallpaper},
             {"wrenlo_wallpaper_beige", "Warm Beige", K::wallpaper},
             {"wrenlo_pillow_white", "White Pillow", K::cushion},
             {"wrenlo_pillow_green", "Green Pillow", K::cushion},
             {"wrenlo_pillow_yellow", "Yellow Pillow", K::cushion},
             {"wrenlo_pillow_polka_dots", "Polka Dots", K::cushion},
             {"wrenlo_window_daytime", "Daytime", K::windowView},
             {"wrenlo_window_sunset", "Sunset", K::windowView},
             {"wrenlo_window_nighttime", "Nighttime", K::windowView},
             {"wrenlo_decor_books", "Book Stack", K::decor},
             {"wrenlo_decor_bush_plant", "Bush Plant", K::floorDecor},
             {"wrenlo_decor_cactus", "Cactus", K::decor},
             {"wrenlo_decor_fish_tank", "Fish Tank", K::decor},
             {"wrenlo_decor_flower", "Flower", K::decor},
             {"wrenlo_decor_flower_basket", "Flower Basket", K::decor},
             {"wrenlo_decor_leafy_plant", "Leafy Plant", K::floorDecor},
             {"wrenlo_decor_picture_couple", "Couple Photo", K::decor},
             {"wrenlo_decor_plant", "Potted Plant", K::decor},
             {"wrenlo_decor_small_lamp", "Table Lamp", K::decor},
             {"wrenlo_decor_tea_cups", "Tea Cups", K::decor},
             {"wrenlo_decor_vinyl_record", "Vinyl Record", K::decor},
             {"wrenlo_furniture_nightstand_books_white", "Books Nightstand", K::floorDecor},
             {"wrenlo_decor_wall_daisy_poster", "Daisy Poster", K::wallDecor},
             {"wrenlo_decor_wall_flower_pot", "Flower Pot", K::wallDecor},
             {"wrenlo_decor_wall_japan_poster", "Japan Poster", K::wallDecor},
             {"wrenlo_decor_wall_london_poster", "London Poster", K::wallDecor},
             {"wrenlo_decor_wall_notes", "Wall Notes", K::wallDecor},
             {"wrenlo_decor_wall_ny_poster", "NY Poster", K::wallDecor},
             {"wrenlo_decor_wall_paris_poster", "Paris Poster", K::wallDecor},
             {"wrenlo_decor_wall_oyster_green", "Green Oyster", K::wallDecor},
             {"wrenlo_decor_wall_oyster_pink", "Pink Oyster", K::wallDecor},
             {"wrenlo_decor_wall_picture", "Wall Picture", K::wallDecor},
             {"wrenlo_decor_wall_plant", "Hanging Plant", K::wallDecor},
             {"wrenlo_decor_wall_tulip_pink", "Pink Tulip", K::wallDecor},
         })
        items.push_back(item(QString::fromUtf8(itemID), QString::fromUtf8(title), kind, folder));

    // Places that stand on a books nightstand exist only while one stands on the floor below.
    const auto onNightstand = [](PlumoraNookSlot slot, const char* parentSlotID) {
        slot.unlockedBy = PlumoraNookSlotUnlock{QString::fromUtf8(parentSlotID),
                                                {QStringLiteral("wrenlo_furniture_nightstand_books_white")}};
        return slot;
    };
    std::vector<PlumoraNookSlot> layout = PlumoraNookSceneCatalog::pebblePalsSlots(
        0.3625, {0.1, 0.42}, 0.695, {0.1, 0.42}, {0.455, 0.47}, {0.05, 0.24}, 0.13, 0.84, 0.94, 0.55,
        {QStringLiteral("left-decor-back")});
    layout.push_back(pebblePalsWindowSlot({0.285, 0.36}, {0.1, 0.61}));
    layout.push_back(pebblePalsTopSlot("left-decor-cupboard-top-a", {0.085, 0.325}, {0.05, 0.2}, 38));
    layout.push_back(pebblePalsTopSlot("left-decor-cupboard-top-b", {0.135, 0.325}, {0.05, 0.2}, 39));
    layout.push_back(pebblePalsTopSlot("left-decor-cupboard-top-c", {0.185, 0.325}, {0.05, 0.2}, 40));
    layout.push_back(pebblePalsTopSlot("couch-nightstand-top", {0.645, 0.44}, {0.05, 0.2}, 41));
    layout.push_back(pebblePalsWallSlot("right-wall-b", "Right Wall B", {0.775, 0.27}, {0.06, 0.26}, 10));
    layout.push_back(onNightstand(pebblePalsTopSlot("left-decor-front-top", {0.24, 0.38}, {0.06, 0.22}, 38),
                                  "left-decor-front"));
    layout.push_back(onNightstand(pebblePalsTopSlot("right-decor-front-top", {0.84, 0.38}, {0.06, 0.22}, 36),
                                  "right-decor-front"));
    layout.push_back(onNightstand(pebblePalsTopSlot("right-decor-back-top", {0.94, 0.38}, {0.06, 0.22}, 35),
                                  "right-decor-back"));

    return pebblePalsScene(
        {.companionID = QStringLiteral("wrenlo"),
         .title = QStringLiteral("Wrenlo's Room"),
         .subtitle = QStringLiteral("Wrenlo's cozy nook"),
         .backgroundItemID = QStringLiteral("wrenlo_wallpaper_beige"),
         .companionAnchor = {.anchor = {0.5, 0.43}, .size = {0.22, 0.5}},
         .furnitureItems = std::move(items),
         .slotList = std::move(layout),
         .defaultPlacements = {{QStringLiteral("wallpaper"), QStringLiteral("wrenlo_wallpaper_beige")},
                               {QStringLiteral("cushions"), QStringLiteral("wrenlo_pillow_yellow")},
                               {QStringLiteral("left-decor-front"),
                                QStringLiteral("wrenlo_decor_leafy_plant")},
                               {QStringLiteral("right-wall"),
                                QStringLiteral("wrenlo_decor_wall_daisy_poster")},
                               {QStringLiteral("window-view"), QStringLiteral("wrenlo_window_daytime")}},
         .fixedDecorations = {
             pebblePalsDecoration(sceneID, "couch", "wrenlo_couch", {0.5, 0.6}, {0.22, 0.68}, 30),
             pebblePalsDecoration(sceneID, "left-cupboard", "wrenlo_furniture_cupboard", {0.135, 0.63},
                                  {0.14, 0.41}, 20),
             pebblePalsDecoration(sceneID, "couch-nightstand", "wrenlo_furniture_nightstand_white",
                                  {0.645, 0.69}, {0.05, 0.28}, 28),
             pebblePalsDecoration(sceneID, "right-window", "wrenlo_long_window", {0.888, 0.33}, {0.175, 0.34},
                                  6),
         }});
}

} // namespace plumora::NookRooms
