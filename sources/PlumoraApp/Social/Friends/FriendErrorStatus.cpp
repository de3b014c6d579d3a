#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"

#include "PlumoraServices/Backend/SupabaseFriendsService.h"

namespace plumora {

PlumoraFriendRequestError plumoraFriendRequestError(const std::exception_ptr& error)
{
    using Error = SupabaseFriendsService::ServiceError;
    using Kind = SupabaseFriendsServiceErrorKind;
    try {
        std::rethrow_exception(error);
    } catch (const Error& serviceError) {
        switch (serviceError.kind()) {
        case Kind::rpc:
            return serviceError.requestError().value_or(PlumoraFriendRequestError::networkUnavailable);
        case Kind::missingAuthenticatedUser:
            return PlumoraFriendRequestError::notAuthenticated;
        case Kind::requestTimedOut:
        case Kind::missingConfiguration:
            return PlumoraFriendRequestError::networkUnavailable;
        }
    } catch (...) {
    }
    return PlumoraFriendRequestError::networkUnavailable;
}

QString friendErrorStatus(const std::exception_ptr& error, const QString& fallbackVerb)
{
    const PlumoraFriendRequestError kind = plumoraFriendRequestError(error);
    if (kind == PlumoraFriendRequestError::networkUnavailable)
        return fallbackVerb + QStringLiteral(" failed. Check your connection and try again.");
    return userFacingMessage(kind);
}

} // namespace plumora
