#pragma once

#include "PlumoraPlatformKit/DesktopPlatformServices.h"
#include "PlumoraPlatformKit/SecretStore/BoundedSecretStore.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"

#include <QDBusConnection>
#include <QString>

#include <memory>

namespace plumora {

class Clock;
class SecretStoreFallback;
class PendingSecretWrites;

// The program's secret stores: the platform's, the signed-in session's and the chat history's
// belong to the profile of the application-support folder (so two homes on one desktop keep
// apart in its one keyring) and keep to one fallback file (when the desktop has no Secret Service to take
// them) and one count of writes on their way, which quitting waits for. What start-up reads and the session's
// store wait a bounded time for the Secret Service (BoundedSecretStore), so a prompt nobody answers holds up
// neither the tray icon nor a sign-in. Main thread; outlives the stores it makes.
class ProgramSecretStores
{
public:
    ProgramSecretStores(const QString& applicationSupport, QDBusConnection sessionBus, Clock& clock);

    const std::shared_ptr<SecretStoreFallback>& fallback() const { return m_fallback; }
    // Options that give the platform services' secret store the shared fallback.
    DesktopPlatformOptions platformOptions() const;
    // The platform services' store (made from platformOptions(), outliving the result) as
    // start-up reads it: each call waits a bounded time.
    std::unique_ptr<BoundedSecretStore> boundedPlatformStore(PlumoraSecretStore& platformStore) const;
    // A store for the signed-in session, under the session's own service name, each call
    // waiting a bounded time.
    std::unique_ptr<PlumoraSecretStore> makeSessionStore() const;
    // The chat history's keys, under a service of their own.
    DesktopSecretStore& chatHistory() { return *m_chatHistory; }
    // The shared count of writes still on their way, which quitting waits for.
    PendingSecretWrites& pendingWrites() const;

private:
    Clock& m_clock;
    SecretProfile m_profile;
    std::shared_ptr<SecretStoreFallback> m_fallback;
    std::unique_ptr<DesktopSecretStore> m_chatHistory;
    // Behind the bounded store makeSessionStore() hands out.
    std::unique_ptr<DesktopSecretStore> m_session;
};

} // namespace plumora
