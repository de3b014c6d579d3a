#include "PlumoraLocalBackend/Auth/LocalAuthService.h"

namespace plumora {

LocalAuthService::LocalAuthService(LocalBackendStore& store, LocalJwt& jwt, Clock& clock,
                                   const LocalBackendOptions& options)
    : m_store(store), m_jwt(jwt), m_clock(clock), m_options(options)
{
}

LocalAuthService::~LocalAuthService() = default;

QCoro::Task<LocalReply> LocalAuthService::handle(LocalRequest, LocalCaller)
{
    co_return LocalReply::json({{"msg", "not built yet"}}, 501);
}

LocalAuthService::Identity LocalAuthService::identify(const LocalRequest&) const
{
    return {};
}

Json LocalAuthService::userRecord(const QString&) const
{
    return nullptr;
}

} // namespace plumora
