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

// Parts the card shows: all of them once completed, else the owned count held to 1 … required.
int partsCollected(const QString& accessoryID, int partsRequired,
                   const std::map<QString, qint64>& partsByAccessoryID,
                   const std::set<QString>& completedAccessoryIDs);
// The complete-it and ask-a-friend row shows while exactly one part is missing.
bool showsActionRow(int collected, int total);
// Pending grants (negative after a spend) count against the balance at once.
bool canAffordCompletion(int tokenBalance, int pendingTokenDelta);
// The pack's part accessories in catalog order that the user started (any count, 0 too) or
// finished.
std::vector<QString> listedAccessoryIDs(const std::vector<QString>& partAccessoryIDs,
                                        const std::map<QString, qint64>& partsByAccessoryID,
                                        const std::set<QString>& completedAccessoryIDs);

} // namespace CollectionCardValues

} // namespace plumora
