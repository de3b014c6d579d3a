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
    if (owned == partsByAccessoryID.end())
        return 0;
    return int(std::max<qint64>(1, std::min<qint64>(owned->second, partsRequired)));
}

bool offersCompletion(int collected, int total)
{
    return collected == total - 1;
}

bool canAffordCompletion(int tokenBalance, int pendingTokenDelta)
{
    return tokenBalance + pendingTokenDelta >= completionPrice;
}

} // namespace plumora::CollectionCardValues
