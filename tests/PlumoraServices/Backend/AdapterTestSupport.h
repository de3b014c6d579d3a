#pragma once

#include "BackendTestSupport.h"
#include "ServiceCallSupport.h"

#include "TestSupport/AdapterRoutesDouble.h"

#include <functional>

namespace plumora::testing {

// The backend double with the adapters' routes.
class AdapterTest : public BackendDoubleTest
{
protected:
    AdapterTest() : routes(backend) {}

    // A call that needs no task context, run as a task on the test's clock.
    template <typename T> ServiceCall<T> call(std::function<QCoro::Task<T>()> body)
    {
        return ServiceCall<T>(clock, [body = std::move(body)](TaskContext) { return body(); });
    }

    // A client with the adapter's own time-out, signed in as Ada when asked.
    std::shared_ptr<BackendClient> adapterClient(std::chrono::seconds timeout, bool signIn)
    {
        auto client = makeClient(timeout);
        if (signIn)
            waitForTaskResult(
                client->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
        return client;
    }

    AdapterRoutesDouble routes;
};

} // namespace plumora::testing
