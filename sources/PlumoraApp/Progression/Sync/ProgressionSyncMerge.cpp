#include "PlumoraApp/Progression/Sync/ProgressionSyncMerge.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace plumora::ProgressionSyncMerge {

namespace {

// Both sides present or one missing: the missing side yields the other, whatever it holds.
template <typename T, typename Merge>
std::optional<T> mergePresent(const std::optional<T>& local, const std::optional<T>& remote, Merge merge)
{
    if (!local)
        return remote;
    if (!remote)
        return local;
    return merge(*local, *remote);
}

template <typename Key> std::set<Key> unionOf(const std::set<Key>& first, const std::set<Key>& second)
{
    std::set<Key> result = first;
    result.insert(second.begin(), second.end());
    return result;
}

// Each key's count is the greater of the two sides; a key on one side only keeps its count.
std::map<QString, qint64> greaterCounts(std::map<QString, qint64> local,
                                        const std::map<QString, qint64>& remote)
{
    for (const auto& [key, count] : remote) {
        qint64& merged = local[key];
        merged = std::max(merged, count);
    }
    return local;
}

PlumoraEmberState mergeBothEmbers(const PlumoraEmberState& local, const PlumoraEmberState& remote)
{
    const QString localDay = local.lastActiveLocalDay.value_or(QString());
    const QString remoteDay = remote.lastActiveLocalDay.value_or(QString());

    PlumoraEmberState merged;
    if (localDay == remoteDay) {
        // On one day the longer streak knows more of that day; a tie keeps this machine's view.
        const PlumoraEmberState& source = remote.streakCount > local.streakCount ? remote : local;
        merged = source;
        merged.streakCount = std::max(local.streakCount, remote.streakCount);
    } else {
        // Day keys sort as dates, so the later key is the more recent ember, even with a shorter
        // streak (it was reset since).
        merged = remoteDay > localDay ? remote : local;
    }
    merged.cozyCap = std::max(local.cozyCap, remote.cozyCap);
    merged.claimedMilestones = unionOf(local.claimedMilestones, remote.claimedMilestones);
    return merged;
}

std::vector<QString> catalogOrder()
{
    std::vector<QString> order;
    // The catalog's map is keyed by pack ID, so it iterates in ascending pack order.
    for (const auto& [packID, accessories] : PlumoraCollectionCatalog::partAccessoriesByPackID()) {
        for (const QString& accessoryID : PlumoraCollectionCatalog::partAccessoryIDs(packID))
            order.push_back(accessoryID);
    }
    return order;
}

PlumoraCollectionState mergeBothCollections(const PlumoraCollectionState& local,
                                            const PlumoraCollectionState& remote)
{
    PlumoraCollectionState merged;
    merged.completedAccessoryIDs = unionOf(local.completedAccessoryIDs, remote.completedAccessoryIDs);

    const std::set<QString> owned =
        unionOf(local.ownedShopPartAccessoryIDsStore.value_or(std::set<QString>{}),
                remote.ownedShopPartAccessoryIDsStore.value_or(std::set<QString>{}));
    if (!owned.empty())
        merged.ownedShopPartAccessoryIDsStore = owned;

    merged.partsByAccessoryID = greaterCounts(local.partsByAccessoryID, remote.partsByAccessoryID);
    for (const QString& completed : merged.completedAccessoryIDs)
        merged.partsByAccessoryID[completed] = PlumoraCollectionCatalog::partsRequired(completed);

    const std::map<QString, qint64> conversions =
        greaterCounts(local.duplicateConversionCountByAccessoryID.value_or(std::map<QString, qint64>{}),
                      remote.duplicateConversionCountByAccessoryID.value_or(std::map<QString, qint64>{}));
    if (!conversions.empty())
        merged.duplicateConversionCountByAccessoryID = conversions;

    // The side that got further chose its target with more knowledge; the inputs are compared,
    // not the merge, which would count both sides' parts together.
    const qint64 localTotal = collectionTotalProgress(local);
    const qint64 remoteTotal = collectionTotalProgress(remote);
    if (localTotal > remoteTotal)
        merged.activeTargetAccessoryID = local.activeTargetAccessoryID;
    else if (remoteTotal > localTotal)
        merged.activeTargetAccessoryID = remote.activeTargetAccessoryID;
    else
        merged.activeTargetAccessoryID =
            deterministicTarget(local.activeTargetAccessoryID, remote.activeTargetAccessoryID);

    // An accessory bought whole needs no parts; only a completed one keeps its (full) count.
    for (const QString& bought : owned) {
        if (!merged.completedAccessoryIDs.contains(bought))
            merged.partsByAccessoryID.erase(bought);
    }
    if (merged.activeTargetAccessoryID && owned.contains(*merged.activeTargetAccessoryID))
        merged.activeTargetAccessoryID.reset();
    return merged;
}

PlumoraGrantLedgerState mergeBothGrantLedgers(const PlumoraGrantLedgerState& local,
                                              const PlumoraGrantLedgerState& remote)
{
    // Keyed by idempotency key, so the result comes out in ascending key order.
    std::map<QString, PlumoraPendingGrant> byKey;
    for (const PlumoraPendingGrant& grant : local.grants)
        byKey.insert_or_assign(grant.idempotencyKey, grant);

    for (const PlumoraPendingGrant& grant : remote.grants) {
        const auto found = byKey.find(grant.idempotencyKey);
        if (found == byKey.end()) {
            byKey.emplace(grant.idempotencyKey, grant);
            continue;
        }
        PlumoraPendingGrant& kept = found->second;
        // Settled on any device stays settled, and revealed on any device is not shown again.
        if (grant.status == PlumoraPendingGrant::Status::confirmed)
            kept.status = PlumoraPendingGrant::Status::confirmed;
        kept.revealPending = kept.revealPending && grant.revealPending;
    }

    PlumoraGrantLedgerState merged;
    merged.grants.reserve(byKey.size());
    for (auto& [key, grant] : byKey)
        merged.grants.push_back(std::move(grant));
    return merged;
}

} // namespace

std::optional<PlumoraEmberState> mergeEmber(const std::optional<PlumoraEmberState>& local,
                                            const std::optional<PlumoraEmberState>& remote)
{
    return mergePresent(local, remote, mergeBothEmbers);
}

std::optional<PlumoraCollectionState> mergeCollection(const std::optional<PlumoraCollectionState>& local,
                                                      const std::optional<PlumoraCollectionState>& remote)
{
    return mergePresent(local, remote, mergeBothCollections);
}

std::optional<PlumoraGrantLedgerState> mergeGrants(const std::optional<PlumoraGrantLedgerState>& local,
                                                   const std::optional<PlumoraGrantLedgerState>& remote)
{
    return mergePresent(local, remote, mergeBothGrantLedgers);
}

qint64 collectionTotalProgress(const PlumoraCollectionState& state)
{
    qint64 total = 0;
    for (const auto& [accessoryID, count] : state.partsByAccessoryID)
        total += count;
    for (const QString& completed : state.completedAccessoryIDs)
        total += PlumoraCollectionCatalog::partsRequired(completed);
    return total;
}

std::optional<QString> deterministicTarget(const std::optional<QString>& local,
                                           const std::optional<QString>& remote)
{
    if (!local)
        return remote;
    if (!remote || *local == *remote)
        return local;

    const std::vector<QString> order = catalogOrder();
    const auto localAt = std::find(order.begin(), order.end(), *local);
    const auto remoteAt = std::find(order.begin(), order.end(), *remote);
    const bool localFound = localAt != order.end();
    const bool remoteFound = remoteAt != order.end();
    if (localFound && remoteFound)
        return remoteAt < localAt ? remote : local;
    if (localFound != remoteFound)
        return localFound ? local : remote;
    // Outside the catalog the text order decides, so both argument orders agree.
    return *remote < *local ? remote : local;
}

} // namespace plumora::ProgressionSyncMerge
