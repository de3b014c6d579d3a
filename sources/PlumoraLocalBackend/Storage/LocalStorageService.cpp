#include "PlumoraLocalBackend/Storage/LocalStorageService.h"

namespace plumora {

LocalStorageService::LocalStorageService(LocalBackendStore& store, LocalJwt& jwt, Clock& clock)
    : m_store(store), m_jwt(jwt), m_clock(clock)
{
}

LocalStorageService::~LocalStorageService() = default;

QCoro::Task<LocalReply> LocalStorageService::handle(LocalRequest, LocalCaller)
{
    co_return LocalReply::json({{"message", "not built yet"}}, 501);
}

void LocalStorageService::addBucket(const QString&, bool) {}

} // namespace plumora
