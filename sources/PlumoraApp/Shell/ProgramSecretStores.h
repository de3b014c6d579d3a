#pragma once

#include "PlumoraPlatformKit/DesktopPlatformServices.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

namespace plumora {

class SecretStoreFallback;
struct ShellModelParts;

// The program's secret stores: the platform's, the signed-in session's and the chat history's
// keep to one fallback file (when the desktop has no Secret Service to take them) and one count
// of writes on their way, which quitting waits for. Main thread; outlives the stores it makes.
class ProgramSecretStores
{
public:
    ProgramSecretStores(const QString& applicationSupport, QDBusConnection sessionBus);

    const std::shared_ptr<SecretStoreFallback>& fallback() const { return m_fallback; }
    // Options that give the platform services' secret store the shared fallback.
    DesktopPlatformOptions platformOptions() const;
    // A store for the signed-in session, under the session's own service name.
    std::unique_ptr<DesktopSecretStore> makeSessionStore() const;
    // The chat history's keys, under a service of their own.
    DesktopSecretStore& chatHistory() { return *m_chatHistory; }
    // Quitting waits for the shared count of writes.
    void waitForWritesOnQuit(ShellModelParts& parts) const;

private:
    std::shared_ptr<SecretStoreFallback> m_fallback;
    std::unique_ptr<DesktopSecretStore> m_chatHistory;
};

} // namespace plumora
