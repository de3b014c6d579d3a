#pragma once

#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraAppSupport/PerUserStore.h"
#include "PlumoraCore/Models/PlumoraCollectionState.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <set>

namespace plumora {

class RewardGrantQueue;
class RewardRevealSession;

// The accessory-parts collection of each signed-in user: earned parts fill the current target
// accessory until it is complete; a purchase or a friend's help completes one at once; parts with
// no target left become 50-token duplicate grants. Every change needs the "accessoryParts" flag
// enabled and a signed-in user. Kept under "plumora.collectionStateByUserKey". Main thread.
class CollectionSession : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    using StateByUserKey = std::map<QString, PlumoraCollectionState>;

    // The first part accessory not completed and not owned: the active pack's in catalog order,
    // then every pack's by ascending pack ID; none when all are excluded.
    static std::optional<QString> nextUncompletedTarget(const std::set<QString>& completed,
                                                        const std::optional<QString>& activePackID,
                                                        const std::set<QString>& ownedShopAccessoryIDs);

    struct Parts
    {
        const RewardsContext& context;
        RewardGrantQueue& grants;
        RewardRevealSession& reveal;
    };

    explicit CollectionSession(Parts parts, QObject* parent = nullptr);

    // The current user's state, the empty state for a guest or a user without one; not gated.
    PlumoraCollectionState activeState() const;
    // Stores the current user's state (flag enabled and signed in only).
    void setActiveCollectionState(const PlumoraCollectionState& state);
    // None while the flag is not enabled.
    std::optional<QString> nextUncompletedTarget() const;
    // The part accessories the user owns through the shop, as the shop reports them.
    std::set<QString> ownedShopPartAccessoryIDs() const;

    // Applies one grant's part delta and presents its reveal.
    void applyPartDelta(const PlumoraPendingGrant::PartDelta& delta, const QString& idempotencyKey,
                        std::optional<qint64> tokenAmount);
    // Moves parts held by accessories the user now owns through the shop to the next target.
    void reconcileOwnedShopPartAccessories(const std::set<QString>& owned);
    // Undoes a completion the backend refused.
    void rollbackOptimisticCompletion(const QString& accessoryID);

    const StateByUserKey& stateByUserKey() const { return m_stateByUserKey; }

Q_SIGNALS:
    void stateByUserKeyChanged();
    // A grant's part went into the collection, or a part with no target left became tokens.
    void collectionPartEarned();
    // A grant or a purchase completed an accessory (moving owned parts on completes none).
    void collectionSetCompleted();

private:
    bool changesAllowed() const;
    enum class MissionEvent { fire, skip };
    void complete(const QString& accessoryID, PlumoraCollectionState& state, MissionEvent event);
    void enqueueDuplicateConversion(const QString& accessoryID, PlumoraCollectionState& state);
    void store(const QString& key, const PlumoraCollectionState& state);

    RewardsContext m_context;
    RewardGrantQueue& m_grants;
    RewardRevealSession& m_reveal;
    PerUserStore<PlumoraCollectionState> m_store;
    StateByUserKey m_stateByUserKey;
};

} // namespace plumora
