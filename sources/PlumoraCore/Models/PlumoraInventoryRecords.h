#pragma once

#include "PlumoraAppSupport/JsonDateStrategy.h"
#include "PlumoraAppSupport/TextEnum.h"
#include "PlumoraCore/Models/PlumoraEngagementLedgerState.h"
#include "PlumoraCore/Models/PlumoraInventoryFood.h"

#include <QString>

#include <map>
#include <optional>
#include <set>

namespace plumora {

enum class PlumoraInventoryAccessory { strawberryHat, frogGoggles, blueCap, strawberry, heartGlasses };
PLUMORA_JSON_TEXT_ENUM(PlumoraInventoryAccessory, {PlumoraInventoryAccessory::strawberryHat, "strawberryHat"},
                       {PlumoraInventoryAccessory::frogGoggles, "frogGoggles"},
                       {PlumoraInventoryAccessory::blueCap, "blueCap"},
                       {PlumoraInventoryAccessory::strawberry, "strawberry"},
                       {PlumoraInventoryAccessory::heartGlasses, "heartGlasses"})

namespace PlumoraInventoryFoods {
// Every food's count in a new ledger: apple 5, cookie 3, fish 8, cake 1, carrot 12, starCandy 2.
const std::map<PlumoraInventoryFood, qint64>& defaultCounts();
qint64 defaultCount(PlumoraInventoryFood food);
} // namespace PlumoraInventoryFoods

// What one companion wears for one user. Sets and maps compare as sets and maps.
struct PlumoraCompanionInventoryState
{
    std::optional<PlumoraInventoryAccessory> equippedAccessory;
    // Accessory IDs of the active pack's catalog the companion wears.
    std::set<QString> equippedAccessoryIDs;
    // Accessory ID to the ID of its chosen colour variation.
    std::map<QString, QString> selectedAccessoryVariations;
    // Accessory IDs equipped at least once; carried along unchanged by the accessory operations.
    std::set<QString> firstEquippedAccessoryIDs;

    bool operator==(const PlumoraCompanionInventoryState&) const = default;

    // JSON: the sets as arrays of strings, the variations as an object; "equippedAccessory" is
    // left out when absent. Every other key is required.
    static PlumoraCompanionInventoryState fromJson(const Json& value);
    Json toJson() const;
};

// The account-wide inventory of one user.
struct PlumoraInventoryLedgerState
{
    std::map<PlumoraInventoryAccessory, qint64> accessoryParts{{PlumoraInventoryAccessory::frogGoggles, 2},
                                                               {PlumoraInventoryAccessory::heartGlasses, 1}};
    std::map<PlumoraInventoryFood, qint64> foodCounts = PlumoraInventoryFoods::defaultCounts();
    // The ember, collection and grant records that travel with the account's inventory.
    std::optional<PlumoraEngagementLedgerState> engagement;

    // frogGoggles 2, heartGlasses 1, the default food counts, no engagement ledger.
    static PlumoraInventoryLedgerState defaultLedger() { return {}; }

    bool operator==(const PlumoraInventoryLedgerState&) const = default;

    // JSON: each enum-keyed map is a flat array alternating the raw value and its count
    // (["frogGoggles", 2, "heartGlasses", 1]); "engagement" is left out when absent. `dates`
    // is how the engagement records' dates are written.
    static PlumoraInventoryLedgerState
    fromJson(const Json& value, JsonDateStrategy dates = JsonDateStrategy::secondsSinceReference);
    Json toJson(JsonDateStrategy dates = JsonDateStrategy::secondsSinceReference) const;
};

} // namespace plumora
