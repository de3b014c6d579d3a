#include "PlumoraApp/Shell/ReportingServices.h"

#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Updater/BuildInfo.h"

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

ErrorReportingSettings ReportingServices::errorReportingSettings(const PlumoraRuntimeConfig& config)
{
    // The release reads "fablewisp@<version>+<build>" and the distribution is the build number.
    const QString version = QCoreApplication::applicationVersion();
    const QString build = QString::fromUtf8(BuildInfo::buildNumber);
    return {config.sentryDSN, config.sentryEnvironment,
            version.isEmpty() ? std::nullopt : std::optional<QString>(version),
            build.isEmpty() ? std::nullopt : std::optional<QString>(build)};
}

ReportingServices::ReportingServices(const Parts& parts)
    : m_errorReporting(m_network, parts.clock),
      m_analytics(analyticsSettings(parts.configuration.runtimeConfig), m_network, parts.clock)
{
    m_errorReporting.start(errorReportingSettings(parts.configuration.runtimeConfig));
    if (parts.configuration.featureFlags.analytics == PlumoraFeatureAvailability::enabled)
        m_analytics.setup();
}

} // namespace plumora
