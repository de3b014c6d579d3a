#include "PlumoraLocalBackend/Functions/LocalRewardGrantsFunction.h"

#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"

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

} // namespace

LocalFunctions::Handler localRewardGrantsFunction(LocalBackendStore& store, Clock& clock)
{
    return [&store, &clock](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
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
        for (const LocalRewardGrantVerdict& verdict : wallet.apply(caller.userId, *grants, clock.now())) {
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
