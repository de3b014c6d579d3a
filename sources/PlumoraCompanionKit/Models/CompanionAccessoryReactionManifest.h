#pragma once

// Clips (and lines) for putting accessories on and taking them off. Keys are slot and accessory
// ids of the pack's accessory catalog.

#include "PlumoraAppSupport/JsonRecordFields.h"

namespace plumora {

// The equip reaction of one accessory, tried before the outfit and slot pools.
struct CompanionAccessoryReactionOverrideManifest
{
    std::vector<QString> clips;
    std::optional<std::vector<QString>> lines;

    friend bool operator==(const CompanionAccessoryReactionOverrideManifest&,
                           const CompanionAccessoryReactionOverrideManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAccessoryReactionOverrideManifest;
        return std::tuple{record::field("clips", &M::clips), record::field("lines", &M::lines)};
    }
};

struct CompanionAccessoryReactionAnimationsManifest
{
    std::map<QString, std::vector<QString>> put;    // by slot id
    std::map<QString, std::vector<QString>> remove; // by slot id
    std::optional<std::vector<QString>> full;       // when every declared slot is filled
    std::optional<std::map<QString, CompanionAccessoryReactionOverrideManifest>> putByAccessory;

    friend bool operator==(const CompanionAccessoryReactionAnimationsManifest&,
                           const CompanionAccessoryReactionAnimationsManifest&) = default;
    static constexpr auto jsonFields()
    {
        using M = CompanionAccessoryReactionAnimationsManifest;
        return std::tuple{record::field("put", &M::put), record::field("remove", &M::remove),
                          record::field("full", &M::full),
                          record::field("putByAccessory", &M::putByAccessory)};
    }
};

} // namespace plumora

// The coding of these records is compiled once, in the pack manifest's source file.
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAccessoryReactionOverrideManifest);
PLUMORA_JSON_RECORD_EXTERN(plumora::CompanionAccessoryReactionAnimationsManifest);
