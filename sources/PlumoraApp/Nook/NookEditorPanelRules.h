#pragma once

#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"
#include "PlumoraApp/Nook/PlumoraNookScene.h"

#include <QColor>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace plumora {

// What a tap on an item tile does: the model's new selection and, when exactly one active slot
// takes the item, the slot it is placed in at once.
struct NookTileTap
{
    std::optional<QString> selection;
    std::optional<QString> placeInSlotID;

    bool operator==(const NookTileTap&) const = default;
};

// The overlay editor's rules: the kind chips, the tiles of the selected kind, which tiles are
// selected, placed and counted, and what a chip or a tile tap selects or places.
namespace NookEditorPanelRules {

QString kindLabel(PlumoraNookFurnitureKind kind);
QString kindSymbol(PlumoraNookFurnitureKind kind);
// Decor, wall and floor art sits inside a margin; every other kind fills its tile.
bool isDecorative(PlumoraNookFurnitureKind kind);

// The kind kept when the scene has items of it, else the scene's first editor kind; unchanged
// for a scene without items.
PlumoraNookFurnitureKind syncedKind(const PlumoraNookScene& scene, PlumoraNookFurnitureKind current);
std::vector<PlumoraNookFurnitureItem> itemsOfKind(const PlumoraNookScene& scene,
                                                  PlumoraNookFurnitureKind kind);
// The model's selection when it names an item of the scene of the shown kind.
std::optional<QString> selectedEditorItemID(const PlumoraNookScene& scene, PlumoraNookFurnitureKind kind,
                                            const std::optional<QString>& modelSelection);
// Over every slot, locked or not: the items shown, and how many slots show each.
std::set<QString> placedItemIDs(const PlumoraNookScene& scene,
                                const PlumoraCompanionNookCustomizationState& state);
std::map<QString, int> placementCounts(const PlumoraNookScene& scene,
                                       const PlumoraCompanionNookCustomizationState& state);
// "×N" for decor and floor items shown in two or more slots; empty otherwise.
QString countBadge(const PlumoraNookFurnitureItem& item, const std::map<QString, int>& counts);
// The selection after a chip tap: the item in the first slot taking the kind, else unchanged.
std::optional<QString> selectionAfterChipTap(const PlumoraNookScene& scene,
                                             const PlumoraCompanionNookCustomizationState& state,
                                             PlumoraNookFurnitureKind kind,
                                             const std::optional<QString>& modelSelection);
// A second tap on the selected item deselects it.
NookTileTap tileTap(const PlumoraNookScene& scene, const PlumoraCompanionNookCustomizationState& state,
                    const PlumoraNookFurnitureItem& item, const std::optional<QString>& modelSelection);
// The tile's gradient, top-leading then bottom-trailing.
std::pair<QColor, QColor> previewColors(const QString& itemID);

} // namespace NookEditorPanelRules

} // namespace plumora
