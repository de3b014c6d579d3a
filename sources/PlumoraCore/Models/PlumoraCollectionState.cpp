#include "PlumoraCore/Models/PlumoraCollectionState.h"

#include "PlumoraAppSupport/JsonRecord.h"

#include <algorithm>

namespace plumora {

namespace PlumoraCollectionCatalog {

namespace {
constexpr qint64 kPartsRequiredOutsideTheTable = 5;

const PartAccessory* findPartAccessory(const QString& accessoryID)
{
    for (const auto& [pack, accessories] : partAccessoriesByPackID()) {
        const auto found =
            std::find_if(accessories.begin(), accessories.end(),
                         [&](const PartAccessory& entry) { return entry.accessoryID == accessoryID; });
        if (found != accessories.end())
            return &*found;
    }
    return nullptr;
}
} // namespace

const std::map<QString, std::vector<PartAccessory>>& partAccessoriesByPackID()
{
    static const std::map<QString, std::vector<PartAccessory>> table{
        {QStringLiteral("zuva"),
         {{QStringLiteral("top_hat"), 3}, {QStringLiteral("scarf"), 5}, {QStringLiteral("lotus_flower"), 5}}},
        {QStringLiteral("dizo"),
         {{QStringLiteral("striped_scarf"), 3},
          {QStringLiteral("sunglasses"), 5},
          {QStringLiteral("banana_hat"), 5}}},
    };
    return table;
}

bool isPartAccessory(const QString& accessoryID)
{
    return findPartAccessory(accessoryID) != nullptr;
}

qint64 partsRequired(const QString& accessoryID)
{
    const PartAccessory* entry = findPartAccessory(accessoryID);
    return entry ? entry->partsRequired : kPartsRequiredOutsideTheTable;
}

std::vector<QString> partAccessoryIDs(const QString& packID)
{
    std::vector<QString> ids;
    const auto found = partAccessoriesByPackID().find(packID);
    if (found == partAccessoriesByPackID().end())
        return ids;
    for (const PartAccessory& entry : found->second)
        ids.push_back(entry.accessoryID);
    return ids;
}

} // namespace PlumoraCollectionCatalog

void PlumoraCollectionState::incrementDuplicateConversionCount(const QString& accessoryID)
{
    std::map<QString, qint64> counts =
        duplicateConversionCountByAccessoryID.value_or(std::map<QString, qint64>{});
    ++counts[accessoryID];
    duplicateConversionCountByAccessoryID = std::move(counts);
}

} // namespace plumora

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraCollectionState);
