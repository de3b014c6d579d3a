#include "PlumoraLocalBackend/Functions/LocalUnavailableFunctions.h"

#include <QStringList>

namespace plumora {

namespace {

QString actionOf(const LocalRequest& request)
{
    try {
        const Json body = request.json();
        return body.is_object() ? readOr<QString>(body, "action", QString()) : QString();
    } catch (const DecodeError&) {
        return {};
    }
}

bool isIntegrationsAction(const QString& action)
{
    static const QStringList actions{QStringLiteral("list"),         QStringLiteral("connect"),
                                     QStringLiteral("status"),       QStringLiteral("disconnect"),
                                     QStringLiteral("list_actions"), QStringLiteral("execute")};
    return actions.contains(action);
}

} // namespace

LocalFunctions::Handler localIntegrationsFunction()
{
    return [](LocalRequest request, LocalCaller caller) -> QCoro::Task<LocalReply> {
        if (std::optional<LocalReply> refusal = LocalFunctions::refuseAnonymous(caller))
            co_return std::move(*refusal);
        if (!isIntegrationsAction(actionOf(request)))
            co_return LocalFunctions::failure(400, "bad_request", QStringLiteral("Unknown action."));
        // The hosted function answers so when it has no integration vendor key, and a local
        // install never has one.
        co_return LocalFunctions::failure(
            503, "unavailable",
            QStringLiteral("Cloud app integrations are not available in a local install."));
    };
}

} // namespace plumora
