#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>
#include <optional>

namespace plumora {

// Access tokens: JWTs signed with HS256 by the per-install secret. The tokens verified last are
// remembered by their exact bytes, so the one a client sends with every request is checked and
// parsed once; its expiry is still compared with `now` every time. One thread, the backend's.
class LocalJwt
{
public:
    explicit LocalJwt(QByteArray secret);

    QByteArray sign(const Json& claims) const;
    // The claims of a token this install signed that has not expired at `now`; none otherwise,
    // with the service's reason ("JWT expired", "invalid JWT") in `reason`.
    std::optional<Json> verify(const QByteArray& token, const QDateTime& now,
                               QString* reason = nullptr) const;

private:
    struct Verified
    {
        Json claims;
        double expiry = 0;
    };
    void remember(const QByteArray& token, const Json& claims) const;

    QByteArray m_secret;
    mutable QHash<QByteArray, Verified> m_verified;
    // The remembered tokens, oldest first.
    mutable std::deque<QByteArray> m_verifiedOrder;
};

} // namespace plumora
