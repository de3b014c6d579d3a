#pragma once

// The optional "accessories.json" of a pack: wearable slots and accessories in colour
// variations, each drawn by a skin of the pack's skeleton.

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QByteArray>

namespace plumora {

// From least to most rare.
enum class CompanionAccessoryRarity { common, uncommon, rare, epic, legendary, mythic };
PLUMORA_JSON_TEXT_ENUM(CompanionAccessoryRarity, {CompanionAccessoryRarity::common, "common"},
                       {CompanionAccessoryRarity::uncommon, "uncommon"},
                       {CompanionAccessoryRarity::rare, "rare"}, {CompanionAccessoryRarity::epic, "epic"},
                       {CompanionAccessoryRarity::legendary, "legendary"},
                       {CompanionAccessoryRarity::mythic, "mythic"})

struct CompanionAccessorySlotManifest
{
    QString id;
    QString displayName;

    friend bool operator==(const CompanionAccessorySlotManifest&,
                           const CompanionAccessorySlotManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAccessorySlotManifest;
        return std::tuple{record::field("id", &M::id), record::field("displayName", &M::displayName)};
    }
};

struct CompanionAccessoryColorVariationManifest
{
    QString id;
    QString displayName;
    QString swatchColor; // "#RRGGBB" or "#RRGGBBAA"; read by the inventory
    CompanionAccessoryRarity rarity = CompanionAccessoryRarity::common;
    QString skinReference; // a skin of the pack's skeleton

    friend bool operator==(const CompanionAccessoryColorVariationManifest&,
                           const CompanionAccessoryColorVariationManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAccessoryColorVariationManifest;
        return std::tuple{record::field("id", &M::id), record::field("displayName", &M::displayName),
                          record::field("swatchColor", &M::swatchColor), record::field("rarity", &M::rarity),
                          record::field("skinReference", &M::skinReference)};
    }
};

struct CompanionAccessoryManifest
{
    QString id;
    QString displayName;
    QString slot;
    // Catalog slots whose accessories cannot be worn together with this one (both ways).
    std::vector<QString> disabledWearableType;
    // Skeleton slots hidden while this accessory is worn.
    std::vector<QString> disabledSlots;
    std::vector<CompanionAccessoryColorVariationManifest> colorVariations;

    friend bool operator==(const CompanionAccessoryManifest&, const CompanionAccessoryManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAccessoryManifest;
        return std::tuple{record::field("id", &M::id),
                          record::field("displayName", &M::displayName),
                          record::field("slot", &M::slot),
                          record::field("disabledWearableType", &M::disabledWearableType),
                          record::field("disabledSlots", &M::disabledSlots),
                          record::field("colorVariations", &M::colorVariations)};
    }
};

struct CompanionAccessoryCatalog
{
    // Spelt slots_ because Qt defines "slots" as a macro; the JSON key is "slots".
    std::vector<CompanionAccessorySlotManifest> slots_;
    std::vector<CompanionAccessoryManifest> accessories;

    // The first entry with exactly this id; duplicates resolve to the earliest.
    std::optional<CompanionAccessoryManifest> accessory(const QString& withID) const;
    std::optional<CompanionAccessorySlotManifest> slot(const QString& withID) const;

    static CompanionAccessoryCatalog decode(const QByteArray& bytes);
    static CompanionAccessoryCatalog decode(const Json& document);
    Json encode() const;

    friend bool operator==(const CompanionAccessoryCatalog&, const CompanionAccessoryCatalog&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAccessoryCatalog;
        return std::tuple{record::field("slots", &M::slots_), record::field("accessories", &M::accessories)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(CompanionAccessoryCatalog);

} // namespace plumora

PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAccessorySlotManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAccessoryColorVariationManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAccessoryManifest);
