#include "PlumoraLocalBackend/Rest/LocalRestService.h"

namespace plumora {

LocalRestService::LocalRestService(LocalBackendStore& store, Clock& clock) : m_store(store), m_clock(clock) {}

LocalRestService::~LocalRestService() = default;

QCoro::Task<LocalReply> LocalRestService::handle(LocalRequest, LocalCaller)
{
    co_return LocalReply::json({{"message", "not built yet"}}, 501);
}

void LocalRestService::addTable(LocalTableRule) {}

void LocalRestService::addRpc(const QString&, LocalRpc) {}

} // namespace plumora
