#include "PlumoraApp/Nook/NookRooms.h"

namespace plumora::NookRooms {

PlumoraNookScene doruRoom()
{
    using K = PlumoraNookFurnitureKind;
    const QString id = QStringLiteral("doru-room");
    const QString folder = furnitureFolder(id);
    const auto furniture = [&](const char* itemID, const char* title, K kind) {
        return item(QString::fromUtf8(itemID), QString::fromUtf8(title), kind, folder);
    };
    // Decor stands on both sides, drawn from its left image on the left and its right image on
    // the right.
    const auto sidedDecor = [&](const char* itemID, const char* title, const char* artSuffix) {
        const PlumoraNookResource left{QStringLiteral("decor-left-") + QString::fromUtf8(artSuffix), folder};
        const PlumoraNookResource right{QStringLiteral("decor-right-") + QString::fromUtf8(artSuffix),
                                        folder};
        return PlumoraNookFurnitureItem{
            .id = QString::fromUtf8(itemID),
            .title = QString::fromUtf8(title),
            .kind = K::decor,
            .asset = left,
            .assetBySide = {{PlumoraNookSide::left, left}, {PlumoraNookSide::right, right}}};
    };
    const auto decorSlot = [](const char* slotID, const char* title, double x, double zIndex) {
        return PlumoraNookSlot{.id = QString::fromUtf8(slotID),
                               .title = QString::fromUtf8(title),
                               .acceptedKinds = {K::decor},
                               .anchor = {x, 0.56},
                               .size = {0.09, 0.8},
                               .zIndex = zIndex};
    };
    const PlumoraNookResource background{QStringLiteral("wallpaper-night-guard-post"),
                                         QStringLiteral("NookScenes/doru-room/backgrounds")};
    return {
        .id = id,
        .title = QStringLiteral("Night Guard Post"),
        .subtitle = QStringLiteral("Doru's dawn-patrol nook"),
        .background = background,
        .preview = background,
        .companionAnchor = {.anchor = {0.5, 0.45},
                            .size = {0.3, 0.75},
                            .zIndex = 42,
                            .animationByCompanionID = {{QStringLiteral("doru"),
                                                        QStringLiteral("doru_sitting_A_phase2_loop")}},
                            .fallbackAnimationName = std::nullopt,
                            .entryAnimationByCompanionID = {{QStringLiteral("doru"),
                                                             QStringLiteral(
                                                                 "doru_notch_jumping_couch_sitting")}}},
        .furnitureItems =
            {
                furniture("couch-wood-original", "Wooden Couch", K::cushion),
                furniture("couch-bench-carved", "Carved Bench", K::cushion),
                furniture("couch-bench-trunks", "Trunk Bench", K::cushion),
                furniture("couch-bench-heart", "Heart Bench", K::cushion),
                furniture("windows-sunrise", "Sunrise", K::windowView),
                furniture("windows-round", "Round", K::windowView),
                furniture("windows-square", "Square", K::windowView),
                furniture("windows-victorian", "Victorian", K::windowView),
                furniture("windows-wave", "Wave", K::windowView),
                sidedDecor("decor-lamp", "Lamp", "lamp"),
                sidedDecor("decor-plant1", "Plant I", "plant1"),
                sidedDecor("decor-plant2", "Plant II", "plant2"),
                sidedDecor("decor-plant3", "Plant III", "plant3"),
                sidedDecor("decor-plant4", "Plant IV", "plant4"),
            },
        .slotList =
            {
                {.id = QStringLiteral("window-view"),
                 .title = QStringLiteral("Window"),
                 .acceptedKinds = {K::windowView},
                 .anchor = {0.33, 0.32},
                 .size = {0.11, 0.11},
                 .aspectRatio = 1.0,
                 .mirrorAnchor = PlumoraNookPoint{0.67, 0.32},
                 .zIndex = 6,
                 .isClearable = false},
                {.id = QStringLiteral("couch"),
                 .title = QStringLiteral("Couch"),
                 .acceptedKinds = {K::cushion},
                 .anchor = {0.5, 0.7},
                 .size = {0.18, 0.62},
                 .zIndex = 30,
                 .isClearable = false},
                decorSlot("left-decor-a", "Left A", 0.18, 24),
                decorSlot("left-decor-b", "Left B", 0.26, 25),
                decorSlot("right-decor-a", "Right A", 0.82, 24),
                decorSlot("right-decor-b", "Right B", 0.74, 25),
            },
        .defaultPlacements =
            {
                {QStringLiteral("window-view"), QStringLiteral("windows-sunrise")},
                {QStringLiteral("couch"), QStringLiteral("couch-wood-original")},
                {QStringLiteral("left-decor-a"), QStringLiteral("decor-lamp")},
                {QStringLiteral("left-decor-b"), QStringLiteral("decor-plant1")},
                {QStringLiteral("right-decor-a"), QStringLiteral("decor-lamp")},
                {QStringLiteral("right-decor-b"), QStringLiteral("decor-plant1")},
            },
        .fixedDecorations = {},
        .perSideUniqueness = true,
        .rendersAssetsAtAuthoredScale = false,
    };
}

} // namespace plumora::NookRooms
