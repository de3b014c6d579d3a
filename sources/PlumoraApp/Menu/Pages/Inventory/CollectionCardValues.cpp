#include "PlumoraApp/Menu/Pages/Inventory/CollectionCardValues.h"

#include <algorithm>

namespace plumora::CollectionCardValues {

int partsCollected(const QString& accessoryID, int partsRequired,
                   const std::map<QString, qint64>& partsByAccessoryID,
                   const std::set<QString>& completedAccessoryIDs)
{
    if (completedAccessoryIDs.contains(accessoryID))
        return partsRequired;
    const auto owned = partsByAccessoryID.find(accessoryID);
    const qint64 count = owned == partsByAccessoryID.end() ? 0 : owned->second;
    return int(std::max<qint64>(1, std::min<qint64>(count, partsRequired)));
}

bool showsActionRow(int collected, int total)
{
    return collected == total - 1;
}

bool canAffordCompletion(int tokenBalance, int pendingTokenDelta)
{
    return tokenBalance + pendingTokenDelta >= completionPrice;
}

std::vector<QString> listedAccessoryIDs(const std::vector<QString>& partAccessoryIDs,
                                        const std::map<QString, qint64>& partsByAccessoryID,
                                        const std::set<QString>& completedAccessoryIDs)
{
    std::vector<QString> listed;
    std::copy_if(partAccessoryIDs.begin(), partAccessoryIDs.end(), std::back_inserter(listed),
                 [&](const QString& id) {
                     return partsByAccessoryID.contains(id) || completedAccessoryIDs.contains(id);
                 });
    return listed;
}

} // namespace plumora::CollectionCardValues
