#include "PlumoraApp/Nook/NookPebblePalsRooms.h"

#include "PlumoraApp/Nook/NookRooms.h"
#include "PlumoraApp/Nook/PlumoraNookSceneCatalog.h"

#include <tuple>

namespace plumora {

using K = PlumoraNookFurnitureKind;

std::vector<PlumoraNookSlot>
PlumoraNookSceneCatalog::pebblePalsSlots(double leftWallX, PlumoraNookSize leftWallSize, double rightWallX,
                                         PlumoraNookSize rightWallSize, PlumoraNookPoint cushionAnchor,
                                         PlumoraNookSize cushionSize, double leftDecorBackX,
                                         double rightDecorFrontX, double rightDecorBackX, double floorDecorY,
                                         const std::set<QString>& excludedSlotIDs)
{
    const auto floorSlot = [floorDecorY](const char* slotID, double x, double zIndex) {
        return PlumoraNookSlot{.id = QString::fromUtf8(slotID),
                               .title = {},
                               .acceptedKinds = {K::decor, K::floorDecor},
                               .anchor = {x, floorDecorY},
                               .size = {0.1, 0.6},
                               .alignsArtToBottom = true,
                               .zIndex = zIndex};
    };
    const std::vector<PlumoraNookSlot> all{
        {.id = QStringLiteral("wallpaper"),
         .title = QStringLiteral("Wallpaper"),
         .acceptedKinds = {K::wallpaper},
         .anchor = {0.5, 0.5},
         .size = {1, 1},
         .zIndex = 2,
         .isClearable = false,
         .showsEditingMarker = false},
        {.id = QStringLiteral("left-wall"),
         .title = QStringLiteral("Left Wall"),
         .acceptedKinds = {K::wallDecor},
         .anchor = {leftWallX, 0.24},
         .size = leftWallSize,
         .zIndex = 8,
         .tracksWindowFraming = true},
        {.id = QStringLiteral("right-wall"),
         .title = QStringLiteral("Right Wall"),
         .acceptedKinds = {K::wallDecor},
         .anchor = {rightWallX, 0.24},
         .size = rightWallSize,
         .zIndex = 9,
         .tracksWindowFraming = true},
        {.id = QStringLiteral("cushions"),
         .title = QStringLiteral("Cushion"),
         .acceptedKinds = {K::cushion},
         .anchor = cushionAnchor,
         .size = cushionSize,
         .zIndex = 32,
         .tracksCouchFraming = true},
        floorSlot("left-decor-back", leftDecorBackX, 36),
        floorSlot("left-decor-front", 0.24, 37),
        floorSlot("right-decor-front", rightDecorFrontX, 35),
        floorSlot("right-decor-back", rightDecorBackX, 34),
    };
    std::vector<PlumoraNookSlot> kept;
    for (const PlumoraNookSlot& slot : all)
        if (!excludedSlotIDs.contains(slot.id))
            kept.push_back(slot);
    return kept;
}

void PlumoraNookSceneCatalog::letterDecorSlots(std::vector<PlumoraNookSlot>& layout)
{
    char16_t letter = u'A';
    for (PlumoraNookSlot& slot : layout)
        if (slot.accepts(K::decor))
            slot.title = QStringLiteral("Decor ") + QChar(letter++);
}

namespace NookRooms {

PlumoraNookScene pebblePalsScene(PebblePalsRoom room)
{
    const QString sceneID = room.companionID + QStringLiteral("-room");
    PlumoraNookSceneCatalog::letterDecorSlots(room.slotList);
    room.companionAnchor.zIndex = 42;
    room.companionAnchor.animationByCompanionID = {
        {room.companionID, room.companionID + QStringLiteral("_sitting_A_phase2_loop")}};
    const PlumoraNookResource background{room.backgroundItemID, furnitureFolder(sceneID)};
    return {.id = sceneID,
            .title = room.title,
            .subtitle = room.subtitle,
            .background = background,
            .preview = background,
            .companionAnchor = room.companionAnchor,
            .furnitureItems = std::move(room.furnitureItems),
            .slotList = std::move(room.slotList),
            .defaultPlacements = std::move(room.defaultPlacements),
            .fixedDecorations = std::move(room.fixedDecorations),
            .perSideUniqueness = false,
            .rendersAssetsAtAuthoredScale = true};
}

PlumoraNookSlot pebblePalsTopSlot(const char* slotID, PlumoraNookPoint anchor, PlumoraNookSize size,
                                  double zIndex)
{
    return {.id = QString::fromUtf8(slotID),
            .title = {},
            .acceptedKinds = {K::decor},
            .anchor = anchor,
            .size = size,
            .alignsArtToBottom = true,
            .zIndex = zIndex};
}

PlumoraNookSlot pebblePalsWindowSlot(PlumoraNookPoint anchor, PlumoraNookSize size)
{
    return {.id = QStringLiteral("window-view"),
            .title = QStringLiteral("Window"),
            .acceptedKinds = {K::windowView},
            .anchor = anchor,
            .size = size,
            .zIndex = 8,
            .isClearable = false};
}

PlumoraNookSlot pebblePalsWallSlot(const char* slotID, const char* title, PlumoraNookPoint anchor,
                                   PlumoraNookSize size, double zIndex)
{
    return {.id = QString::fromUtf8(slotID),
            .title = QString::fromUtf8(title),
            .acceptedKinds = {K::wallDecor},
            .anchor = anchor,
            .size = size,
            .zIndex = zIndex,
            .tracksWindowFraming = true};
}

PlumoraNookFixedDecoration pebblePalsDecoration(const QString& sceneID, const char* decorationID,
                                                const char* assetName, PlumoraNookPoint anchor,
                                                PlumoraNookSize size, double zIndex, double artScale)
{
    return {.id = QString::fromUtf8(decorationID),
            .asset = {QString::fromUtf8(assetName), furnitureFolder(sceneID)},
            .anchor = anchor,
            .size = size,
            .zIndex = zIndex,
            .artScale = artScale};
}

PlumoraNookScene vavadRoom()
{
    const QString sceneID = QStringLiteral("vavad-room");
    const QString folder = furnitureFolder(sceneID);
    std::vector<PlumoraNookFurnitureItem> items;
    for (const auto& [itemID, title, kind] : std::vector<std::tuple<const char*, const char*, K>>{
             {"vavad_wallpaper_yellow", "Butter Yellow", K::wallpaper},
             {"vavad_wallpaper_blue", "Sky Blue", K::wallpaper},
             {"vavad_pillow_vavad", "Vavad Pillow", K::cushion},
             {"vavad_pillow_blue", "Blue Pillow", K::cushion},
             {"vavad_pillow_yellow", "Yellow Pillow", K::cushion},
             {"vavad_window_daytime", "Daytime", K::windowView},
             {"vavad_window_sunset", "Sunset", K::windowView},
             {"vavad_window_night", "Night", K::windowView},
             {"vavad_decor_books", "Book Stack", K::decor},
             {"vavad_decor_bush_plant", "Bush Plant", K::floorDecor},
             {"vavad_decor_cactus", "Cactus", K::decor},
             {"vavad_decor_daisy", "Daisy", K::decor},
             {"vavad_decor_fish_tank", "Fish Tank", K::decor},
             {"vavad_decor_leafy_plant", "Leafy Plant", K::floorDecor},
             {"vavad_decor_long_lamp", "Floor Lamp", K::floorDecor},
             {"vavad_decor_picture_couple", "Couple Photo", K::decor},
             {"vavad_decor_plant", "Potted Plant", K::decor},
             {"vavad_decor_small_lamp", "Table Lamp", K::decor},
             {"vavad_decor_tea_cups", "Tea Cups", K::decor},
             {"vavad_decor_tulip_red", "Red Tulip", K::decor},
             {"vavad_decor_wall_japan_poster", "Japan Poster", K::wallDecor},
             {"vavad_decor_wall_london_poster", "London Poster", K::wallDecor},
             {"vavad_decor_wall_ny_poster", "NY Poster", K::wallDecor},
             {"vavad_decor_wall_paris_poster", "Paris Poster", K::wallDecor},
             {"vavad_decor_wall_oyster_green", "Green Oyster", K::wallDecor},
             {"vavad_decor_wall_oyster_pink", "Pink Oyster", K::wallDecor},
             {"vavad_decor_wall_picture", "Wall Picture", K::wallDecor},
             {"vavad_decor_wall_plant", "Hanging Plant", K::wallDecor},
             {"vavad_wall_clock", "Wall Clock", K::wallDecor},
             {"vavad_wall_wrenlo_picture", "Wrenlo Portrait", K::wallDecor},
         })
        items.push_back(item(QString::fromUtf8(itemID), QString::fromUtf8(title), kind, folder));

    std::vector<PlumoraNookSlot> layout = PlumoraNookSceneCatalog::pebblePalsSlots(
        0.34, {0.09, 0.22}, 0.72, {0.09, 0.22}, {0.455, 0.525}, {0.055, 0.28}, 0.055, 0.79, 0.95, 0.64,
        {QStringLiteral("left-decor-front")});
    layout.push_back(pebblePalsWindowSlot({0.24, 0.32}, {0.09, 0.21}));
    layout.push_back(pebblePalsTopSlot("left-decor-nightstand-top", {0.14, 0.51}, {0.06, 0.22}, 38));
    layout.push_back(pebblePalsTopSlot("couch-nightstand-top", {0.65, 0.44}, {0.06, 0.22}, 39));

    return pebblePalsScene(
        {.companionID = QStringLiteral("vavad"),
         .title = QStringLiteral("Vavad's Room"),
         .subtitle = QStringLiteral("Vavad's cozy nook"),
         .backgroundItemID = QStringLiteral("vavad_wallpaper_yellow"),
         .companionAnchor = {.anchor = {0.5, 0.54}, .size = {0.22, 0.5}},
         .furnitureItems = std::move(items),
         .slotList = std::move(layout),
         .defaultPlacements = {{QStringLiteral("wallpaper"), QStringLiteral("vavad_wallpaper_yellow")},
                               {QStringLiteral("cushions"), QStringLiteral("vavad_pillow_vavad")},
                               {QStringLiteral("left-decor-back"), QStringLiteral("vavad_decor_leafy_plant")},
                               {QStringLiteral("right-wall"), QStringLiteral("vavad_wall_clock")},
                               {QStringLiteral("window-view"), QStringLiteral("vavad_window_daytime")}},
         .fixedDecorations = {
             pebblePalsDecoration(sceneID, "couch", "vavad_couch", {0.5, 0.625}, {0.2, 0.62}, 30),
             pebblePalsDecoration(sceneID, "right-cupboard", "vavad_furniture_cupboard", {0.86, 0.5},
                                  {0.1, 0.9}, 20),
             pebblePalsDecoration(sceneID, "couch-nightstand", "vavad_furniture_nightstand_books",
                                  {0.65, 0.745}, {0.07, 0.4}, 28),
             pebblePalsDecoration(sceneID, "left-nightstand", "vavad_furniture_nightstand_blue", {0.14, 0.78},
                                  {0.07, 0.4}, 28),
         }});
}

} // namespace NookRooms

} // namespace plumora
