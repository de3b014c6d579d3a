#include "PlumoraServices/Backend/BackendClientSet.h"

#include "PlumoraServices/Configuration/PlumoraFeatureFlags.h"

#include <initializer_list>

namespace plumora {

BackendClientSet BackendClientSet::make(BackendClientFactory& factory, const PlumoraFeatureFlags& flags)
{
    BackendClientSet set;
    const auto add = [&](BackendAdapter adapter) {
        set.m_clients[adapter] = factory.makeClient(adapter, backendRequestTimeout(adapter));
    };
    // The services handed to the model first, then the ones its constructor makes.
    for (BackendAdapter adapter :
         {BackendAdapter::speech, BackendAdapter::profile, BackendAdapter::walletLink,
          BackendAdapter::feedback, BackendAdapter::interaction, BackendAdapter::progressionSync,
          BackendAdapter::tokenShop, BackendAdapter::progressionGrants, BackendAdapter::shortTermMemory})
        add(adapter);
    if (flags.cloudChatStorage == PlumoraFeatureAvailability::enabled)
        add(BackendAdapter::cloudChat);
    add(BackendAdapter::integrations);
    add(BackendAdapter::conversation);
    add(BackendAdapter::communityChat);
    add(BackendAdapter::friends);
    add(BackendAdapter::realtimeVoice);
    add(BackendAdapter::agentLanguageModel);
    return set;
}

std::shared_ptr<BackendClient> BackendClientSet::client(BackendAdapter adapter) const
{
    const auto found = m_clients.find(adapter);
    return found == m_clients.end() ? nullptr : found->second;
}

} // namespace plumora
