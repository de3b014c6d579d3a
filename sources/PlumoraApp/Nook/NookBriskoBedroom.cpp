#include "PlumoraApp/Nook/NookRooms.h"

namespace plumora::NookRooms {

PlumoraNookScene briskoBedroom()
{
    using K = PlumoraNookFurnitureKind;
    const QString id = QStringLiteral("brisko-bedroom");
    const QString folder = furnitureFolder(id);
    const auto furniture = [&](const char* itemID, const char* title, K kind) {
        return item(QString::fromUtf8(itemID), QString::fromUtf8(title), kind, folder);
    };
    return {
        .id = id,
        .title = QStringLiteral("Window Bedroom"),
        .subtitle = QStringLiteral("Lo-fi window nook"),
        .background = {QStringLiteral("bedroom-backdrop"),
                       QStringLiteral("NookScenes/brisko-bedroom/backgrounds")},
        .preview = {QStringLiteral("preview"), QStringLiteral("NookScenes/brisko-bedroom")},
        .companionAnchor = {.anchor = {0.51, 0.62}, .size = {0.18, 0.56}, .zIndex = 42},
        .furnitureItems =
            {
                furniture("wallpaper-teal", "Fern Teal", K::wallpaper),
                furniture("wallpaper-rose", "Rose Hour", K::wallpaper),
                furniture("wallpaper-midnight", "Star Navy", K::wallpaper),
                furniture("window-city", "City Dusk", K::windowView),
                furniture("window-ocean", "Moon Tide", K::windowView),
                furniture("window-forest", "Rain Pines", K::windowView),
                furniture("cushion-berry", "Berry Quilt", K::cushion),
                furniture("cushion-mint", "Mint Quilt", K::cushion),
                furniture("cushion-lavender", "Lavender Quilt", K::cushion),
                furniture("shelf-books", "Book Rail", K::decor),
                furniture("tea-lamp", "Tea Lamp", K::decor),
                furniture("trailing-plant", "Leafy Pot", K::decor),
                furniture("moon-charm", "Moon Charm", K::decor),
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
                 .anchor = {0.5, 0.3},
                 .size = {0.43, 0.47},
                 .zIndex = 8},
                {.id = QStringLiteral("cushions"),
                 .title = QStringLiteral("Cushions"),
                 .acceptedKinds = {K::cushion},
                 .anchor = {0.51, 0.66},
                 .size = {0.46, 0.4},
                 .zIndex = 30},
                {.id = QStringLiteral("left-decor"),
                 .title = QStringLiteral("Left"),
                 .acceptedKinds = {K::decor},
                 .anchor = {0.18, 0.46},
                 .size = {0.2, 0.5},
                 .zIndex = 36},
                {.id = QStringLiteral("right-decor"),
                 .title = QStringLiteral("Right"),
                 .acceptedKinds = {K::decor},
                 .anchor = {0.82, 0.55},
                 .size = {0.17, 0.48},
                 .zIndex = 34},
            },
        .defaultPlacements =
            {
                {QStringLiteral("wallpaper"), QStringLiteral("wallpaper-teal")},
                {QStringLiteral("window-view"), QStringLiteral("window-city")},
                {QStringLiteral("cushions"), QStringLiteral("cushion-berry")},
                {QStringLiteral("left-decor"), QStringLiteral("shelf-books")},
                {QStringLiteral("right-decor"), QStringLiteral("trailing-plant")},
            },
        .fixedDecorations = {},
        .perSideUniqueness = false,
        .rendersAssetsAtAuthoredScale = false,
    };
}

} // namespace plumora::NookRooms
