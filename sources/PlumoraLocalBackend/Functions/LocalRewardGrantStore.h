#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace plumora {

class LocalBackendStore;

// One grant as the drain sends it, reduced to what the wallet keeps.
struct LocalRewardGrant
{
    QString idempotencyKey;
    qint64 tokenDelta = 0;
};

// What became of one grant: "applied", "duplicate" or "rejected" with its reason.
struct LocalRewardGrantVerdict
{
    QString idempotencyKey;
    QString status;
    QString reason;
};

// Each user's token wallet and the grant keys applied to it (`reward_wallets`,
// `reward_grants`). A key counts once per user; a spend the balance cannot cover is refused.
class LocalRewardGrantStore
{
public:
    explicit LocalRewardGrantStore(LocalBackendStore& store);

    // Applies `grants` in order in one transaction and answers a verdict for each.
    std::vector<LocalRewardGrantVerdict>
    apply(const QString& userId, const std::vector<LocalRewardGrant>& grants, const QDateTime& now);
    // 0 for a user with no wallet yet.
    qint64 balance(const QString& userId) const;

private:
    LocalBackendStore& m_store;
};

} // namespace plumora
