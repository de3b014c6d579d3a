#include "PlumoraApp/Tools/AppLauncherAdapter.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Tools/KnownApplications.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"

namespace plumora {

AppLauncherAdapter::AppLauncherAdapter(Parts parts)
    : m_launcher(parts.launcher), m_locomotion(parts.locomotion)
{
}

QCoro::Task<MacAgentToolResult> AppLauncherAdapter::open(Json parameters)
{
    const QString name = textParameter(parameters, "appName").value_or(QString()).trimmed();
    if (name.isEmpty())
        co_return MacAgentToolResult{
            false, QStringLiteral("missing_parameter"), QStringLiteral("No app name provided."), {}, {}};
    // A desktop entry has no way to start in the background, so "activate" changes nothing:
    // every opened application comes to the front.
    const std::optional<LaunchableApplication> application = resolveInstalledApplication(m_launcher, name);
    if (!application)
        co_return MacAgentToolResult{
            false, QStringLiteral("not_found"), name + QStringLiteral(" is not installed."), {}, {}};
    const std::optional<QString> failure = co_await m_launcher.open(*application);
    if (failure)
        co_return MacAgentToolResult{false,
                                     QStringLiteral("failed"),
                                     QStringLiteral("Failed to open %1: %2").arg(name, *failure),
                                     {},
                                     {}};

    m_locomotion.requestBrainLocomotion(BrainLocomotionRequest::perchOnApp(application->desktopFileId));
    std::map<QString, QString> data;
    const std::optional<KnownApplication> known = knownApplication(name);
    if (known && known->name == QLatin1String("calendar"))
        data.emplace(QStringLiteral("opened_app"), QStringLiteral("calendar"));
    co_return MacAgentToolResult{
        true, QStringLiteral("completed"), QStringLiteral("Opened %1.").arg(name), std::move(data), {}};
}

} // namespace plumora
