#pragma once

#include "PlumoraAppSupport/JsonRecord.h"

#include <QString>

#include <map>
#include <optional>

namespace plumora {

struct PlumoraNookScene;
struct PlumoraNookSlot;

// One companion's nook for one user: the scene it shows and what the user put in its slots.
// A placement of the empty string means the slot was cleared and hides the scene's default.
struct PlumoraCompanionNookCustomizationState
{
    static inline const QString defaultSceneID = QStringLiteral("brisko-bedroom");

    qint64 version = 1;
    QString selectedSceneID = defaultSceneID;
    std::map<QString, QString> placementsBySlotID;

    bool operator==(const PlumoraCompanionNookCustomizationState&) const = default;
    static constexpr auto jsonFields()
    {
        using S = PlumoraCompanionNookCustomizationState;
        return std::tuple{record::field("version", &S::version),
                          record::field("selectedSceneID", &S::selectedSceneID),
                          record::field("placementsBySlotID", &S::placementsBySlotID)};
    }

    // The item the slot shows: the placement, else the scene's default; none when cleared.
    std::optional<QString> itemID(const PlumoraNookSlot& slot, const PlumoraNookScene& scene) const;
    // The scene's defaults with this state's placements of the scene's slots laid over them.
    std::map<QString, QString> resolvedPlacements(const PlumoraNookScene& scene) const;
    // Whether the slot exists under this state (its parent shows one of its unlocking items).
    bool isUnlocked(const PlumoraNookSlot& slot, const PlumoraNookScene& scene) const;
    // One pass in slot order: every locked slot that would show an item is cleared.
    void clearPlacementsOfLockedSlots(const PlumoraNookScene& scene);
};
PLUMORA_JSON_RECORD_EXTERN(PlumoraCompanionNookCustomizationState);

} // namespace plumora
