#include "PlumoraApp/Nook/NookRooms.h"

namespace plumora::NookRooms {

PlumoraNookScene zuvaRoom()
{
    using K = PlumoraNookFurnitureKind;
    const QString id = QStringLiteral("zuva-room");
    const QString folder = furnitureFolder(id);
    const auto furniture = [&](const char* itemID, const char* title, K kind) {
        return item(QString::fromUtf8(itemID), QString::fromUtf8(title), kind, folder);
    };
    const auto decorSlot = [](const char* slotID, const char* title, double x, double zIndex) {
        return PlumoraNookSlot{.id = QString::fromUtf8(slotID),
                               .title = QString::fromUtf8(title),
                               .acceptedKinds = {K::decor},
                               .anchor = {x, 0.5},
                               .size = {0.12, 0.12},
                               .aspectRatio = 1.0,
                               .zIndex = zIndex};
    };
    const QString sitting = QStringLiteral("zuva_sitting_A_phase2_loop");
    const QString entry = QStringLiteral("zuva_notch_jumping_couch_sitting");
    return {
        .id = id,
        .title = QStringLiteral("Cozy Capybara Room"),
        .subtitle = QStringLiteral("Zuva & Dizo's couch nook"),
        .background = {QStringLiteral("wallpaper-beige"), folder},
        .preview = {QStringLiteral("wallpaper-beige"), folder},
        .companionAnchor = {.anchor = {0.5, 0.6},
                            .size = {0.22, 0.5},
                            .zIndex = 42,
                            .animationByCompanionID = {{QStringLiteral("zuva"), sitting},
                                                       {QStringLiteral("dizo"), sitting}},
                            .fallbackAnimationName = std::nullopt,
                            .entryAnimationByCompanionID = {{QStringLiteral("zuva"), entry},
                                                            {QStringLiteral("dizo"), entry}}},
        .furnitureItems =
            {
                furniture("wallpaper-beige", "Warm Beige", K::wallpaper),
                furniture("wallpaper-plants", "Wildflower", K::wallpaper),
                furniture("wallpaper-baby-blue", "Baby Blue", K::wallpaper),
                furniture("wallpaper-green", "Sage Green", K::wallpaper),
                furniture("wallpaper-green-and-flowers", "Floral Green", K::wallpaper),
                furniture("wallpaper-red", "Ruby Red", K::wallpaper),
                furniture("wallpaper-yellow-striped", "Sunny Stripes", K::wallpaper),
                furniture("window-town", "Town View", K::windowView),
                furniture("window-night-city", "Night City", K::windowView),
                furniture("window-sunset-clouds", "Sunset Clouds", K::windowView),
                furniture("window-bamboo-forest", "Bamboo Forest", K::windowView),
                furniture("window-mushroom-woods", "Mushroom Woods", K::windowView),
                furniture("couch_red", "Ruby Couch", K::cushion),
                furniture("couch_mint", "Mint Couch", K::cushion),
                furniture("couch_yellow", "Sunny Couch", K::cushion),
                furniture("couch_grey", "Stone Couch", K::cushion),
                furniture("couch_beige", "Sand Couch", K::cushion),
                furniture("couch_vavad", "Cocoa Couch", K::cushion),
                furniture("decor_shelves", "Tall Shelves", K::decor),
                furniture("decor_wall_shelves", "Wall Shelves", K::decor),
                furniture("decor_night_table", "Night Table", K::decor),
                furniture("decor_lamp", "Floor Lamp", K::decor),
                furniture("decor_wall_clock", "Wall Clock", K::decor),
                furniture("decor_plant_bamboo", "Bamboo Plant", K::decor),
                furniture("decor_plant_flowers", "Flower Pot", K::decor),
                furniture("decor_plant_snake", "Snake Plant", K::decor),
                furniture("decor_bean_chair", "Bean Chair", K::decor),
                furniture("decor_frame_drawing", "Framed Drawing", K::decor),
                furniture("decor_wall_shelves3", "Wall Shelves II", K::decor),
            },
        .slotList =
            {
                {.id = QStringLiteral("wallpaper"),
                 .title = QStringLiteral("Wallpaper"),
                 .acceptedKinds = {K::wallpaper},
                 .anchor = {0.5, 0.5},
                 .size = {1, 1},
                 .zIndex = 2,
                 .showsEditingMarker = false},
                {.id = QStringLiteral("window-view"),
                 .title = QStringLiteral("Window"),
                 .acceptedKinds = {K::windowView},
                 .anchor = {0.5, 0.28},
                 .size = {0.52, 0.52},
                 .zIndex = 8,
                 .isClearable = false},
                {.id = QStringLiteral("couch"),
                 .title = QStringLiteral("Couch"),
                 .acceptedKinds = {K::cushion},
                 .anchor = {0.5, 0.7},
                 .size = {0.22, 0.624},
                 .zIndex = 30,
                 .isClearable = false},
                decorSlot("left-decor-back", "Left A", 0.13, 36),
                decorSlot("left-decor-front", "Left B", 0.25, 37),
                decorSlot("right-decor-back", "Right A", 0.87, 34),
                decorSlot("right-decor-front", "Right B", 0.75, 35),
            },
        .defaultPlacements =
            {
                {QStringLiteral("wallpaper"), QStringLiteral("wallpaper-beige")},
                {QStringLiteral("window-view"), QStringLiteral("window-town")},
                {QStringLiteral("couch"), QStringLiteral("couch_grey")},
                {QStringLiteral("right-decor-back"), QStringLiteral("decor_lamp")},
            },
        .fixedDecorations = {},
        .perSideUniqueness = false,
        .rendersAssetsAtAuthoredScale = false,
    };
}

} // namespace plumora::NookRooms
