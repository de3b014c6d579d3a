#include "PlumoraLocalBackend/LocalBackendStore.h"

namespace plumora {

std::unique_ptr<LocalBackendStore> LocalBackendStore::openFile(const QString&)
{
    throw LocalStoreError("not built yet");
}

std::unique_ptr<LocalBackendStore> LocalBackendStore::openInMemory()
{
    throw LocalStoreError("not built yet");
}

LocalBackendStore::LocalBackendStore(QString connectionName) : m_connectionName(std::move(connectionName)) {}

LocalBackendStore::~LocalBackendStore() = default;

QSqlDatabase LocalBackendStore::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

int LocalBackendStore::schemaVersion() const
{
    return 0;
}

void LocalBackendStore::write(const std::function<void()>& work)
{
    work();
}

void LocalBackendStore::migrate() {}

} // namespace plumora
