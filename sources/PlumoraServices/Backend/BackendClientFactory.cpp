#include "PlumoraServices/Backend/BackendClientFactory.h"

namespace plumora {

BackendClientFactory::~BackendClientFactory() = default;

std::chrono::seconds backendRequestTimeout(BackendAdapter adapter)
{
    using std::chrono::seconds;
    switch (adapter) {
    case BackendAdapter::speech:
    case BackendAdapter::conversation:
    case BackendAdapter::realtimeVoice:
        return seconds(30);
    case BackendAdapter::profile:
    case BackendAdapter::walletLink:
    case BackendAdapter::feedback:
    case BackendAdapter::shortTermMemory:
    case BackendAdapter::communityChat:
        return seconds(15);
    case BackendAdapter::interaction:
    case BackendAdapter::tokenShop:
    case BackendAdapter::progressionGrants:
    case BackendAdapter::cloudChat:
        return seconds(10);
    case BackendAdapter::progressionSync:
    case BackendAdapter::friends:
        return seconds(12);
    case BackendAdapter::integrations:
        return seconds(20);
    case BackendAdapter::agentLanguageModel:
        return seconds(120);
    }
    return seconds(10);
}

QString backendAdapterName(BackendAdapter adapter)
{
    switch (adapter) {
    case BackendAdapter::speech:
        return QStringLiteral("speech");
    case BackendAdapter::profile:
        return QStringLiteral("profile");
    case BackendAdapter::walletLink:
        return QStringLiteral("walletLink");
    case BackendAdapter::feedback:
        return QStringLiteral("feedback");
    case BackendAdapter::interaction:
        return QStringLiteral("interaction");
    case BackendAdapter::progressionSync:
        return QStringLiteral("progressionSync");
    case BackendAdapter::tokenShop:
        return QStringLiteral("tokenShop");
    case BackendAdapter::progressionGrants:
        return QStringLiteral("progressionGrants");
    case BackendAdapter::shortTermMemory:
        return QStringLiteral("shortTermMemory");
    case BackendAdapter::cloudChat:
        return QStringLiteral("cloudChat");
    case BackendAdapter::integrations:
        return QStringLiteral("integrations");
    case BackendAdapter::conversation:
        return QStringLiteral("conversation");
    case BackendAdapter::communityChat:
        return QStringLiteral("communityChat");
    case BackendAdapter::agentLanguageModel:
        return QStringLiteral("agentLanguageModel");
    case BackendAdapter::friends:
        return QStringLiteral("friends");
    case BackendAdapter::realtimeVoice:
        return QStringLiteral("realtimeVoice");
    }
    return {};
}

} // namespace plumora
