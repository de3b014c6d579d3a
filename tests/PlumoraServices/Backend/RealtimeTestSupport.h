#pragma once

#include "BackendTestSupport.h"

#include "PlumoraServices/Backend/RealtimeClient.h"
#include "TestSupport/RealtimeServiceDouble.h"

#include <memory>

namespace plumora::testing {

// A realtime client of the loopback backend's realtime double, for a signed-in user.
class RealtimeTest : public BackendDoubleTest
{
protected:
    RealtimeTest() : realtime(backend) {}

    RealtimeClient& client() { return *sharedClient(); }

    const std::shared_ptr<RealtimeClient>& sharedClient()
    {
        if (!m_client) {
            backendClient = signedIn ? signedInClient() : makeClient();
            m_client = std::make_shared<RealtimeClient>(*backendClient, clock);
        }
        return m_client;
    }

    bool signedIn = true;
    RealtimeServiceDouble realtime;
    std::shared_ptr<BackendClient> backendClient;

private:
    std::shared_ptr<RealtimeClient> m_client;
};

} // namespace plumora::testing
