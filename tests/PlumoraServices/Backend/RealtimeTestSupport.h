#pragma once

#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <memory>

namespace plumora::testing {

// A realtime client of the local backend's realtime hub, for a signed-in user (or a guest),
// made by the real factory on the test's virtual clock.
class RealtimeTest : public VirtualClockTest
{
protected:
    using Placement = LocalRealtimeHub::Placement;

    static constexpr auto email = "ada@example.com";
    static constexpr auto password = "correct horse";

    RealtimeTest() : adaId(backend.addUser(QString::fromLatin1(email), QString::fromLatin1(password))) {}

    BackendConfiguration configuration() const
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
        configuration.redirectUrl = QUrl(QStringLiteral("fablewisp://auth-callback"));
        return configuration;
    }

    PlumoraSupabaseClientFactory& factory()
    {
        if (!m_factory)
            m_factory = std::make_unique<PlumoraSupabaseClientFactory>(configuration(), network, clock);
        return *m_factory;
    }

    std::shared_ptr<BackendClient> signedInClient()
    {
        auto client = factory().makeClient(BackendAdapter::profile, std::chrono::seconds(15));
        waitForTaskResult(
            client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        return client;
    }

    RealtimeClient& client() { return *sharedClient(); }

    const std::shared_ptr<RealtimeClient>& sharedClient()
    {
        if (!m_client) {
            backendClient = signedIn
                                ? signedInClient()
                                : factory().makeClient(BackendAdapter::profile, std::chrono::seconds(15));
            m_client = std::make_shared<RealtimeClient>(*backendClient, clock);
        }
        return m_client;
    }

    LocalRealtimeHub& realtime() { return backend.realtime(); }

    TestBackend backend{&clock};
    QNetworkAccessManager network;
    QString adaId;
    bool signedIn = true;
    std::shared_ptr<BackendClient> backendClient;

private:
    std::unique_ptr<PlumoraSupabaseClientFactory> m_factory;
    std::shared_ptr<RealtimeClient> m_client;
};

} // namespace plumora::testing
