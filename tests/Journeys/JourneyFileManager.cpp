#include "Journeys/JourneyFileManager.h"

namespace plumora::testing {

JourneyFileManager::~JourneyFileManager()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
}

bool JourneyFileManager::start(const QString& address)
{
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    return bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.FileManager1")) &&
           bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this,
                              QDBusConnection::ExportAllSlots);
}

void JourneyFileManager::ShowItems(const QStringList& uris, const QString&)
{
    m_shownItems.push_back(uris);
}

void JourneyFileManager::ShowFolders(const QStringList& uris, const QString&)
{
    m_shownItems.push_back(uris);
}

} // namespace plumora::testing
