#pragma once

#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"
#include "PlumoraCore/Models/PlumoraRewardRevealContent.h"
#include "PlumoraServices/Backend/SupabaseRewardGrantService.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <memory>

namespace plumora {

class CollectionSession;
class RewardRevealSession;
class ShopStateModel;

// Every reward change, applied here at once and remembered per user until the backend settles
// it. A grant counts once per idempotency key. Grants are applied one at a time in submission
// order: one submitted while another is applied (a duplicate-part conversion) waits its turn.
// Each user's ledger is kept under "plumora.pendingGrantsByUserKey". Main thread.
class RewardGrantQueue : public QObject, public MissionGrantSink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")
    // The current user's tokens not yet confirmed by the backend (negative for a pending spend).
    Q_PROPERTY(int pendingTokenDelta READ pendingTokenDeltaForViews NOTIFY ledgersChanged)

public:
    using LedgerByUserKey = std::map<QString, PlumoraGrantLedgerState>;

    // `grantsClient` is the backend's client for grants; none: nothing is ever drained. The
    // reported balance goes to `shop`.
    RewardGrantQueue(const RewardsContext& context, std::shared_ptr<BackendClient> grantsClient,
                     ShopStateModel& shop, QObject* parent = nullptr);
    ~RewardGrantQueue() override;

    // The sessions a grant's side effects reach; set once by the composition before any grant.
    void attach(CollectionSession& collection, RewardRevealSession& reveal);

    PlumoraGrantLedgerState activeGrantLedgerState() const;
    // Replaces the current user's ledger; nothing for a guest.
    void setActiveGrantLedgerState(const PlumoraGrantLedgerState& ledger) override;

    void submit(const PlumoraPendingGrant& grant, const QString& userKey) override;
    // Applies one grant now unless its key is already in the user's ledger.
    void apply(const PlumoraPendingGrant& grant, const QString& userKey);

    // Sends the current user's pending grants to the backend; one drain at a time.
    void drain();
    bool draining() const { return m_drain.isRunning(); }
    void applyDrainResponse(const RewardGrantDrainReply& reply, const QString& userKey);

    // The forms in which features hand over rewards; each does nothing for a guest.
    void enqueueMissionTokens(qint64 tokens, const QString& missionID, const QString& localDay) override;
    void enqueueAllCompleteTokens(qint64 tokens, qint64 parts, const QString& localDay) override;
    void enqueueDuplicateTokens(qint64 tokens, const QString& key);
    void enqueuePartPurchaseSpend(const QString& accessoryID, qint64 tokens, const QString& localDay);
    void enqueueFriendHelpGrant(const QString& accessoryID, const QString& localDay);

    // Marks the first grant with `idempotencyKey` as no longer waiting for its reveal.
    void markRevealOpened(const QString& idempotencyKey);
    // Where earned parts go: the active target, else the next uncompleted one, else "".
    QString nextEarnedPartAccessoryID() const override;
    qint64 pendingTokenDelta() const;
    std::vector<PlumoraPendingGrant> revealPendingGrants() const;
    // The reveal of a grant without parts: a milestone chest or a spare piece's tokens.
    static std::optional<PlumoraRewardRevealContent> revealContent(const PlumoraPendingGrant& grant);

    // Sign-out: forgets grants waiting to be applied and ends a drain; the ledgers stay.
    void resetRuntimeForSignOut();

    const LedgerByUserKey& ledgerByUserKey() const { return m_ledgerByUserKey; }
    int pendingTokenDeltaForViews() const;

Q_SIGNALS:
    void ledgersChanged();

private:
    struct Submission
    {
        PlumoraPendingGrant grant;
        QString userKey;
    };

    void submitForCurrentUser(PlumoraPendingGrant grant);
    std::vector<PlumoraPendingGrant> pendingGrantsOf(const QString& userKey) const;
    void store(const QString& userKey, PlumoraGrantLedgerState ledger);
    QCoro::Task<> runDrain(TaskContext context, QString userKey);

    RewardsContext m_context;
    ShopStateModel& m_shop;
    std::unique_ptr<SupabaseRewardGrantService> m_service;
    CollectionSession* m_collection = nullptr;
    RewardRevealSession* m_reveal = nullptr;
    PerUserStore<PlumoraGrantLedgerState> m_store;
    LedgerByUserKey m_ledgerByUserKey;
    std::deque<Submission> m_applications;
    bool m_applying = false;
    SerialTask m_drain;
};

} // namespace plumora
