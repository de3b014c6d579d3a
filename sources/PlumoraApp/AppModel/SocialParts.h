#pragma once

#include "PlumoraApp/Social/Community/CommunityChatBackendBridge.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppStateParts;
class SettingsParts;

class SocialParts
{
public:
    SocialParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts);
    ~SocialParts();

    SocialParts(const SocialParts&) = delete;
    SocialParts& operator=(const SocialParts&) = delete;

    std::unique_ptr<CommunityChatStateModel> communityChat;
    std::shared_ptr<RealtimeClient> realtimeClient;
    std::unique_ptr<SupabaseCommunityChatService> communityChatService;
    std::unique_ptr<CommunityChatBackendBridge> communityChatBackend;
    std::unique_ptr<CommunityChatController> communityChatController;

private:
    AppStateParts& m_state;
    SettingsParts& m_settingsParts;
};

} // namespace plumora
