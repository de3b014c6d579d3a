#include "PlumoraApp/AppModel/AppModel.h"

#include "PlumoraApp/AppModel/CompanionSessionBridge.h"

#include "PlumoraApp/Lifecycle/QuietMoment/QuietMomentRule.h"
#include "PlumoraApp/Rendering/Sound/PackSoundBank.h"
#include "PlumoraApp/Rendering/Sound/SpineEventAudioPlayer.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

AppModel::AppModel(const AppModelEnvironment& environment, QObject* parent)
    : QObject(parent), m_environment(environment)
{
    const AppModelEnvironment& env = m_environment;
    if (env.backendClients)
        m_backendClients = BackendClientSet::make(*env.backendClients, env.configuration.featureFlags);

    if (env.platform.audio) {
        m_eventSounds = std::make_unique<PackSoundBank>(*env.platform.audio);
        m_spineEventAudio = std::make_unique<SpineEventAudioPlayer>(
            *env.platform.audio, *m_eventSounds,
            [diagnostics = env.diagnostics](PlumoraDiagnosticsLogLevel level, const QString& category,
                                            const QString& message, const DiagnosticsMetadata& metadata) {
                if (diagnostics)
                    diagnostics->record(level, category, message, metadata);
            });
    }

    buildCoreParts(env);
    buildDesktopLifeParts(env);
    wireParts(env);

    BootstrapPorts ports;
    ports.access = m_access.get();
    ports.packs = m_companionSelection.get();
    ports.account = m_account.get();
    ports.desktop = m_desktopBootstrap.get();
    ports.featureFlags = m_remoteFeatureFlagsBridge.get();
    ports.launchAtLogin = m_launchAtLoginBootstrap.get();
    // [parts: bootstrap steps] the part that owns a step of start-up, add yours above this line
    m_lifecycle = std::make_unique<ApplicationLifecycle>(
        ApplicationLifecycleServices{.clock = env.clock,
                                     .paths = env.paths,
                                     .processEnvironment = env.processEnvironment,
                                     .quietMoment = std::make_unique<QuietMomentRule>(QuietMomentRule::Owners{
                                         .conversation = *m_animationParts->conversation(),
                                         .speech = *m_companionSpeech,
                                         .menu = *m_menu,
                                         .stage = *m_desktopStage,
                                         .signIn = *m_account->profileAuth()}),
                                     .diagnostics = env.diagnostics,
                                     .updater = env.updater,
                                     .analytics = env.analytics,
                                     .permissions = env.platform.permissions.get()},
        *m_status, *m_settings, ports);
}

void AppModel::setOverlayHost(OverlayHost* overlay)
{
    m_companionSelection->setOverlayHost(overlay);
    m_menu->setOverlayHost(overlay);
    m_nook->setOverlayHost(overlay);
    m_desktopStage->neighbours().overlay = overlay;
    m_menuScaffold->setOverlayHost(overlay);
    m_account->setOverlayHost(overlay);
    m_desktopChatComposer->setOverlayHost(overlay);
    m_companionActivation->neighbours().overlay = overlay;
    // [parts: overlay host] add yours above this line
}

// Teardown: the lifecycle first, which cancels the bootstrap task before anything it calls goes;
// then the parts in reverse order of construction (the members' order), each before the parts
// it was handed.
AppModel::~AppModel()
{
    m_lifecycle.reset();
    // A routine still running finishes now, while every part it touches is alive.
    m_autonomy->stopDesktopRoaming();
    // The summary seal borrows the history keychain, which goes before the chat services.
    if (m_chatServices)
        m_chatServices->setHistoryKeychain(nullptr);
}

} // namespace plumora
