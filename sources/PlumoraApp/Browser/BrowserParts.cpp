#include "PlumoraApp/Browser/BrowserParts.h"

#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <QDir>

#include <unistd.h>

namespace plumora {

BrowserParts::Needs BrowserParts::Needs::from(const AppFoundationParts& foundation)
{
    return Needs{.env = foundation.env, .backendClients = foundation.backendClients};
}

BrowserParts::BrowserParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    const QString home = env.processEnvironment.value(QStringLiteral("HOME"), QDir::homePath());
    workspace = std::make_unique<BrowserWorkspaceModel>(home);
    webModule = std::make_unique<BrowserWebModule>(
        BrowserWebModule::defaultPath(),
        BrowserSandboxFacts::of(env.processEnvironment, env.arguments, ::geteuid() == 0));
    workspaceWindow =
        std::make_unique<BrowserWorkspaceWindowController>(BrowserWorkspaceWindowController::Needs{
            .clock = env.clock,
            .defaults = env.defaults,
            .paths = env.paths,
            .windowManager = *env.platform.windowManager,
            .workspace = *workspace,
            .web = *webModule,
            .developerMode = DevelopmentSwitch::resolveDevTabEnabled(env.processEnvironment, env.arguments)});
    reportWindow = std::make_unique<BrowserReportWindowController>();
    session = std::make_unique<BrowserAgentSession>(BrowserAgentSession::Needs{
        .clock = env.clock,
        .availability = env.configuration.featureFlags.browserAgent,
        .languageModelClient = needs.backendClients.client(BackendAdapter::agentLanguageModel),
        .workspace = *workspace,
        .window = *workspaceWindow,
        .reports = *reportWindow,
        .diagnostics = env.diagnostics});
}

BrowserParts::~BrowserParts() = default;

} // namespace plumora
