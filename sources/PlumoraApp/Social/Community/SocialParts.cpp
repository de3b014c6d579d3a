#include "PlumoraApp/Social/Community/SocialParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/BackendCommunityChatServicing.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

SocialParts::Needs SocialParts::Needs::from(const AppFoundationParts& foundation,
                                            SettingsParts& settingsParts)
{
    return Needs{.env = foundation.env,
                 .access = foundation.access,
                 .backendClients = foundation.backendClients,
                 .settings = *settingsParts.settings,
                 .status = *settingsParts.status};
}

SocialParts::SocialParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    communityChat = std::make_unique<CommunityChatStateModel>(
        CommunityChatStateModel::Parts{.access = m_needs.access, .settings = m_needs.settings});
    // Without a backend client every community chat call fails at once as unconfigured.
    if (const auto client = m_needs.backendClients.client(BackendAdapter::communityChat)) {
        realtimeClient = std::make_shared<RealtimeClient>(*client, env.clock);
        publicPictures = client->publicObjectUrl(QStringLiteral("avatars"), QString());
    }
    communityChatService = std::make_unique<SupabaseCommunityChatService>(SupabaseCommunityChatService::Parts{
        .client = m_needs.backendClients.client(BackendAdapter::communityChat),
        .realtime = realtimeClient,
        .clock = env.clock,
        .diagnostics = env.diagnostics});
    communityChatBackend = std::make_unique<BackendCommunityChatServicing>(
        BackendCommunityChatServicing::Parts{.backend = *communityChatService, .clock = env.clock});
    communityChatRelays = std::make_unique<CommunityChatRelays>();
    communityChatController = std::make_unique<CommunityChatController>(
        CommunityChatControllerParts{.clock = env.clock,
                                     .random = env.random,
                                     .state = *communityChat,
                                     .access = m_needs.access,
                                     .settings = m_needs.settings,
                                     .status = m_needs.status,
                                     .relays = *communityChatRelays,
                                     .service = communityChatBackend.get(),
                                     .diagnostics = env.diagnostics});
    // The friends' channels share the community chat's realtime connection.
    friendsService = std::make_unique<SupabaseFriendsService>(
        SupabaseFriendsService::Parts{.client = m_needs.backendClients.client(BackendAdapter::friends),
                                      .realtime = realtimeClient,
                                      .clock = env.clock,
                                      .diagnostics = env.diagnostics});
}

SocialParts::~SocialParts() = default;

} // namespace plumora
