#include "PlumoraApp/Rewards/CollectionSession.h"

#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraApp/Shop/ShopOwnedPartAccessories.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"

#include <algorithm>

namespace plumora {

namespace {

const QString kCollectionCategory = QStringLiteral("collection");

qint64 heldParts(const PlumoraCollectionState& state, const QString& accessoryID)
{
    const auto found = state.partsByAccessoryID.find(accessoryID);
    return found == state.partsByAccessoryID.end() ? 0 : found->second;
}

PlumoraRewardRevealContent assemblyReveal(const QString& accessoryID, qint64 before, qint64 after,
                                          qint64 required, std::optional<qint64> tokenAmount,
                                          const QString& key)
{
    return {.kind = PlumoraRewardRevealContent::Kind::assembly,
            .title = QStringLiteral("All ") + QString::number(required) + QStringLiteral(" pieces!"),
            .iconAssetName = accessoryID,
            .fallbackSymbol = QStringLiteral("checkmark.seal.fill"),
            .partProgressBefore = before,
            .partProgressAfter = after,
            .partTarget = required,
            .tokenAmount = tokenAmount,
            .idempotencyKey = key};
}

} // namespace

std::optional<QString>
CollectionSession::nextUncompletedTarget(const std::set<QString>& completed,
                                         const std::optional<QString>& activePackID,
                                         const std::set<QString>& ownedShopAccessoryIDs)
{
    const auto excluded = [&](const QString& id) {
        return completed.contains(id) || ownedShopAccessoryIDs.contains(id);
    };
    if (activePackID)
        for (const QString& id : PlumoraCollectionCatalog::partAccessoryIDs(*activePackID))
            if (!excluded(id))
                return id;
    // The catalog's map is ordered by pack ID already.
    for (const auto& [packID, accessories] : PlumoraCollectionCatalog::partAccessoriesByPackID())
        for (const auto& accessory : accessories)
            if (!excluded(accessory.accessoryID))
                return accessory.accessoryID;
    return std::nullopt;
}

CollectionSession::CollectionSession(Parts parts, QObject* parent)
    : QObject(parent), m_context(parts.context), m_grants(parts.grants), m_reveal(parts.reveal),
      m_store(parts.context.defaults, RewardsKeys::collectionState), m_stateByUserKey(m_store.load())
{
}

PlumoraCollectionState CollectionSession::activeState() const
{
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return {};
    const auto found = m_stateByUserKey.find(*key);
    return found == m_stateByUserKey.end() ? PlumoraCollectionState{} : found->second;
}

void CollectionSession::setActiveCollectionState(const PlumoraCollectionState& state)
{
    if (!changesAllowed())
        return;
    store(*m_context.stateUserKey(), state);
}

std::optional<QString> CollectionSession::nextUncompletedTarget() const
{
    if (!m_context.enabled(&PlumoraFeatureFlags::accessoryParts))
        return std::nullopt;
    return nextUncompletedTarget(activeState().completedAccessoryIDs, m_context.userState.selectedPackID(),
                                 ownedShopPartAccessoryIDs());
}

std::set<QString> CollectionSession::ownedShopPartAccessoryIDs() const
{
    return shopOwnedPartAccessoryIDs(m_context.featureFlags(), activeState());
}

bool CollectionSession::changesAllowed() const
{
    return m_context.enabled(&PlumoraFeatureFlags::accessoryParts) && m_context.stateUserKey().has_value();
}

void CollectionSession::applyPartDelta(const PlumoraPendingGrant::PartDelta& delta,
                                       const QString& idempotencyKey, std::optional<qint64> tokenAmount)
{
    if (!changesAllowed()) {
        m_grants.markRevealOpened(idempotencyKey);
        return;
    }
    const QString key = *m_context.stateUserKey();
    PlumoraCollectionState state = activeState();

    if (delta.completesTarget && !delta.accessoryID.isEmpty()) {
        if (state.completedAccessoryIDs.contains(delta.accessoryID)) {
            m_grants.markRevealOpened(idempotencyKey);
            return;
        }
        const qint64 before = heldParts(state, delta.accessoryID);
        complete(delta.accessoryID, state, MissionEvent::fire);
        store(key, state);
        const qint64 required = PlumoraCollectionCatalog::partsRequired(delta.accessoryID);
        m_reveal.present(
            assemblyReveal(delta.accessoryID, before, required, required, tokenAmount, idempotencyKey));
        return;
    }

    const std::set<QString> owned = ownedShopPartAccessoryIDs();
    const std::optional<QString> packID = m_context.userState.selectedPackID();
    std::optional<QString> target;
    if (state.activeTargetAccessoryID && !owned.contains(*state.activeTargetAccessoryID))
        target = state.activeTargetAccessoryID;
    else
        target = nextUncompletedTarget(state.completedAccessoryIDs, packID, owned);
    if (target && target != state.activeTargetAccessoryID)
        state.activeTargetAccessoryID = target;

    if (!target) {
        enqueueDuplicateConversion(delta.accessoryID, state);
        store(key, state);
        m_grants.markRevealOpened(idempotencyKey);
        Q_EMIT collectionPartEarned();
        return;
    }

    const qint64 current = heldParts(state, *target);
    const qint64 required = PlumoraCollectionCatalog::partsRequired(*target);
    const qint64 added = current == 0 ? std::max<qint64>(delta.count, 1) : delta.count;
    const qint64 total = current + added;
    state.partsByAccessoryID[*target] = std::min(total, required);

    if (total >= required) {
        complete(*target, state, MissionEvent::fire);
        const qint64 overflow = total - required;
        if (overflow >= 1) {
            const std::optional<QString> next =
                nextUncompletedTarget(state.completedAccessoryIDs, packID, owned);
            if (next) {
                state.activeTargetAccessoryID = next;
                const qint64 nextRequired = PlumoraCollectionCatalog::partsRequired(*next);
                state.partsByAccessoryID[*next] =
                    std::max(heldParts(state, *next), std::min(overflow, nextRequired));
            } else {
                enqueueDuplicateConversion(delta.accessoryID, state);
            }
        }
    }
    const qint64 stored = state.partsByAccessoryID[*target];
    store(key, state);
    if (total < required && current < stored)
        Q_EMIT collectionPartEarned();
    if (total < required)
        m_reveal.present({.kind = PlumoraRewardRevealContent::Kind::questPart,
                          .title = QStringLiteral("A new piece!"),
                          .iconAssetName = *target,
                          .fallbackSymbol = QStringLiteral("puzzlepiece.extension.fill"),
                          .partProgressBefore = current,
                          .partProgressAfter = stored,
                          .partTarget = required,
                          .tokenAmount = tokenAmount,
                          .idempotencyKey = idempotencyKey});
    else
        m_reveal.present(assemblyReveal(*target, current, stored, required, tokenAmount, idempotencyKey));
}

void CollectionSession::reconcileOwnedShopPartAccessories(const std::set<QString>& owned)
{
    if (!changesAllowed() || owned.empty())
        return;
    const QString key = *m_context.stateUserKey();
    PlumoraCollectionState state = activeState();
    std::set<QString> newStore = state.ownedShopPartAccessoryIDsStore.value_or(std::set<QString>{});
    newStore.insert(owned.begin(), owned.end());

    qint64 relocated = 0;
    for (const QString& id : owned) {
        if (state.completedAccessoryIDs.contains(id))
            continue;
        const auto held = state.partsByAccessoryID.find(id);
        if (held == state.partsByAccessoryID.end())
            continue;
        relocated += held->second;
        state.partsByAccessoryID.erase(held);
        if (state.activeTargetAccessoryID == id)
            state.activeTargetAccessoryID.reset();
    }
    if (newStore == state.ownedShopPartAccessoryIDsStore.value_or(std::set<QString>{}) && relocated == 0)
        return;

    const qint64 moved = relocated;
    const std::optional<QString> packID = m_context.userState.selectedPackID();
    while (relocated > 0) {
        std::optional<QString> target = state.activeTargetAccessoryID;
        if (!target)
            target = nextUncompletedTarget(state.completedAccessoryIDs, packID, newStore);
        if (!target) {
            enqueueDuplicateConversion(QString(), state);
            break;
        }
        state.activeTargetAccessoryID = target;
        const qint64 required = PlumoraCollectionCatalog::partsRequired(*target);
        const qint64 need = required - heldParts(state, *target);
        if (need <= 0) {
            enqueueDuplicateConversion(QString(), state);
            break;
        }
        const qint64 add = std::min(relocated, need);
        state.partsByAccessoryID[*target] = heldParts(state, *target) + add;
        if (state.partsByAccessoryID[*target] >= required)
            complete(*target, state, MissionEvent::skip);
        relocated -= add;
    }
    state.ownedShopPartAccessoryIDsStore = newStore;
    store(key, state);
    if (moved > 0)
        m_context.record(kCollectionCategory, QStringLiteral("collection_owned_accessory_healed"),
                         {{QStringLiteral("relocated_parts"), QString::number(moved)}});
}

void CollectionSession::rollbackOptimisticCompletion(const QString& accessoryID)
{
    if (!changesAllowed() || accessoryID.isEmpty())
        return;
    PlumoraCollectionState state = activeState();
    if (!state.completedAccessoryIDs.contains(accessoryID))
        return;
    state.completedAccessoryIDs.erase(accessoryID);
    state.partsByAccessoryID[accessoryID] =
        std::max<qint64>(PlumoraCollectionCatalog::partsRequired(accessoryID) - 1, 0);
    if (!state.activeTargetAccessoryID)
        state.activeTargetAccessoryID = accessoryID;
    store(*m_context.stateUserKey(), state);
    m_context.record(
        kCollectionCategory, QStringLiteral("collection_purchase_rolled_back"),
        {{QStringLiteral("completed_count"), QString::number(state.completedAccessoryIDs.size())}});
}

void CollectionSession::complete(const QString& accessoryID, PlumoraCollectionState& state,
                                 MissionEvent event)
{
    state.completedAccessoryIDs.insert(accessoryID);
    state.partsByAccessoryID[accessoryID] = PlumoraCollectionCatalog::partsRequired(accessoryID);
    if (state.activeTargetAccessoryID == accessoryID)
        state.activeTargetAccessoryID.reset();
    m_context.record(
        kCollectionCategory, QStringLiteral("collection_accessory_completed"),
        {{QStringLiteral("completed_count"), QString::number(state.completedAccessoryIDs.size())}});
    if (event == MissionEvent::fire)
        Q_EMIT collectionSetCompleted();
}

void CollectionSession::enqueueDuplicateConversion(const QString& accessoryID, PlumoraCollectionState& state)
{
    const QString conversionKey = accessoryID.isEmpty() ? QStringLiteral("any") : accessoryID;
    qint64 count = 0;
    if (state.duplicateConversionCountByAccessoryID) {
        const auto found = state.duplicateConversionCountByAccessoryID->find(conversionKey);
        if (found != state.duplicateConversionCountByAccessoryID->end())
            count = found->second;
    }
    m_grants.enqueueDuplicateTokens(50, QStringLiteral("dup_part|") + conversionKey + QLatin1Char('|') +
                                            QString::number(count));
    state.incrementDuplicateConversionCount(conversionKey);
}

void CollectionSession::store(const QString& key, const PlumoraCollectionState& state)
{
    m_stateByUserKey[key] = state;
    m_store.write(m_stateByUserKey);
    Q_EMIT stateByUserKeyChanged();
}

} // namespace plumora
