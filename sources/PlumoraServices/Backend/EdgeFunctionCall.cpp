#include "PlumoraServices/Backend/EdgeFunctionCall.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"

namespace plumora::EdgeFunctionCall {

bool lacksSession(const std::shared_ptr<BackendClient>& client)
{
    return !client || !client->session().isSignedIn();
}

QCoro::Task<BackendHttpReply> invoke(std::shared_ptr<BackendClient> client, QString name, QByteArray body,
                                     QByteArray contentType)
{
    BackendHttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/functions/v1/") + name;
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    co_return co_await client->send(std::move(request));
}

bool needsSignIn(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendError& backend) {
        // A refresh that failed for any reason names the token endpoint.
        return backend.kind() == BackendErrorKind::unauthorized ||
               backend.kind() == BackendErrorKind::notSignedIn ||
               backend.kind() == BackendErrorKind::invalidGrant ||
               backend.path() == QLatin1String("/auth/v1/token");
    } catch (...) {
    }
    return false;
}

} // namespace plumora::EdgeFunctionCall
