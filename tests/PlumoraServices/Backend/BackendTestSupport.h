#pragma once

#include "PlumoraAppSupport/Json.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendError.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/ServiceCallSupport.h"
#include "TestSupport/TaskWait.h"
#include "TestSupport/TestBackend.h"
#include "TestSupport/VirtualClockTest.h"

#include <QNetworkAccessManager>

#include <gtest/gtest.h>

#include <functional>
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

// What the real client factory takes to reach `backend`.
inline BackendConfiguration configurationFor(const TestBackend& backend)
{
    BackendConfiguration configuration;
    configuration.endpoint =
        BackendEndpoint{backend.baseUrl(), QString::fromLatin1(TestBackend::publishableKey)};
    configuration.redirectUrl = QUrl(QStringLiteral("fablewisp://auth-callback"));
    return configuration;
}

// Clients of the wrapped local backend (its production tables, buckets and functions, in
// memory), made by the real factory on the test's virtual clock. Ada has an account.
class BackendTest : public VirtualClockTest
{
protected:
    static constexpr auto email = "ada@example.com";
    static constexpr auto password = "correct horse";

    BackendTest() : BackendTest(TestBackend::Options{}) {}
    explicit BackendTest(TestBackend::Options options)
        : backend(onTestClock(std::move(options))),
          adaId(backend.addUser(QString::fromLatin1(email), QString::fromLatin1(password)))
    {
    }

    BackendConfiguration configuration() const { return configurationFor(backend); }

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

    std::shared_ptr<BackendClient> signedInClient() { return adapterClient(std::chrono::seconds(15), true); }

    // A client with the adapter's own time-out, signed in as Ada when asked.
    std::shared_ptr<BackendClient> adapterClient(std::chrono::seconds timeout, bool signIn)
    {
        auto client = makeClient(timeout);
        if (signIn)
            waitForTaskResult(
                client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        return client;
    }

    // A call that needs no task context, run as a task on the test's clock.
    template <typename T> ServiceCall<T> call(std::function<QCoro::Task<T>()> body)
    {
        return ServiceCall<T>(clock, [body = std::move(body)](TaskContext) { return body(); });
    }

    // Stores `row` as the database has it, past the row rules (rows of other users, odd rows).
    void putRow(const QString& table, Json row) { backend.local().rest().putRow(table, std::move(row)); }

    // On the test's clock, so access tokens expire as the test advances it.
    TestBackend backend;
    QNetworkAccessManager network;
    QString adaId; // lower case, as the database keeps it

private:
    TestBackend::Options onTestClock(TestBackend::Options options)
    {
        options.clock = &clock;
        return options;
    }

    std::unique_ptr<PlumoraSupabaseClientFactory> m_factory;
};

} // namespace plumora::testing
