#include "PlumoraApp/AppModel/AppStateParts.h"

#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/SupabaseV1ProgressionSyncService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

AppStateParts::AppStateParts(const AppModelEnvironment& env)
{
    if (env.backendClients)
        backendClients = BackendClientSet::make(*env.backendClients, env.configuration.featureFlags);
    if (env.platform.audio) {
        eventSounds = std::make_unique<PackSoundBank>(*env.platform.audio);
        spineEventAudio = std::make_unique<SpineEventAudioPlayer>(SpineEventAudioPlayer::Parts{
            .output = *env.platform.audio, .sounds = *eventSounds, .diagnostics = env.diagnostics});
    }
    access = std::make_unique<AccessModel>(PlumoraUserProfile::guest(),
                                           env.configuration.runtimeConfig.kIDAppGateEnabled.value_or(false),
                                           env.clock.now());
    shop = std::make_unique<ShopStateModel>();
    nook = std::make_unique<NookPresentationModel>(
        NookPresentationModel::Parts{.clock = env.clock, .overlay = env.overlay});
    progressionDisplay = std::make_unique<ProgressionDisplayModel>();
    // Before the mission catalog's first use: the quest of visiting the web site names this host.
    PlumoraV1MissionCatalog::setProductSiteHost(
        env.configuration.runtimeConfig.productSiteHost.value_or(QString()));
    userState = std::make_unique<UserStateModel>(
        UserStateModel::Parts{.clock = env.clock,
                              .defaults = env.defaults,
                              .initialStateUserKey = resolveV1StateUserKey(access->userProfile()),
                              .diagnostics = env.diagnostics});
    progressionSync = std::make_unique<SupabaseV1ProgressionSyncService>(
        backendClients.client(BackendAdapter::progressionSync), env.diagnostics);
    viewClock = std::make_unique<PlumoraViewClock>(env.clock);
    // The user's state follows the signed-in profile.
    QObject::connect(access.get(), &AccessModel::userProfileChanged, userState.get(),
                     [this] { userState->setStateUserKey(resolveV1StateUserKey(access->userProfile())); });
}

AppStateParts::~AppStateParts() = default;

AppFoundationParts AppStateParts::foundation(const AppModelEnvironment& env)
{
    return AppFoundationParts{.env = env,
                              .calendar = calendar,
                              .backendClients = backendClients,
                              .access = *access,
                              .userState = *userState,
                              .shop = *shop,
                              .nook = *nook,
                              .progressionDisplay = *progressionDisplay,
                              .progressionSync = *progressionSync,
                              .viewClock = *viewClock,
                              .eventSounds = eventSounds.get(),
                              .spineEventAudio = spineEventAudio.get()};
}

} // namespace plumora
