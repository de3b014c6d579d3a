#include "PlumoraLocalBackend/Functions/LocalFunctions.h"

namespace plumora {

LocalFunctions::LocalFunctions(LocalBackend& backend) : m_backend(backend) {}

LocalFunctions::~LocalFunctions() = default;

QCoro::Task<LocalReply> LocalFunctions::handle(LocalRequest, LocalCaller)
{
    co_return LocalReply::json({{"message", "not built yet"}}, 501);
}

void LocalFunctions::addFunction(const QString&, Handler) {}

} // namespace plumora
