#pragma once

#include "PlumoraAppSupport/JsonRecordFields.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class BackendClient;

// The backend's word on one grant: "applied", "duplicate" (its key was applied before) or
// "rejected" with a reason ("insufficient_tokens", "rate_limited", ...). Other words may come.
struct RewardGrantVerdict
{
    QString idempotencyKey;
    QString status;
    std::optional<QString> reason;

    bool operator==(const RewardGrantVerdict&) const = default;
    static constexpr auto jsonFields()
    {
        using V = RewardGrantVerdict;
        return std::tuple{record::field("idempotencyKey", &V::idempotencyKey),
                          record::field("status", &V::status), record::field("reason", &V::reason)};
    }
};

// The answer to one drain: a verdict per grant sent and the wallet's balance after them.
struct RewardGrantDrainReply
{
    std::vector<RewardGrantVerdict> results;
    qint64 balance = 0;

    bool operator==(const RewardGrantDrainReply&) const = default;
    static constexpr auto jsonFields()
    {
        using R = RewardGrantDrainReply;
        return std::tuple{record::field("results", &R::results), record::field("balance", &R::balance)};
    }
};

PLUMORA_JSON_RECORD_EXTERN(RewardGrantVerdict);
PLUMORA_JSON_RECORD_EXTERN(RewardGrantDrainReply);

// Sends the signed-in user's pending grants to the backend's "progression-grants" function:
// {"grants": [grant records]} out, a RewardGrantDrainReply back. The backend takes the user from
// the bearer, never from the body. Failures throw (BackendError, or JsonDecodeError for a reply
// of the wrong shape).
class SupabaseRewardGrantService
{
public:
    static constexpr auto functionName = "progression-grants";

    explicit SupabaseRewardGrantService(std::shared_ptr<BackendClient> client);

    QCoro::Task<RewardGrantDrainReply> drain(std::vector<PlumoraPendingGrant> grants);

private:
    std::shared_ptr<BackendClient> m_client;
};

} // namespace plumora
