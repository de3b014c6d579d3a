#include "PlumoraApp/Rewards/RewardGrantQueue.h"

#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Rewards/RewardsKeys.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/PerUserStoreCoding.h"

#include <algorithm>
#include <limits>
#include <set>

namespace plumora {

namespace {

const QString kGrantsCategory = QStringLiteral("grants");

PlumoraPendingGrant grantOf(QString key, PlumoraPendingGrant::Event event, QString localDay,
                            const QDateTime& now, qint64 tokenDelta,
                            std::optional<PlumoraPendingGrant::PartDelta> partDelta, bool revealPending)
{
    return {.idempotencyKey = std::move(key),
            .event = event,
            .localDay = std::move(localDay),
            .createdAt = ReferenceDate(now),
            .tokenDelta = tokenDelta,
            .partDelta = std::move(partDelta),
            .revealPending = revealPending,
            .status = PlumoraPendingGrant::Status::pending};
}

} // namespace

RewardGrantQueue::RewardGrantQueue(const RewardsContext& context, std::shared_ptr<BackendClient> grantsClient,
                                   ShopStateModel& shop, QObject* parent)
    : QObject(parent), m_context(context), m_shop(shop),
      m_service(grantsClient ? std::make_unique<SupabaseRewardGrantService>(std::move(grantsClient))
                             : nullptr),
      m_store(context.defaults, RewardsKeys::pendingGrants), m_ledgerByUserKey(m_store.load()),
      m_drain(context.clock, this, QStringLiteral("reward grant drain"))
{
}

RewardGrantQueue::~RewardGrantQueue() = default;

void RewardGrantQueue::attach(CollectionSession& collection, RewardRevealSession& reveal)
{
    m_collection = &collection;
    m_reveal = &reveal;
}

PlumoraGrantLedgerState RewardGrantQueue::activeGrantLedgerState() const
{
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return {};
    const auto found = m_ledgerByUserKey.find(*key);
    return found == m_ledgerByUserKey.end() ? PlumoraGrantLedgerState{} : found->second;
}

void RewardGrantQueue::setActiveGrantLedgerState(const PlumoraGrantLedgerState& ledger)
{
    if (const std::optional<QString> key = m_context.stateUserKey())
        store(*key, ledger);
}

void RewardGrantQueue::submit(const PlumoraPendingGrant& grant, const QString& userKey)
{
    m_applications.push_back({grant, userKey});
    if (m_applying)
        return;
    m_applying = true;
    while (!m_applications.empty()) {
        const Submission next = m_applications.front();
        m_applications.pop_front();
        apply(next.grant, next.userKey);
    }
    m_applying = false;
    drain();
}

void RewardGrantQueue::apply(const PlumoraPendingGrant& grant, const QString& userKey)
{
    PlumoraGrantLedgerState ledger;
    if (const auto found = m_ledgerByUserKey.find(userKey); found != m_ledgerByUserKey.end())
        ledger = found->second;
    const bool known = std::any_of(ledger.grants.begin(), ledger.grants.end(), [&](const auto& held) {
        return held.idempotencyKey == grant.idempotencyKey;
    });
    if (known)
        return;
    ledger.grants.push_back(grant);
    const std::size_t count = ledger.grants.size();
    store(userKey, std::move(ledger));
    m_context.record(kGrantsCategory, QStringLiteral("grant_applied"),
                     {{QStringLiteral("event"), rawValue(grant.event)},
                      {QStringLiteral("grant_count"), QString::number(count)}});

    Q_ASSERT(m_collection && m_reveal);
    if (grant.partDelta) {
        const std::optional<qint64> tokens =
            grant.tokenDelta >= 1 ? std::optional<qint64>(grant.tokenDelta) : std::nullopt;
        m_collection->applyPartDelta(*grant.partDelta, grant.idempotencyKey, tokens);
    } else if (const std::optional<PlumoraRewardRevealContent> content = revealContent(grant)) {
        m_reveal->present(*content);
    }
}

void RewardGrantQueue::drain()
{
    if (m_drain.isRunning() || !m_service)
        return;
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return;
    if (!m_context.enabled(&PlumoraFeatureFlags::questRewardBundle) &&
        !m_context.enabled(&PlumoraFeatureFlags::emberStreak) &&
        !m_context.enabled(&PlumoraFeatureFlags::accessoryParts))
        return;
    m_drain.start([this, userKey = *key](TaskContext context) { return runDrain(context, userKey); });
}

std::vector<PlumoraPendingGrant> RewardGrantQueue::pendingGrantsOf(const QString& userKey) const
{
    std::vector<PlumoraPendingGrant> pending;
    const auto found = m_ledgerByUserKey.find(userKey);
    if (found == m_ledgerByUserKey.end())
        return pending;
    for (const PlumoraPendingGrant& grant : found->second.grants)
        if (grant.status == PlumoraPendingGrant::Status::pending)
            pending.push_back(grant);
    return pending;
}

QCoro::Task<> RewardGrantQueue::runDrain(TaskContext context, QString userKey)
{
    const std::vector<PlumoraPendingGrant> pending = pendingGrantsOf(userKey);
    if (pending.empty())
        co_return;
    std::set<QString> sent;
    for (const PlumoraPendingGrant& grant : pending)
        sent.insert(grant.idempotencyKey);
    try {
        QCoro::Task<RewardGrantDrainReply> request = m_service->drain(pending);
        const RewardGrantDrainReply reply = co_await std::move(request);
        context.checkCancellation();
        applyDrainResponse(reply, userKey);
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception& error) {
        // The grants stay pending; the next drain sends them again under the same keys.
        if (m_context.diagnostics)
            m_context.diagnostics->record(
                PlumoraDiagnosticsLogLevel::warning, kGrantsCategory, QStringLiteral("grant_drain_failed"),
                DiagnosticsMetadata{{QStringLiteral("error"), QString::fromStdString(error.what())}});
        co_return;
    }
    // Grants submitted while this drain was out go in a drain of their own.
    const std::vector<PlumoraPendingGrant> still = pendingGrantsOf(userKey);
    const bool newer = std::any_of(still.begin(), still.end(), [&](const PlumoraPendingGrant& grant) {
        return !sent.contains(grant.idempotencyKey);
    });
    if (newer && m_context.stateUserKey() == userKey) {
        QCoro::Task<> again = runDrain(context, userKey);
        co_await std::move(again);
    }
}

void RewardGrantQueue::applyDrainResponse(const RewardGrantDrainReply& reply, const QString& userKey)
{
    const auto found = m_ledgerByUserKey.find(userKey);
    PlumoraGrantLedgerState ledger =
        found == m_ledgerByUserKey.end() ? PlumoraGrantLedgerState{} : found->second;
    std::vector<QString> rollbacks;
    for (const RewardGrantVerdict& verdict : reply.results) {
        const auto grant = std::find_if(ledger.grants.begin(), ledger.grants.end(), [&](const auto& held) {
            return held.idempotencyKey == verdict.idempotencyKey;
        });
        if (grant == ledger.grants.end())
            continue;
        const bool settled =
            verdict.status == QLatin1String("applied") || verdict.status == QLatin1String("duplicate");
        const bool refused =
            verdict.status == QLatin1String("rejected") && verdict.reason != QStringLiteral("rate_limited");
        if (!settled && !refused)
            continue;
        grant->status = PlumoraPendingGrant::Status::confirmed;
        const bool undoes = grant->event == PlumoraPendingGrant::Event::partPurchaseSpend ||
                            grant->event == PlumoraPendingGrant::Event::friendHelpGrant;
        if (refused && undoes && grant->partDelta && !grant->partDelta->accessoryID.isEmpty())
            rollbacks.push_back(grant->partDelta->accessoryID);
    }
    store(userKey, std::move(ledger));
    Q_ASSERT(m_collection);
    for (const QString& accessoryID : rollbacks)
        m_collection->rollbackOptimisticCompletion(accessoryID);
    m_shop.setTokenBalance(int(
        std::clamp<qint64>(reply.balance, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void RewardGrantQueue::submitForCurrentUser(PlumoraPendingGrant grant)
{
    if (const std::optional<QString> key = m_context.stateUserKey())
        submit(grant, *key);
}

void RewardGrantQueue::enqueueMissionTokens(qint64 tokens, const QString& missionID, const QString& localDay)
{
    submitForCurrentUser(grantOf(localDay + QStringLiteral("|mission_claim|") + missionID,
                                 PlumoraPendingGrant::Event::missionClaim, localDay, m_context.now(), tokens,
                                 std::nullopt, false));
}

void RewardGrantQueue::enqueueAllCompleteTokens(qint64 tokens, qint64 parts, const QString& localDay)
{
    if (!m_context.stateUserKey())
        return;
    std::optional<PlumoraPendingGrant::PartDelta> delta;
    if (parts >= 1)
        delta = PlumoraPendingGrant::PartDelta{
            .accessoryID = nextEarnedPartAccessoryID(), .count = parts, .completesTarget = false};
    const bool reveal = delta.has_value();
    submitForCurrentUser(grantOf(localDay + QStringLiteral("|daily_all_complete"),
                                 PlumoraPendingGrant::Event::dailyAllComplete, localDay, m_context.now(),
                                 tokens, std::move(delta), reveal));
}

void RewardGrantQueue::enqueueDuplicateTokens(qint64 tokens, const QString& key)
{
    const QString today = m_context.localDayKey(m_context.now());
    submitForCurrentUser(grantOf(today + QLatin1Char('|') + key,
                                 PlumoraPendingGrant::Event::duplicatePartConversion, today, m_context.now(),
                                 tokens, std::nullopt, true));
}

void RewardGrantQueue::enqueuePartPurchaseSpend(const QString& accessoryID, qint64 tokens,
                                                const QString& localDay)
{
    const qint64 spend =
        tokens == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::min() + 1 : tokens;
    submitForCurrentUser(grantOf(QStringLiteral("part_purchase|") + accessoryID,
                                 PlumoraPendingGrant::Event::partPurchaseSpend, localDay, m_context.now(),
                                 -std::abs(spend), PlumoraPendingGrant::PartDelta{accessoryID, 1, true},
                                 true));
}

void RewardGrantQueue::enqueueFriendHelpGrant(const QString& accessoryID, const QString& localDay)
{
    submitForCurrentUser(grantOf(QStringLiteral("friend_help_grant|") + accessoryID,
                                 PlumoraPendingGrant::Event::friendHelpGrant, localDay, m_context.now(), 0,
                                 PlumoraPendingGrant::PartDelta{accessoryID, 1, true}, true));
}

void RewardGrantQueue::markRevealOpened(const QString& idempotencyKey)
{
    const std::optional<QString> key = m_context.stateUserKey();
    if (!key)
        return;
    PlumoraGrantLedgerState ledger = activeGrantLedgerState();
    const auto grant = std::find_if(ledger.grants.begin(), ledger.grants.end(),
                                    [&](const auto& held) { return held.idempotencyKey == idempotencyKey; });
    if (grant == ledger.grants.end() || !grant->revealPending)
        return;
    grant->revealPending = false;
    store(*key, std::move(ledger));
}

QString RewardGrantQueue::nextEarnedPartAccessoryID() const
{
    Q_ASSERT(m_collection);
    if (const std::optional<QString> active = m_collection->activeState().activeTargetAccessoryID)
        return *active;
    return m_collection->nextUncompletedTarget().value_or(QString());
}

qint64 RewardGrantQueue::pendingTokenDelta() const
{
    qint64 sum = 0;
    for (const PlumoraPendingGrant& grant : activeGrantLedgerState().grants)
        if (grant.status == PlumoraPendingGrant::Status::pending)
            sum += grant.tokenDelta;
    return sum;
}

int RewardGrantQueue::pendingTokenDeltaForViews() const
{
    return int(std::clamp<qint64>(pendingTokenDelta(), std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

std::vector<PlumoraPendingGrant> RewardGrantQueue::revealPendingGrants() const
{
    std::vector<PlumoraPendingGrant> waiting;
    for (const PlumoraPendingGrant& grant : activeGrantLedgerState().grants)
        if (grant.revealPending)
            waiting.push_back(grant);
    return waiting;
}

std::optional<PlumoraRewardRevealContent> RewardGrantQueue::revealContent(const PlumoraPendingGrant& grant)
{
    using Kind = PlumoraRewardRevealContent::Kind;
    switch (grant.event) {
    case PlumoraPendingGrant::Event::emberMilestone:
        return PlumoraRewardRevealContent{.kind = Kind::milestoneChest,
                                          .title = QStringLiteral("Your ember chest"),
                                          .fallbackSymbol = QStringLiteral("shippingbox.fill"),
                                          .tokenAmount = grant.tokenDelta,
                                          .idempotencyKey = grant.idempotencyKey};
    case PlumoraPendingGrant::Event::duplicatePartConversion:
        return PlumoraRewardRevealContent{.kind = Kind::duplicateTokens,
                                          .title = QStringLiteral("A spare piece"),
                                          .fallbackSymbol = QStringLiteral("sparkles"),
                                          .tokenAmount = grant.tokenDelta,
                                          .idempotencyKey = grant.idempotencyKey};
    default:
        return std::nullopt;
    }
}

void RewardGrantQueue::resetRuntimeForSignOut()
{
    m_applications.clear();
    m_drain.cancel();
}

void RewardGrantQueue::store(const QString& userKey, PlumoraGrantLedgerState ledger)
{
    m_ledgerByUserKey[userKey] = std::move(ledger);
    m_store.write(m_ledgerByUserKey);
    Q_EMIT ledgersChanged();
}

} // namespace plumora
