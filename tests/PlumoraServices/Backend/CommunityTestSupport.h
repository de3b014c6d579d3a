#pragma once

#include "RealtimeTestSupport.h"
#include "ServiceCallSupport.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"
#include "TestSupport/CommunityChatDouble.h"

#include <QTemporaryDir>

namespace plumora::testing {

// What the service recorded in the diagnostics journal.
class CommunityDiagnosticsSink final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        PlumoraDiagnosticsLogLevel level;
        QString category;
        QString message;
    };
    void report(PlumoraDiagnosticsLogLevel level, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>&) override
    {
        events.push_back({level, category, message});
    }
    std::vector<Event> events;
};

// The community chat service against the backend, realtime and community doubles.
class CommunityTest : public RealtimeTest
{
protected:
    CommunityTest() : community(backend, &realtime), diagnostics(AppPaths::underRoot(home.path()), &sink)
    {
        community.addProfile(adaId, QStringLiteral("Ada"));
    }

    SupabaseCommunityChatService& service()
    {
        if (!m_service) {
            if (configured) {
                const std::shared_ptr<RealtimeClient> realtimeClient = sharedClient();
                m_service = std::make_unique<SupabaseCommunityChatService>(backendClient, realtimeClient,
                                                                           clock, &diagnostics);
            } else {
                m_service =
                    std::make_unique<SupabaseCommunityChatService>(nullptr, nullptr, clock, &diagnostics);
            }
        }
        return *m_service;
    }

    void dropService() { m_service.reset(); }

    template <typename E, typename T>
    std::optional<E> failureOf(std::function<QCoro::Task<T>(TaskContext)> body)
    {
        return ServiceCall<T>(clock, std::move(body)).template failure<E>();
    }

    bool configured = true;
    CommunityChatDouble community;
    QTemporaryDir home;
    CommunityDiagnosticsSink sink;
    PlumoraDiagnosticsStore diagnostics;

private:
    std::unique_ptr<SupabaseCommunityChatService> m_service;
};

} // namespace plumora::testing
