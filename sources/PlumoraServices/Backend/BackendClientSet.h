#pragma once

#include "PlumoraServices/Backend/BackendClientFactory.h"

#include <map>
#include <memory>

namespace plumora {

struct PlumoraFeatureFlags;

// The backend clients the model is built with, one per adapter, made in the model's
// construction order. The cloud chat store has a client only while cloud chat storage is on.
class BackendClientSet
{
public:
    BackendClientSet() = default;
    static BackendClientSet make(BackendClientFactory& factory, const PlumoraFeatureFlags& flags);

    // The adapter's client, or none when the factory could not make one or it was not asked for.
    std::shared_ptr<BackendClient> client(BackendAdapter adapter) const;
    bool contains(BackendAdapter adapter) const { return m_clients.contains(adapter); }

private:
    std::map<BackendAdapter, std::shared_ptr<BackendClient>> m_clients;
};

} // namespace plumora
