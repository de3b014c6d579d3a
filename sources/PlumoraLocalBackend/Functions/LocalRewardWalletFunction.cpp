#include "PlumoraLocalBackend/Functions/LocalRewardWalletFunction.h"

#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"

#include <optional>

namespace plumora {

namespace {

enum class WalletAsk { own, someoneElse, malformed };

WalletAsk askOf(const Json& body, const QString& callerId)
{
    if (body.is_null())
        return WalletAsk::own;
    try {
        const std::optional<QString> named = readOptional<QString>(body, "userId");
        // User ids are UUIDs, which compare in any letter case.
        if (named && named->compare(callerId, Qt::CaseInsensitive) != 0)
            return WalletAsk::someoneElse;
        return WalletAsk::own;
    } catch (const DecodeError&) {
        return WalletAsk::malformed;
    }
}

} // namespace

LocalFunctions::Handler localRewardWalletFunction(LocalBackendStore& store)
{
    return [&store](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        switch (askOf(request.jsonOrNull(), caller.userId)) {
        case WalletAsk::someoneElse:
            co_return LocalFunctions::failure(403, "forbidden",
                                              QStringLiteral("A wallet is read by its owner only."));
        case WalletAsk::malformed:
            co_return LocalFunctions::failure(400, "bad_request", QStringLiteral("Send an empty object."));
        case WalletAsk::own:
            break;
        }
        const qint64 balance = LocalRewardGrantStore(store).balance(caller.userId);
        co_return LocalReply::json({{"balance", balance}});
    };
}

} // namespace plumora
