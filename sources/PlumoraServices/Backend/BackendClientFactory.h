#pragma once

#include <QString>

#include <chrono>
#include <memory>

namespace plumora {

// A client of the hosted backend over the one signed-in session; the sign-in subsystem defines
// it. The model only holds each adapter's client until the adapter that uses it exists.
class BackendClient;

// The model's users of the backend, each with its own client and request time-out.
enum class BackendAdapter {
    speech,
    profile,
    walletLink,
    feedback,
    interaction,
    progressionSync,
    tokenShop,
    progressionGrants,
    shortTermMemory,
    cloudChat,
    integrations,
    // The companion chat's streamed replies; the time-out bounds each silence of a stream.
    conversation,
    communityChat,
    agentLanguageModel,
    friends,
    // Minting the start of a realtime voice conversation.
    realtimeVoice,
};

// How long one request of the adapter may take before it fails. Chat and shop calls are short;
// profile and memory reads may wait on a cold backend; speech synthesis and the integrations'
// tool listings take longest.
std::chrono::seconds backendRequestTimeout(BackendAdapter adapter);

QString backendAdapterName(BackendAdapter adapter);

// Makes each adapter's client. Implemented by the backend client; tests record the calls.
class BackendClientFactory
{
public:
    virtual ~BackendClientFactory();

    // A client whose requests fail after `requestTimeout` on the model's clock; none when the
    // configuration has no backend address or key (the adapter then fails its calls itself).
    virtual std::shared_ptr<BackendClient> makeClient(BackendAdapter adapter,
                                                      std::chrono::seconds requestTimeout) = 0;
};

} // namespace plumora
