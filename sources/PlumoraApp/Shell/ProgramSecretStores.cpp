#include "PlumoraApp/Shell/ProgramSecretStores.h"

#include "PlumoraApp/Chat/ChatHistoryKeychain.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"

namespace plumora {

ProgramSecretStores::ProgramSecretStores(const QString& applicationSupport, QDBusConnection sessionBus,
                                         Clock& clock)
    : m_clock(clock), m_profile(SecretProfile::forThisLogin(applicationSupport)),
      m_fallback(std::make_shared<SecretStoreFallback>(applicationSupport, std::move(sessionBus))),
      m_chatHistory(std::make_unique<DesktopSecretStore>(
          QString::fromLatin1(ChatHistoryKeychain::serviceName), m_profile, m_fallback)),
      m_session(std::make_unique<DesktopSecretStore>(PlumoraSupabaseSessionStorage::keychainServiceName(),
                                                     m_profile, m_fallback))
{
}

DesktopPlatformOptions ProgramSecretStores::platformOptions() const
{
    return {.secretFallback = m_fallback, .secretProfile = m_profile};
}

std::unique_ptr<BoundedSecretStore>
ProgramSecretStores::boundedPlatformStore(PlumoraSecretStore& platformStore) const
{
    return std::make_unique<BoundedSecretStore>(
        BoundedSecretStore::Parts{.store = platformStore,
                                  .serviceName = QString::fromLatin1(DesktopSecretStore::defaultServiceName),
                                  .fallback = m_fallback,
                                  .clock = m_clock});
}

std::unique_ptr<PlumoraSecretStore> ProgramSecretStores::makeSessionStore() const
{
    return std::make_unique<BoundedSecretStore>(
        BoundedSecretStore::Parts{.store = *m_session,
                                  .serviceName = PlumoraSupabaseSessionStorage::keychainServiceName(),
                                  .fallback = m_fallback,
                                  .clock = m_clock});
}

PendingSecretWrites& ProgramSecretStores::pendingWrites() const
{
    return m_fallback->writes();
}

} // namespace plumora
