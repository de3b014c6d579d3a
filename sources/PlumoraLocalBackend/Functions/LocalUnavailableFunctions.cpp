#include "PlumoraLocalBackend/Functions/LocalUnavailableFunctions.h"

namespace plumora {

namespace {

LocalReply notConnected()
{
    return LocalFunctions::failure(404, "not_connected", QStringLiteral("No cloud app is connected here."));
}

QString actionOf(const LocalRequest& request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? readOr<QString>(body, "action", QString()) : QString();
    } catch (const DecodeError&) {
        return {};
    }
}

} // namespace

LocalFunctions::Handler localIntegrationsFunction()
{
    return [](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        const QString action = actionOf(request);
        if (action == QLatin1String("list"))
            co_return LocalReply::json({{"integrations", Json::array()}});
        if (action == QLatin1String("execute"))
            co_return LocalReply::json(
                {{"successful", false}, {"error", "not_connected"}, {"data", nullptr}});
        if (action == QLatin1String("connect"))
            co_return LocalFunctions::failure(
                503, "unavailable",
                QStringLiteral("Cloud app integrations are not available in a local install."));
        if (action == QLatin1String("status") || action == QLatin1String("disconnect") ||
            action == QLatin1String("list_actions"))
            co_return notConnected();
        co_return LocalFunctions::failure(400, "bad_request", QStringLiteral("Unknown action."));
    };
}

LocalFunctions::Handler localAgentModelProxyFunction()
{
    return [](LocalRequest, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        co_return LocalFunctions::failure(
            503, "unavailable",
            QStringLiteral("A local install has no language model for the browser agent."));
    };
}

} // namespace plumora
