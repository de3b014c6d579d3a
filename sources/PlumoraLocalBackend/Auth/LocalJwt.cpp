#include "PlumoraLocalBackend/Auth/LocalJwt.h"

namespace plumora {

LocalJwt::LocalJwt(QByteArray secret) : m_secret(std::move(secret)) {}

QByteArray LocalJwt::sign(const Json&) const
{
    return {};
}

std::optional<Json> LocalJwt::verify(const QByteArray&, const QDateTime&, QString*) const
{
    return std::nullopt;
}

} // namespace plumora
