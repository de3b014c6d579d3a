#pragma once

#include <QString>

#include <map>
#include <set>
#include <vector>

namespace plumora {

// The collection card of one part accessory, decided from the collection state and the wallet.
namespace CollectionCardValues {

// What finishing the last part costs at once, in tokens.
inline constexpr int completionPrice = 40;

// Parts the card shows: all of them once completed, none before the first is earned (no count
// kept), else the owned count held to 1 … required.
int partsCollected(const QString& accessoryID, int partsRequired,
                   const std::map<QString, qint64>& partsByAccessoryID,
                   const std::set<QString>& completedAccessoryIDs);
// Completing it with tokens buys the last part: offered while exactly one part is missing.
bool offersCompletion(int collected, int total);
// Pending grants (negative after a spend) count against the balance at once.
bool canAffordCompletion(int tokenBalance, int pendingTokenDelta);

} // namespace CollectionCardValues

} // namespace plumora
