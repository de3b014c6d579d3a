#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

AppModel::AppModel(const AppModelEnvironment& environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
    const AppModelEnvironment& env = m_environment;

    m_status = std::make_unique<AppStatusModel>(env.diagnostics);
    m_settings = std::make_unique<AppSettingsModel>(env.defaults, env.configuration.featureFlags);
    m_companionScene = std::make_unique<CompanionSceneModel>(env.clock, nullptr);
    m_companionPlayback = std::make_unique<CompanionPlaybackModel>(*m_companionScene, env.clock, env.random);
    m_companionSpeech = std::make_unique<CompanionSpeechStateModel>();
    m_companionIdentity = std::make_unique<CompanionIdentityStore>(env.defaults);
    m_desktopChat = std::make_unique<DesktopChatModel>(env.clock, env.defaults, *m_companionScene,
                                                       m_companionIdentity.get());
    m_companionSelection = std::make_unique<CompanionPackSelection>(
        *m_companionScene, *m_companionPlayback, env.clock, env.defaults,
        CompanionAvailabilityPolicy::fromConfiguration(env.configuration.runtimeConfig.enabledCompanionIDs,
                                                       env.configuration.runtimeConfig.disabledCompanionIDs),
        std::make_unique<SpineCompanionSceneLoading>(env.diagnostics), env.diagnostics);
    // [parts: construction] add yours above this line, after the parts yours is handed

    if (env.updater)
        m_status->bindUpdaterService(*env.updater);
    m_companionSelection->setDesktopChat(m_desktopChat.get());
    m_companionSelection->setSpeech(m_companionSpeech.get());
    // [parts: wiring] hand-overs between parts built above, add yours above this line

    BootstrapPorts ports;
    ports.packs = m_companionSelection.get();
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
