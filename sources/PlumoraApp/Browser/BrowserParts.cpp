#include "PlumoraApp/Browser/BrowserParts.h"

#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QDir>

namespace plumora {

BrowserParts::BrowserParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    const QString home = env.processEnvironment.value(QStringLiteral("HOME"), QDir::homePath());
    workspace = std::make_unique<BrowserWorkspaceModel>(home);
    workspaceWindow =
        std::make_unique<BrowserWorkspaceWindowController>(BrowserWorkspaceWindowController::Needs{
            .clock = env.clock,
            .defaults = env.defaults,
            .paths = env.paths,
            .windowManager = *env.platform.windowManager,
            .workspace = *workspace,
            .developerMode = DevelopmentSwitch::resolveDevTabEnabled(env.processEnvironment, env.arguments)});
    reportWindow = std::make_unique<BrowserReportWindowController>();
}

BrowserParts::~BrowserParts() = default;

} // namespace plumora
