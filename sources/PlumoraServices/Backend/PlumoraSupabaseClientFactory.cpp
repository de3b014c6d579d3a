#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Configuration/PlumoraRuntimeConfig.h"

namespace plumora {

BackendConfiguration BackendConfiguration::from(const PlumoraRuntimeConfig& config)
{
    BackendConfiguration configuration;
    configuration.redirectUrl = config.supabaseRedirectURL.value_or(
        QUrl(QString::fromLatin1(PlumoraRuntimeConfig::defaultSupabaseRedirectURL)));
    if (config.supabaseURL && config.supabaseURL->isValid() && config.supabasePublishableKey &&
        !config.supabasePublishableKey->isEmpty())
        configuration.endpoint = BackendEndpoint{*config.supabaseURL, *config.supabasePublishableKey};
    return configuration;
}

PlumoraSupabaseClientFactory::PlumoraSupabaseClientFactory(BackendConfiguration configuration,
                                                           QNetworkAccessManager& network, Clock& clock)
    : m_configuration(std::move(configuration)), m_network(network), m_clock(clock)
{
    if (m_configuration.endpoint)
        m_session = std::make_shared<BackendSession>(*m_configuration.endpoint, m_network, m_clock,
                                                     sessionRefreshTimeout);
}

PlumoraSupabaseClientFactory::~PlumoraSupabaseClientFactory()
{
    // The session stops using the storage before the storage goes.
    if (m_session)
        m_session->setStorage(nullptr);
}

void PlumoraSupabaseClientFactory::useSessionStorage(std::unique_ptr<BackendSessionStorage> storage)
{
    m_storage = std::move(storage);
    if (m_session)
        m_session->setStorage(m_storage.get());
}

QCoro::Task<bool> PlumoraSupabaseClientFactory::restoreSession()
{
    if (!m_session || !m_storage)
        co_return false;
    co_await m_storage->load();
    co_return m_session->restore();
}

std::shared_ptr<BackendClient> PlumoraSupabaseClientFactory::makeClient(BackendAdapter,
                                                                        std::chrono::seconds requestTimeout)
{
    if (!m_session)
        return nullptr;
    return std::make_shared<BackendClient>(m_session, *m_configuration.endpoint, m_configuration.redirectUrl,
                                           m_network, m_clock, requestTimeout);
}

} // namespace plumora
