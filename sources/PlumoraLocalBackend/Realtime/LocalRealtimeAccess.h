#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

class LocalJwt;

// Who a channel's access token says the member is: a guest (the install's key, or an access
// token without a user) or a signed-in user until the token's expiry.
struct LocalRealtimeAccess
{
    bool accepted = false;
    QString userId;                     // empty for a guest
    std::optional<QDateTime> expiresAt; // of a signed token
    // Why a token was refused, in the service's words ("Token has expired 12 seconds ago").
    QString refusal;

    bool isSignedIn() const { return accepted && !userId.isEmpty(); }
};

// `token` as sent on a join or an access-token push, checked at `now`; `publishableKey` is the
// key the connection was opened with, which a signed-out client sends instead of a token.
LocalRealtimeAccess checkLocalRealtimeAccess(const LocalJwt& jwt, const QDateTime& now, const QString& token,
                                             const QString& publishableKey);

} // namespace plumora
