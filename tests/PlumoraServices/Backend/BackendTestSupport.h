#pragma once

#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "TestSupport/BackendServiceDouble.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace plumora::testing {

// The error a task ends with; fails the test when it succeeds or throws something else.
template <typename T> std::optional<BackendError> backendFailureOf(QCoro::Task<T> task)
{
    try {
        waitForTaskResult(std::move(task));
        ADD_FAILURE() << "the request succeeded";
    } catch (const BackendError& error) {
        return error;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "unexpected failure: " << error.what();
    }
    return std::nullopt;
}

inline QCoro::Task<bool> finishedTask(QCoro::Task<> inner)
{
    co_await std::move(inner);
    co_return true;
}

inline std::optional<BackendError> backendFailureOf(QCoro::Task<> task)
{
    return backendFailureOf(finishedTask(std::move(task)));
}

// Runs a task without a value to its end; rethrows what it threw.
inline void waitForTask(QCoro::Task<> task)
{
    waitForTaskResult(finishedTask(std::move(task)));
}

// Clients of the loopback backend, made by the real factory on the test's virtual clock.
template <typename Backend> class BasicBackendTest : public VirtualClockTest
{
protected:
    static constexpr auto email = "ada@example.com";
    static constexpr auto password = "correct horse";

    BasicBackendTest() : adaId(backend.addUser(QString::fromLatin1(email), QString::fromLatin1(password))) {}

    BackendConfiguration configuration() const
    {
        BackendConfiguration configuration;
        configuration.endpoint =
            BackendEndpoint{backend.baseUrl(), QString::fromLatin1(Backend::publishableKey)};
        configuration.redirectUrl = QUrl(QStringLiteral("fablewisp://auth-callback"));
        return configuration;
    }

    PlumoraSupabaseClientFactory& factory()
    {
        if (!m_factory)
            m_factory = std::make_unique<PlumoraSupabaseClientFactory>(configuration(), network, clock);
        return *m_factory;
    }

    std::shared_ptr<BackendClient> makeClient(std::chrono::seconds timeout = std::chrono::seconds(15))
    {
        return factory().makeClient(BackendAdapter::profile, timeout);
    }

    std::shared_ptr<BackendClient> signedInClient()
    {
        auto client = makeClient();
        waitForTaskResult(
            client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        return client;
    }

    // On the test's clock, so access tokens expire as the test advances it.
    Backend backend{&clock};
    QNetworkAccessManager network;
    QString adaId;

private:
    std::unique_ptr<PlumoraSupabaseClientFactory> m_factory;
};

using BackendTest = BasicBackendTest<TestBackend>;

// The old double, for the tests whose realtime, community, adapter and speech doubles still
// stand on it.
struct ClockedBackendDouble : BackendServiceDouble
{
    explicit ClockedBackendDouble(Clock*) {}
};
using BackendDoubleTest = BasicBackendTest<ClockedBackendDouble>;

} // namespace plumora::testing
