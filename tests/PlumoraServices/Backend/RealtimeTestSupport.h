#pragma once

#include "PlumoraServices/Backend/BackendTestSupport.h"

#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraServices/Backend/RealtimeClient.h"

#include <memory>

namespace plumora::testing {

// A realtime client of the local backend's realtime hub, for a signed-in user (or a guest),
// made by the real factory on the test's virtual clock.
class RealtimeTest : public BackendTest
{
protected:
    using Placement = LocalRealtimeHub::Placement;

    RealtimeClient& client() { return *sharedClient(); }

    const std::shared_ptr<RealtimeClient>& sharedClient()
    {
        if (!m_client) {
            backendClient = adapterClient(std::chrono::seconds(15), signedIn);
            m_client = std::make_shared<RealtimeClient>(*backendClient, clock);
        }
        return m_client;
    }

    LocalRealtimeHub& realtime() { return backend.realtime(); }

    bool signedIn = true;
    std::shared_ptr<BackendClient> backendClient;

private:
    std::shared_ptr<RealtimeClient> m_client;
};

} // namespace plumora::testing
