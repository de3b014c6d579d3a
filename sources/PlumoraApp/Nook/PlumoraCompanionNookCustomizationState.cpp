#include "PlumoraApp/Nook/PlumoraCompanionNookCustomizationState.h"

#include "PlumoraApp/Nook/PlumoraNookScene.h"

namespace plumora {

PLUMORA_JSON_RECORD_INSTANTIATE(PlumoraCompanionNookCustomizationState);

std::optional<QString> PlumoraCompanionNookCustomizationState::itemID(const PlumoraNookSlot& slot,
                                                                      const PlumoraNookScene& scene) const
{
    if (const auto placed = placementsBySlotID.find(slot.id); placed != placementsBySlotID.end()) {
        if (placed->second.isEmpty())
            return std::nullopt;
        return placed->second;
    }
    if (const auto preset = scene.defaultPlacements.find(slot.id); preset != scene.defaultPlacements.end())
        return preset->second;
    return std::nullopt;
}

std::map<QString, QString>
PlumoraCompanionNookCustomizationState::resolvedPlacements(const PlumoraNookScene& scene) const
{
    std::map<QString, QString> result = scene.defaultPlacements;
    for (const PlumoraNookSlot& slot : scene.slotList)
        if (const auto placed = placementsBySlotID.find(slot.id); placed != placementsBySlotID.end())
            result[slot.id] = placed->second;
    return result;
}

bool PlumoraCompanionNookCustomizationState::isUnlocked(const PlumoraNookSlot& slot,
                                                        const PlumoraNookScene& scene) const
{
    if (!slot.unlockedBy)
        return true;
    const PlumoraNookSlot* parent = scene.slot(slot.unlockedBy->parentSlotID);
    if (!parent)
        return false;
    const std::optional<QString> parentItem = itemID(*parent, scene);
    return parentItem && slot.unlockedBy->itemIDs.contains(*parentItem);
}

void PlumoraCompanionNookCustomizationState::clearPlacementsOfLockedSlots(const PlumoraNookScene& scene)
{
    for (const PlumoraNookSlot& slot : scene.slotList) {
        if (!slot.unlockedBy || isUnlocked(slot, scene))
            continue;
        if (const auto placed = placementsBySlotID.find(slot.id); placed != placementsBySlotID.end())
            placed->second.clear();
        else if (scene.defaultPlacements.contains(slot.id))
            placementsBySlotID[slot.id] = QString();
    }
}

} // namespace plumora
