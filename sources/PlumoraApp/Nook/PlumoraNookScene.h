#pragma once

#include "PlumoraAppSupport/JsonRecord.h"

#include <QHash>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace plumora {

// Nook geometry is in fractions of the surface a scene is drawn on, from its top-left corner with
// y growing downwards; an anchor is the centre of an element.
struct PlumoraNookPoint
{
    double x = 0;
    double y = 0;

    bool operator==(const PlumoraNookPoint&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("x", &PlumoraNookPoint::x), record::field("y", &PlumoraNookPoint::y)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(PlumoraNookPoint);

struct PlumoraNookSize
{
    double width = 0;
    double height = 0;

    bool operator==(const PlumoraNookSize&) const = default;
    static constexpr auto jsonFields()
    {
        return std::tuple{record::field("width", &PlumoraNookSize::width),
                          record::field("height", &PlumoraNookSize::height)};
    }
};
PLUMORA_JSON_RECORD_EXTERN(PlumoraNookSize);

// One PNG of the program's resources: its name without the extension and its folder.
struct PlumoraNookResource
{
    QString name;
    QString subdirectory;

    bool operator==(const PlumoraNookResource&) const = default;
    auto operator<=>(const PlumoraNookResource& other) const
    {
        if (const auto order = name.compare(other.name); order != 0)
            return order <=> 0;
        return subdirectory.compare(other.subdirectory) <=> 0;
    }
};

// Decides which slots take an item; the order of the cases is the order the editor lists them.
enum class PlumoraNookFurnitureKind {
    wallpaper,
    windowView,
    cushion,
    decor,
    restSpot,
    sideTable,
    plant,
    wallDecor,
    floorDecor
};
PLUMORA_JSON_TEXT_ENUM(
    PlumoraNookFurnitureKind, {PlumoraNookFurnitureKind::wallpaper, "wallpaper"},
    {PlumoraNookFurnitureKind::windowView, "windowView"}, {PlumoraNookFurnitureKind::cushion, "cushion"},
    {PlumoraNookFurnitureKind::decor, "decor"}, {PlumoraNookFurnitureKind::restSpot, "restSpot"},
    {PlumoraNookFurnitureKind::sideTable, "sideTable"}, {PlumoraNookFurnitureKind::plant, "plant"},
    {PlumoraNookFurnitureKind::wallDecor, "wallDecor"}, {PlumoraNookFurnitureKind::floorDecor, "floorDecor"})

enum class PlumoraNookSide { left, right };
PLUMORA_JSON_TEXT_ENUM(PlumoraNookSide, {PlumoraNookSide::left, "left"}, {PlumoraNookSide::right, "right"})

// A slot's side follows from its id: "left-…" and "right-…"; any other id has none.
std::optional<PlumoraNookSide> nookSide(const QString& slotID);

struct PlumoraNookFurnitureItem
{
    QString id;
    QString title;
    PlumoraNookFurnitureKind kind = PlumoraNookFurnitureKind::decor;
    PlumoraNookResource asset;
    // Art that replaces `asset` in a slot of that side.
    std::map<PlumoraNookSide, PlumoraNookResource> assetBySide;

    bool operator==(const PlumoraNookFurnitureItem&) const = default;
    // The side's own art when it has one, else `asset`.
    const PlumoraNookResource& assetForSide(std::optional<PlumoraNookSide> side) const;
};

// A slot exists only while its parent slot shows one of these items.
struct PlumoraNookSlotUnlock
{
    QString parentSlotID;
    std::set<QString> itemIDs;

    bool operator==(const PlumoraNookSlotUnlock&) const = default;
};

struct PlumoraNookSlot
{
    QString id;
    QString title;
    std::set<PlumoraNookFurnitureKind> acceptedKinds;
    PlumoraNookPoint anchor;
    PlumoraNookSize size;
    // Width over height of the frame; when above 0 the height follows from the width.
    std::optional<double> aspectRatio;
    // The item is drawn a second time centred here.
    std::optional<PlumoraNookPoint> mirrorAnchor;
    bool alignsArtToBottom = false;
    double zIndex = 0;
    bool isClearable = true;
    bool showsEditingMarker = true;
    std::optional<PlumoraNookSlotUnlock> unlockedBy;
    bool tracksCouchFraming = false;
    bool tracksWindowFraming = false;

    bool operator==(const PlumoraNookSlot&) const = default;
    bool accepts(PlumoraNookFurnitureKind kind) const { return acceptedKinds.contains(kind); }
    std::optional<PlumoraNookSide> side() const { return nookSide(id); }
    // The frame in points on a surface of `surfaceWidth` × `surfaceHeight`.
    PlumoraNookSize frameSize(double surfaceWidth, double surfaceHeight) const;
};

// Art always drawn in a scene.
struct PlumoraNookFixedDecoration
{
    QString id;
    PlumoraNookResource asset;
    PlumoraNookPoint anchor;
    PlumoraNookSize size;
    double zIndex = 0;
    // Factor on the art's natural size when the scene is drawn at authored scale.
    double artScale = 1;

    bool operator==(const PlumoraNookFixedDecoration&) const = default;
};

// Where the companion sits in a scene and what it plays there, by companion (pack) id.
struct PlumoraNookCompanionAnchor
{
    PlumoraNookPoint anchor;
    PlumoraNookSize size;
    double zIndex = 42;
    std::map<QString, QString> animationByCompanionID;
    std::optional<QString> fallbackAnimationName;
    std::map<QString, QString> entryAnimationByCompanionID;

    bool operator==(const PlumoraNookCompanionAnchor&) const = default;
};

struct PlumoraCompanionNookCustomizationState;

// One room: its art, the companion's seat, the furniture it offers and the slots that take it.
struct PlumoraNookScene
{
    QString id;
    QString title;
    QString subtitle;
    PlumoraNookResource background;
    PlumoraNookResource preview;
    PlumoraNookCompanionAnchor companionAnchor;
    std::vector<PlumoraNookFurnitureItem> furnitureItems;
    std::vector<PlumoraNookSlot> slotList;
    // Slot id → item id until the user decides otherwise.
    std::map<QString, QString> defaultPlacements;
    std::vector<PlumoraNookFixedDecoration> fixedDecorations;
    // Placing an item clears it only from the other slots of the same side.
    bool perSideUniqueness = false;
    bool rendersAssetsAtAuthoredScale = false;

    bool operator==(const PlumoraNookScene&) const = default;

    // The first slot with this id.
    const PlumoraNookSlot* slot(const QString& slotID) const;
    // The first item with this id; none for an absent id.
    const PlumoraNookFurnitureItem* furnitureItem(const std::optional<QString>& itemID) const;
    // The kinds of the scene's items, in declaration order.
    std::vector<PlumoraNookFurnitureKind> editorKinds() const;
    // The first slot that takes the kind, locked or not.
    const PlumoraNookSlot* firstSlot(PlumoraNookFurnitureKind accepting) const;
    // The slots unlocked under `state`, in slot order.
    std::vector<PlumoraNookSlot> activeSlots(const PlumoraCompanionNookCustomizationState& state) const;
};

} // namespace plumora
