#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraServices/Backend/BackendClientFactory.h"
#include "PlumoraServices/Backend/BackendExchange.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace plumora {

class BackendSession;
class BackendSessionStorage;
struct PlumoraRuntimeConfig;

// Where the backend is, read from the runtime configuration.
struct BackendConfiguration
{
    // None when the configuration lacks the address or the key (an empty key counts as
    // missing; a key of blanks does not).
    std::optional<BackendEndpoint> endpoint;
    // The configured sign-in redirect address, else "fablewisp://auth-callback".
    QUrl redirectUrl;

    static BackendConfiguration from(const PlumoraRuntimeConfig& config);
};

// Makes every adapter's BackendClient over one shared BackendSession, so a sign-in through any
// client signs in all of them and only one refresh is ever in flight.
class PlumoraSupabaseClientFactory : public BackendClientFactory
{
public:
    // Refreshes run under the profile's request limit.
    static constexpr std::chrono::seconds sessionRefreshTimeout{15};

    PlumoraSupabaseClientFactory(BackendConfiguration configuration, QNetworkAccessManager& network,
                                 Clock& clock);
    ~PlumoraSupabaseClientFactory() override;

    // None when the backend is not configured.
    std::shared_ptr<BackendClient> makeClient(BackendAdapter adapter,
                                              std::chrono::seconds requestTimeout) override;

    const QUrl& redirectUrl() const { return m_configuration.redirectUrl; }

    // Where the shared session is kept between launches (see PlumoraSupabaseSessionStorage::make);
    // without one it lives in memory only.
    void useSessionStorage(std::unique_ptr<BackendSessionStorage> storage);
    // Reads the stored session, awaiting the keychain, before the model's bootstrap asks who is
    // signed in. Returns whether a session was restored; false when none is stored or usable,
    // or the backend is not configured.
    QCoro::Task<bool> restoreSession();
    // The shared session; none when the backend is not configured.
    const std::shared_ptr<BackendSession>& session() const { return m_session; }

private:
    BackendConfiguration m_configuration;
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    std::unique_ptr<BackendSessionStorage> m_storage;
    std::shared_ptr<BackendSession> m_session;
};

} // namespace plumora
