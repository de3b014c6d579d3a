#include "PlumoraLocalBackend/Realtime/LocalRealtimeAccess.h"

#include "PlumoraLocalBackend/Auth/LocalJwt.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeFrame.h"

#include <algorithm>

namespace plumora {

namespace {

// How long ago an expired token's "exp" passed. Only read once the signature has been
// verified, which LocalJwt does before it looks at the expiry.
qint64 realtimeSecondsExpired(const QString& token, const QDateTime& now)
{
    const QList<QByteArray> parts = token.toUtf8().split('.');
    if (parts.size() != 3)
        return 0;
    const auto payload = QByteArray::fromBase64Encoding(parts[1], QByteArray::Base64UrlEncoding);
    if (!payload)
        return 0;
    try {
        const Json claims = parseJson(payload.decoded);
        const double expiry = claims.value("exp", 0.0);
        return std::max<qint64>(0, now.toSecsSinceEpoch() - qint64(expiry));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

LocalRealtimeAccess checkLocalRealtimeAccess(const LocalJwt& jwt, const QDateTime& now, const QString& token,
                                             const QString& publishableKey)
{
    LocalRealtimeAccess access;
    if (token.isEmpty() || (!publishableKey.isEmpty() && token == publishableKey)) {
        access.accepted = true;
        return access;
    }
    QString reason;
    const std::optional<Json> claims = jwt.verify(token.toUtf8(), now, &reason);
    if (!claims) {
        access.refusal =
            reason == QLatin1String("JWT expired")
                ? QStringLiteral("Token has expired %1 seconds ago").arg(realtimeSecondsExpired(token, now))
                : reason;
        return access;
    }
    access.accepted = true;
    access.userId = localRealtimeText(*claims, "sub");
    access.expiresAt = QDateTime::fromSecsSinceEpoch(qint64((*claims)["exp"].get<double>()), Qt::UTC);
    return access;
}

} // namespace plumora
