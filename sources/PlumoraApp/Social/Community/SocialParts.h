#pragma once

#include "PlumoraApp/Social/Community/BackendCommunityChatServicing.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"
#include "PlumoraServices/Backend/SupabaseFriendsService.h"

#include <QUrl>

#include <memory>
#include <optional>

namespace plumora {

class AccessModel;
struct AppFoundationParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class BackendClientSet;
class SettingsParts;

// The community chat (its state, the realtime connection it shares and its controller) and the
// friends backend service.
class SocialParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppFoundationParts& foundation, SettingsParts& settingsParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        const BackendClientSet& backendClients;
        AppSettingsModel& settings;
        AppStatusModel& status;
    };

    explicit SocialParts(const Needs& needs);
    ~SocialParts();

    SocialParts(const SocialParts&) = delete;
    SocialParts& operator=(const SocialParts&) = delete;

    std::unique_ptr<CommunityChatStateModel> communityChat;
    std::shared_ptr<RealtimeClient> realtimeClient;
    std::unique_ptr<SupabaseCommunityChatService> communityChatService;
    std::unique_ptr<BackendCommunityChatServicing> communityChatBackend;
    // The community chat's owners above, joined by their compositions.
    std::unique_ptr<CommunityChatRelays> communityChatRelays;
    std::unique_ptr<CommunityChatController> communityChatController;
    std::unique_ptr<SupabaseFriendsService> friendsService;
    // Where the backend keeps the pictures people upload ("avatars"); none without a backend.
    std::optional<QUrl> publicPictures;

private:
    Needs m_needs;
};

} // namespace plumora
