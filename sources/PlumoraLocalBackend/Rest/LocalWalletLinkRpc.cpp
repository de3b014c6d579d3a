#include "PlumoraLocalBackend/Rest/LocalCatalogRpcs.h"
#include "PlumoraLocalBackend/Rest/LocalRestError.h"

#include <QUuid>

namespace plumora {

LocalRpc localWalletLinkRequestRpc(LocalRestService& rest)
{
    return [&rest](const LocalCaller& caller, const Json& arguments) -> Json {
        if (!caller.isSignedIn())
            throw LocalRestError::functionRefused(QStringLiteral("plumora_get_wallet_link_request"), false);
        const Json sent = arguments.value("p_request_id", Json());
        const QString text = sent.is_string() ? QString::fromStdString(sent.get<std::string>()) : QString();
        if (QUuid(text).isNull())
            throw LocalRestError::invalidUuid(text);
        const std::optional<Json> request = rest.row(QStringLiteral("wallet_link_requests"), text);
        const Json owner = request ? request->value("user_id", Json()) : Json();
        if (!owner.is_string() ||
            QUuid(QString::fromStdString(owner.get<std::string>())) != QUuid(caller.userId))
            return Json::array();
        Json answer = Json::object();
        for (const char* key :
             {"request_id", "status", "wallet_address", "bridge_error", "expires_at", "completed_at"})
            answer[key] = request->value(key, Json());
        return Json::array({answer});
    };
}

} // namespace plumora
