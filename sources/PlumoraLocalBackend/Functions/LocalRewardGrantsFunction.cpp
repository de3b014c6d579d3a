#include "PlumoraLocalBackend/Functions/LocalRewardGrantsFunction.h"

#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "PlumoraLocalBackend/Rest/LocalFriendHelpAcceptances.h"

#include <optional>

namespace plumora {

namespace {

// Keys longer than this are no key the program makes.
constexpr qsizetype kMaximumGrantKeyLength = 512;
// A drain sends what one user earned and spent since the last one; far fewer than this.
constexpr std::size_t kMaximumGrantBatch = 1000;

std::optional<std::vector<LocalRewardGrant>> batchOf(const Json& body)
{
    try {
        requireObject(body);
        std::vector<LocalRewardGrant> grants;
        for (const Json& grant : readArray<Json>(body, "grants")) {
            requireObject(grant);
            LocalRewardGrant read{readRequired<QString>(grant, "idempotencyKey"),
                                  readRequired<qint64>(grant, "tokenDelta")};
            if (read.idempotencyKey.isEmpty() || read.idempotencyKey.size() > kMaximumGrantKeyLength)
                return std::nullopt;
            grants.push_back(std::move(read));
        }
        if (grants.size() > kMaximumGrantBatch)
            return std::nullopt;
        return grants;
    } catch (const DecodeError&) {
        return std::nullopt;
    }
}

const QString kFriendHelpGrantPrefix = QStringLiteral("friend_help_grant|");

// The friend-help grants no friend's acceptance stands behind, refused; the rest go to the wallet.
std::vector<LocalRewardGrantVerdict> applyGrants(LocalRewardGrantStore& wallet, LocalRestService& rest,
                                                 const QString& userId,
                                                 const std::vector<LocalRewardGrant>& grants,
                                                 const QDateTime& now)
{
    std::vector<LocalRewardGrant> backed;
    std::vector<std::optional<LocalRewardGrantVerdict>> refusals;
    for (const LocalRewardGrant& grant : grants) {
        const bool friendHelp = grant.idempotencyKey.startsWith(kFriendHelpGrantPrefix);
        if (friendHelp && !friendAcceptedOwnHelpRequest(
                              rest, userId, grant.idempotencyKey.mid(kFriendHelpGrantPrefix.size()))) {
            refusals.push_back(LocalRewardGrantVerdict{grant.idempotencyKey, QStringLiteral("rejected"),
                                                       QStringLiteral("friend_help_unaccepted")});
            continue;
        }
        refusals.push_back(std::nullopt);
        backed.push_back(grant);
    }
    const std::vector<LocalRewardGrantVerdict> applied = wallet.apply(userId, backed, now);
    std::vector<LocalRewardGrantVerdict> verdicts;
    auto next = applied.begin();
    for (std::optional<LocalRewardGrantVerdict>& refusal : refusals)
        verdicts.push_back(refusal ? std::move(*refusal) : *next++);
    return verdicts;
}

} // namespace

LocalFunctions::Handler localRewardGrantsFunction(LocalBackendStore& store, LocalRestService& rest,
                                                  Clock& clock)
{
    return [&store, &rest, &clock](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        const Json body = request.jsonOrNull();
        const std::optional<std::vector<LocalRewardGrant>> grants = batchOf(body);
        if (!grants)
            co_return LocalFunctions::failure(
                400, "bad_request",
                QStringLiteral("Send grants, each with an idempotencyKey and a tokenDelta."));
        LocalRewardGrantStore wallet(store);
        Json results = Json::array();
        for (const LocalRewardGrantVerdict& verdict :
             applyGrants(wallet, rest, caller.userId, *grants, clock.now())) {
            Json entry{{"idempotencyKey", verdict.idempotencyKey}, {"status", verdict.status}};
            if (!verdict.reason.isEmpty())
                entry["reason"] = verdict.reason;
            results.push_back(std::move(entry));
        }
        co_return LocalReply::json(
            {{"results", std::move(results)}, {"balance", wallet.balance(caller.userId)}});
    };
}

} // namespace plumora
