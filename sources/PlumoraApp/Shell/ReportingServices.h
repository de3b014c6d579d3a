#pragma once

#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/ErrorReporting/SentryService.h"

#include <QNetworkAccessManager>

namespace plumora {

class Clock;
struct PlumoraAppConfiguration;
struct PlumoraRuntimeConfig;

// Error reporting and product analytics for one run, configured from the runtime
// configuration. Built before the diagnostics journal, which hands every event to
// `errorReporting`, and destroyed after it. Neither service touches the network when the
// configuration has no key for it.
class ReportingServices
{
public:
    struct Parts
    {
        const PlumoraAppConfiguration& configuration;
        Clock& clock;
    };

    explicit ReportingServices(const Parts& parts);

    // What error reporting starts with: the configuration's address and environment, this
    // program's version and this build's number.
    static ErrorReportingSettings errorReportingSettings(const PlumoraRuntimeConfig& config);

    SentryService& errorReporting() { return m_errorReporting; }
    PostHogAnalyticsService& analytics() { return m_analytics; }

private:
    QNetworkAccessManager m_network;
    SentryService m_errorReporting;
    PostHogAnalyticsService m_analytics;
};

} // namespace plumora
