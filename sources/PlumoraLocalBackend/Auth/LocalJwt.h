#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace plumora {

// Access tokens: JWTs signed with HS256 by the per-install secret.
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
    QByteArray m_secret;
};

} // namespace plumora
