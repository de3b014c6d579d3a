// The reconcile pass over a loaded snapshot: companions, the engagement ledger, the account.
#include "PlumoraApp/Progression/Sync/ProgressionSync.h"

#include "PlumoraApp/Progression/Sync/ProgressionSyncMerge.h"
#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/UserState/UserStateModel.h"

#include <set>

namespace plumora {

using ProgressionSyncLocalState::isLater;

QCoro::Task<> ProgressionSync::reconcileV1ProgressionSnapshot(TaskContext context,
                                                              PlumoraV1ProgressionSyncSnapshot snapshot,
                                                              QString userKey)
{
    QCoro::Task<> companions = reconcileCompanions(context, snapshot, userKey);
    co_await std::move(companions);
    if (anyEngagementFeatureEnabled()) {
        if (context.isCancelled() || !isStillCurrent(userKey))
            co_return;
        mergeEngagementLedger(snapshot, userKey);
    }
    if (context.isCancelled() || !isStillCurrent(userKey))
        co_return;
    QCoro::Task<> account = reconcileAccount(context, snapshot, userKey);
    co_await std::move(account);
}

// One push at a time. The loop itself checks neither the key nor cancellation: each push checks
// the key, and waiting for a push ends with the pass's cancellation.
QCoro::Task<> ProgressionSync::reconcileCompanions(TaskContext context,
                                                   const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                                   QString userKey)
{
    const std::vector<QString> localIDs = companionStateIDs(userKey);
    std::set<QString> ids(localIDs.begin(), localIDs.end());
    for (const auto& [companionID, remote] : snapshot.companions)
        ids.insert(companionID);
    for (const QString& companionID : ids) {
        const std::optional<QDateTime> localTime =
            m_userState.companionV1StateModifiedAt(userKey, companionID);
        const auto remote = snapshot.companions.find(companionID);
        const bool hasRemote = remote != snapshot.companions.end();
        const std::optional<QDateTime> remoteTime =
            hasRemote ? std::optional(remote->second.updatedAt) : std::nullopt;
        const bool meaningful = ProgressionSyncLocalState::localCompanionStateIsMeaningful(
            localCompanionState(userKey, companionID));
        if (hasRemote && isLater(remoteTime, localTime)) {
            applyRemoteCompanionState(remote->second, userKey);
        } else if (meaningful && (!hasRemote || isLater(localTime, remoteTime))) {
            QCoro::Task<> push = awaitCompanionPush(context, userKey, companionID);
            co_await std::move(push);
        }
    }
}

void ProgressionSync::mergeEngagementLedger(const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                            const QString& userKey)
{
    std::optional<PlumoraEmberState> ember = m_ember.activeUserEmberState();
    std::optional<PlumoraCollectionState> collection = m_collection.activeState();
    std::optional<PlumoraGrantLedgerState> grants = m_grants.activeGrantLedgerState();
    const std::optional<PlumoraEngagementLedgerState> remote =
        snapshot.account ? snapshot.account->inventoryLedger.engagement : std::nullopt;
    if (remote) {
        ember = ProgressionSyncMerge::mergeEmber(ember, remote->ember);
        collection = ProgressionSyncMerge::mergeCollection(collection, remote->collection);
        grants = ProgressionSyncMerge::mergeGrants(grants, remote->grants);
    }
    // Each session stores and persists its own record.
    if (ember)
        m_ember.setActiveUserEmberState(ember);
    if (collection)
        m_collection.setActiveCollectionState(*collection);
    if (grants)
        m_grants.setActiveGrantLedgerState(*grants);
    if (enabled(&PlumoraFeatureFlags::emberStreak))
        m_ember.reconcile(m_clock.now());

    // The stored ledger carries the merged records, unstamped: it is compared as it was.
    UserStateModel::InventoryLedgerStateByUserKey ledgers = m_userState.inventoryLedgerStateByUserKey();
    PlumoraInventoryLedgerState ledger = m_userState.inventoryLedgerState(userKey);
    ledger.engagement = engagementForSyncPayload(ledger.engagement);
    ledgers[userKey] = std::move(ledger);
    m_userState.setInventoryLedgerStateByUserKey(ledgers);
    m_userState.persistInventoryLedgerStateByUserKey();
}

QCoro::Task<> ProgressionSync::reconcileAccount(TaskContext context,
                                                const PlumoraV1ProgressionSyncSnapshot& snapshot,
                                                QString userKey)
{
    const std::optional<QDateTime> localTime = m_userState.accountV1StateModifiedAt(userKey);
    const std::optional<QDateTime> remoteTime =
        snapshot.account ? std::optional(snapshot.account->updatedAt) : std::nullopt;
    if (snapshot.account && isLater(remoteTime, localTime)) {
        applyRemoteAccountState(*snapshot.account, userKey);
        co_return;
    }
    const bool meaningful =
        ProgressionSyncLocalState::localAccountStateIsMeaningful(localAccountState(userKey));
    if (meaningful && (!snapshot.account || isLater(localTime, remoteTime))) {
        QCoro::Task<> push = awaitAccountPush(context, userKey);
        co_await std::move(push);
    }
}

} // namespace plumora
