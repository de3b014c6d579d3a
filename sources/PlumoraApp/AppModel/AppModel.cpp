#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

AppModel::AppModel(const AppModelEnvironment& environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
    const AppModelEnvironment& env = m_environment;
    if (env.backendClients)
        m_backendClients = BackendClientSet::make(*env.backendClients, env.configuration.featureFlags);

    m_status = std::make_unique<AppStatusModel>(env.diagnostics);
    m_settings = std::make_unique<AppSettingsModel>(env.defaults, env.configuration.featureFlags);
    m_access = std::make_unique<AccessModel>(
        PlumoraUserProfile::guest(), env.configuration.runtimeConfig.kIDAppGateEnabled.value_or(false),
        env.clock.now());
    m_shop = std::make_unique<ShopStateModel>();
    m_nook = std::make_unique<NookPresentationModel>(env.clock);
    m_communityChat = std::make_unique<CommunityChatStateModel>(*m_access, *m_settings);
    m_menu = std::make_unique<MenuRoutingModel>(MenuRoutingParts{
        .clock = env.clock,
        .defaults = env.defaults,
        .access = *m_access,
        .settings = *m_settings,
        .shop = *m_shop,
        .nook = *m_nook,
        .communityChat = *m_communityChat,
        .permissions = env.platform.permissions.get(),
        .processEnvironment = env.processEnvironment,
        .devTabEnabled = DevelopmentSwitch::resolveDevTabEnabled(env.processEnvironment, env.arguments)});
    m_progressionDisplay = std::make_unique<ProgressionDisplayModel>();
    m_userState = std::make_unique<UserStateModel>(
        env.clock, env.defaults, resolveV1StateUserKey(m_access->userProfile()), env.diagnostics);
    // [parts: construction] add yours above this line, after the parts yours is handed

    if (env.updater)
        m_status->bindUpdaterService(*env.updater);
    m_access->setMenuRouting(m_menu.get());
    m_userState->setFeatureFlags(m_settings->featureFlags());
    connect(m_settings.get(), &AppSettingsModel::featureFlagsChanged, m_userState.get(),
            [this] { m_userState->setFeatureFlags(m_settings->featureFlags()); });
    connect(m_access.get(), &AccessModel::userProfileChanged, m_userState.get(),
            [this] { m_userState->setStateUserKey(resolveV1StateUserKey(m_access->userProfile())); });
    // [parts: wiring] hand-overs between parts built above, add yours above this line

    BootstrapPorts ports;
    ports.access = m_access.get();
    // [parts: bootstrap steps] the part that owns a step of start-up, add yours above this line
    m_lifecycle = std::make_unique<ApplicationLifecycle>(
        ApplicationLifecycleServices{.clock = env.clock,
                                     .paths = env.paths,
                                     .processEnvironment = env.processEnvironment,
                                     .diagnostics = env.diagnostics,
                                     .updater = env.updater,
                                     .analytics = env.analytics,
                                     .permissions = env.platform.permissions.get()},
        *m_status, *m_settings, ports);
}

// Teardown: the lifecycle first, which cancels the bootstrap task before anything it calls goes;
// then the parts in reverse order of construction (the members' order), each before the parts
// it was handed.
AppModel::~AppModel()
{
    m_lifecycle.reset();
}

} // namespace plumora
