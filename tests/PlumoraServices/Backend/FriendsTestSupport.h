#pragma once

#include "BackendTestSupport.h"
#include "ServiceCallSupport.h"

#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/SupabaseFriendsService.h"

#include <QTemporaryDir>

#include <memory>

namespace plumora::testing {

// What the service journalled, with each event's metadata.
class FriendsDiagnosticsSink final : public DiagnosticsReportSink
{
public:
    struct Event
    {
        QString category;
        QString message;
        DiagnosticsMetadata metadata;
    };
    void report(PlumoraDiagnosticsLogLevel, const QString& category, const QString& message,
                const std::optional<DiagnosticsMetadata>& metadata) override
    {
        events.push_back({category, message, metadata.value_or(DiagnosticsMetadata{})});
    }
    std::vector<Event> events;
};

// The friends service of one person against the wrapped local backend, each person with a
// session of their own (their own client factory), on the test's clock.
class FriendsPerson
{
public:
    FriendsPerson(TestBackend& backend, QNetworkAccessManager& network, Clock& clock,
                  PlumoraDiagnosticsStore* diagnostics, const QString& email, const QString& password)
        : factory(configurationFor(backend), network, clock),
          client(factory.makeClient(BackendAdapter::friends, std::chrono::seconds(12))),
          realtime(std::make_shared<RealtimeClient>(*client, clock)),
          service({.client = client, .realtime = realtime, .clock = clock, .diagnostics = diagnostics}),
          m_clock(clock)
    {
        waitForTaskResult(client->signInWithPassword(email, password));
        userId = QUuid(client->session().tokens()->userId());
    }

    // The person's public friend ID, assigned on first ask.
    QString friendID()
    {
        const Json identity =
            waitForTaskResult(client->rpc(QStringLiteral("ensure_plumora_identity"), Json()));
        return QString::fromStdString(identity.at(0).at("plumora_username").get<std::string>()) + u'#' +
               QStringLiteral("%1").arg(identity.at(0).at("plumora_discriminator").get<int>(), 4, 10,
                                        QChar(u'0'));
    }

    template <typename T>
    ServiceCall<T> call(std::function<QCoro::Task<T>(SupabaseFriendsService&, TaskContext)> body)
    {
        return ServiceCall<T>(
            m_clock, [this, body = std::move(body)](TaskContext context) { return body(service, context); });
    }

    template <typename T> T run(std::function<QCoro::Task<T>(SupabaseFriendsService&, TaskContext)> body)
    {
        return call<T>(std::move(body)).result();
    }

    PlumoraSupabaseClientFactory factory;
    std::shared_ptr<BackendClient> client;
    std::shared_ptr<RealtimeClient> realtime;
    SupabaseFriendsService service;
    QUuid userId;

private:
    Clock& m_clock;
};

// Ada and Bea, each with a friends service and a public ID; Cy can be asked for as a third.
class FriendsTest : public BackendTest
{
protected:
    using FriendsError = SupabaseFriendsService::ServiceError;

    FriendsTest() : diagnostics(AppPaths::underRoot(home.path()), &sink)
    {
        backend.addUser(QStringLiteral("bea@example.com"), QStringLiteral("bea password"));
    }

    FriendsPerson& ada()
    {
        if (!m_ada)
            m_ada =
                std::make_unique<FriendsPerson>(backend, network, clock, &diagnostics,
                                                QString::fromLatin1(email), QString::fromLatin1(password));
        return *m_ada;
    }

    FriendsPerson& bea()
    {
        if (!m_bea)
            m_bea = std::make_unique<FriendsPerson>(backend, network, clock, &diagnostics,
                                                    QStringLiteral("bea@example.com"),
                                                    QStringLiteral("bea password"));
        return *m_bea;
    }

    FriendsPerson& cy()
    {
        if (!m_cy) {
            backend.addUser(QStringLiteral("cy@example.com"), QStringLiteral("cy password"));
            m_cy = std::make_unique<FriendsPerson>(backend, network, clock, &diagnostics,
                                                   QStringLiteral("cy@example.com"),
                                                   QStringLiteral("cy password"));
        }
        return *m_cy;
    }

    // Ada sends, Bea accepts; the friendship's id.
    QUuid befriendAdaAndBea()
    {
        const QString beaID = bea().friendID();
        ada().friendID();
        const auto found =
            ada().run<std::optional<PlumoraFriendsLookupResult>>([beaID](auto& service, TaskContext context) {
                return service.lookupUserByPlumoraID(context, beaID);
            });
        const QUuid beaUser = found.value().userID;
        const PlumoraFriendsSendResult sent =
            ada().run<PlumoraFriendsSendResult>([beaUser](auto& service, TaskContext context) {
                return service.sendFriendRequest(context, beaUser);
            });
        return bea().run<QUuid>([sent](auto& service, TaskContext context) {
            return service.acceptFriendRequest(context, sent.requestID);
        });
    }

    // The body of the last call of `function`.
    Json lastArguments(const QString& function)
    {
        const auto requests = backend.requestsTo(QStringLiteral("/rest/v1/rpc/") + function);
        return requests.empty() ? Json() : requests.back().json();
    }

    std::vector<FriendsDiagnosticsSink::Event> retryEvents() const
    {
        std::vector<FriendsDiagnosticsSink::Event> found;
        for (const auto& event : sink.events)
            if (event.message == QLatin1String("friends_retried_stale_connection"))
                found.push_back(event);
        return found;
    }

    QTemporaryDir home;
    FriendsDiagnosticsSink sink;
    PlumoraDiagnosticsStore diagnostics;

private:
    std::unique_ptr<FriendsPerson> m_ada;
    std::unique_ptr<FriendsPerson> m_bea;
    std::unique_ptr<FriendsPerson> m_cy;
};

} // namespace plumora::testing
