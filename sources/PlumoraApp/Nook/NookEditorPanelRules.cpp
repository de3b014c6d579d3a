#include "PlumoraApp/Nook/NookEditorPanelRules.h"

#include <algorithm>

namespace plumora::NookEditorPanelRules {

using K = PlumoraNookFurnitureKind;

QString kindLabel(PlumoraNookFurnitureKind kind)
{
    switch (kind) {
    case K::wallpaper:
        return QStringLiteral("Wallpaper");
    case K::windowView:
        return QStringLiteral("Window");
    case K::cushion:
        return QStringLiteral("Cushions");
    case K::decor:
        return QStringLiteral("Decor");
    case K::restSpot:
        return QStringLiteral("Rest");
    case K::sideTable:
        return QStringLiteral("Table");
    case K::plant:
        return QStringLiteral("Plant");
    case K::wallDecor:
        return QStringLiteral("Wall");
    case K::floorDecor:
        return QStringLiteral("Floor");
    }
    return {};
}

QString kindSymbol(PlumoraNookFurnitureKind kind)
{
    switch (kind) {
    case K::wallpaper:
        return QStringLiteral("paintpalette.fill");
    case K::windowView:
        return QStringLiteral("sun.horizon.fill");
    case K::cushion:
    case K::restSpot:
        return QStringLiteral("bed.double.fill");
    default:
        return QStringLiteral("sparkles");
    }
}

bool isDecorative(PlumoraNookFurnitureKind kind)
{
    return kind == K::decor || kind == K::wallDecor || kind == K::floorDecor;
}

PlumoraNookFurnitureKind syncedKind(const PlumoraNookScene& scene, PlumoraNookFurnitureKind current)
{
    const std::vector<K> kinds = scene.editorKinds();
    if (kinds.empty() || std::find(kinds.begin(), kinds.end(), current) != kinds.end())
        return current;
    return kinds.front();
}

std::vector<PlumoraNookFurnitureItem> itemsOfKind(const PlumoraNookScene& scene,
                                                  PlumoraNookFurnitureKind kind)
{
    std::vector<PlumoraNookFurnitureItem> items;
    std::copy_if(scene.furnitureItems.begin(), scene.furnitureItems.end(), std::back_inserter(items),
                 [kind](const PlumoraNookFurnitureItem& item) { return item.kind == kind; });
    return items;
}

std::optional<QString> selectedEditorItemID(const PlumoraNookScene& scene, PlumoraNookFurnitureKind kind,
                                            const std::optional<QString>& modelSelection)
{
    const PlumoraNookFurnitureItem* item = scene.furnitureItem(modelSelection);
    if (!item || item->kind != kind)
        return std::nullopt;
    return item->id;
}

std::set<QString> placedItemIDs(const PlumoraNookScene& scene,
                                const PlumoraCompanionNookCustomizationState& state)
{
    std::set<QString> placed;
    for (const PlumoraNookSlot& slot : scene.slotList)
        if (const std::optional<QString> item = state.itemID(slot, scene))
            placed.insert(*item);
    return placed;
}

std::map<QString, int> placementCounts(const PlumoraNookScene& scene,
                                       const PlumoraCompanionNookCustomizationState& state)
{
    std::map<QString, int> counts;
    for (const PlumoraNookSlot& slot : scene.slotList)
        if (const std::optional<QString> item = state.itemID(slot, scene))
            ++counts[*item];
    return counts;
}

QString countBadge(const PlumoraNookFurnitureItem& item, const std::map<QString, int>& counts)
{
    if (item.kind != K::decor && item.kind != K::floorDecor)
        return {};
    const auto found = counts.find(item.id);
    if (found == counts.end() || found->second < 2)
        return {};
    return QStringLiteral("\u00D7%1").arg(found->second);
}

std::optional<QString> selectionAfterChipTap(const PlumoraNookScene& scene,
                                             const PlumoraCompanionNookCustomizationState& state,
                                             PlumoraNookFurnitureKind kind,
                                             const std::optional<QString>& modelSelection)
{
    if (const PlumoraNookSlot* slot = scene.firstSlot(kind))
        if (const std::optional<QString> shown = state.itemID(*slot, scene))
            return shown;
    return modelSelection;
}

NookTileTap tileTap(const PlumoraNookScene& scene, const PlumoraCompanionNookCustomizationState& state,
                    const PlumoraNookFurnitureItem& item, const std::optional<QString>& modelSelection)
{
    if (modelSelection == item.id)
        return {};
    std::vector<QString> candidates;
    for (const PlumoraNookSlot& slot : scene.activeSlots(state))
        if (slot.accepts(item.kind))
            candidates.push_back(slot.id);
    NookTileTap tap{.selection = item.id, .placeInSlotID = std::nullopt};
    if (candidates.size() == 1)
        tap.placeInSlotID = candidates.front();
    return tap;
}

std::pair<QColor, QColor> previewColors(const QString& itemID)
{
    struct Row
    {
        const char16_t* id;
        double a[3];
        double b[3];
    };
    static constexpr Row rows[] = {
        {u"wallpaper-teal", {0.10, 0.33, 0.38}, {0.20, 0.48, 0.52}},
        {u"wallpaper-rose", {0.42, 0.24, 0.36}, {0.82, 0.46, 0.52}},
        {u"wallpaper-midnight", {0.07, 0.10, 0.22}, {0.16, 0.22, 0.42}},
        {u"window-ocean", {0.08, 0.26, 0.45}, {0.08, 0.55, 0.62}},
        {u"window-forest", {0.10, 0.24, 0.24}, {0.25, 0.58, 0.34}},
        {u"cushion-mint", {0.18, 0.45, 0.42}, {0.58, 0.86, 0.70}},
        {u"cushion-lavender", {0.24, 0.20, 0.38}, {0.64, 0.54, 0.86}},
    };
    for (const Row& row : rows)
        if (itemID == QStringView(row.id))
            return {QColor::fromRgbF(float(row.a[0]), float(row.a[1]), float(row.a[2])),
                    QColor::fromRgbF(float(row.b[0]), float(row.b[1]), float(row.b[2]))};
    return {QColor::fromRgbF(1, 1, 1, 0.12f), QColor::fromRgbF(1, 1, 1, 0.06f)};
}

} // namespace plumora::NookEditorPanelRules
