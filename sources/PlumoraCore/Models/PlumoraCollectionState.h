#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace plumora {

// Which accessories of the companion packs are collected piece by piece, and how many pieces
// each needs. A fixed table.
namespace PlumoraCollectionCatalog {

struct PartAccessory
{
    QString accessoryID;
    qint64 partsRequired = 0;
    bool operator==(const PartAccessory&) const = default;
};

// Pack ID to its part accessories, in the order they are offered as targets.
const std::map<QString, std::vector<PartAccessory>>& partAccessoriesByPackID();
bool isPartAccessory(const QString& accessoryID);
// 5 for an accessory that is in no pack's list.
qint64 partsRequired(const QString& accessoryID);
// Empty for a pack the table does not list.
std::vector<QString> partAccessoryIDs(const QString& packID);

} // namespace PlumoraCollectionCatalog

// One user's progress through the part accessories. The collection session changes it.
struct PlumoraCollectionState
{
    // Where newly earned parts go; absent when none is chosen or every part accessory is done.
    std::optional<QString> activeTargetAccessoryID;
    // Parts collected per accessory; no entry is 0.
    std::map<QString, qint64> partsByAccessoryID;
    std::set<QString> completedAccessoryIDs;
    // How many duplicate parts of each accessory became tokens; absent until the first.
    std::optional<std::map<QString, qint64>> duplicateConversionCountByAccessoryID;
    // Part accessories bought whole in the token shop; never chosen as a target.
    std::optional<std::set<QString>> ownedShopPartAccessoryIDsStore;

    // Counts one more duplicate conversion of the accessory (the count numbers the grant keys).
    void incrementDuplicateConversionCount(const QString& accessoryID);

    bool operator==(const PlumoraCollectionState&) const = default;
    static constexpr auto jsonFields()
    {
        using C = PlumoraCollectionState;
        return std::tuple{
            record::field("activeTargetAccessoryID", &C::activeTargetAccessoryID),
            record::field("partsByAccessoryID", &C::partsByAccessoryID),
            record::field("completedAccessoryIDs", &C::completedAccessoryIDs),
            record::field("duplicateConversionCountByAccessoryID", &C::duplicateConversionCountByAccessoryID),
            record::field("ownedShopPartAccessoryIDsStore", &C::ownedShopPartAccessoryIDsStore)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(PlumoraCollectionState);

} // namespace plumora
