#include "PlumoraApp/Shell/ReportingServices.h"

#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QCoreApplication>

namespace plumora {

namespace {

AnalyticsSettings analyticsSettings(const PlumoraRuntimeConfig& config)
{
    AnalyticsSettings settings;
    settings.apiKey = config.postHogProjectToken;
    if (config.postHogHost && !config.postHogHost->trimmed().isEmpty())
        settings.host = *config.postHogHost;
    return settings;
}

} // namespace

ReportingServices::ReportingServices(const PlumoraAppConfiguration& configuration, Clock& clock)
    : m_errorReporting(m_network, clock),
      m_analytics(analyticsSettings(configuration.runtimeConfig), m_network, clock)
{
    const PlumoraRuntimeConfig& config = configuration.runtimeConfig;
    const QString version = QCoreApplication::applicationVersion();
    m_errorReporting.start({config.sentryDSN, config.sentryEnvironment, version, version});
    if (configuration.featureFlags.analytics == PlumoraFeatureAvailability::enabled)
        m_analytics.setup();
}

} // namespace plumora
