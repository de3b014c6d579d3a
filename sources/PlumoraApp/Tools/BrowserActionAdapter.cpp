#include "PlumoraApp/Tools/BrowserActionAdapter.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Tools/KnownApplications.h"
#include "PlumoraApp/Tools/ToolParameters.h"
#include "PlumoraApp/Tools/WebAddress.h"
#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"

namespace plumora {

namespace {

MacAgentToolResult browserFailure(const char* status, QString summary)
{
    return MacAgentToolResult{false, QString::fromLatin1(status), std::move(summary), {}, {}};
}

// Opening the video site's pages counts towards the companion's visit there.
std::map<QString, QString> completionData(const QUrl& address)
{
    if (address.host().toLower().contains(QLatin1String("tiktok")))
        return {{QStringLiteral("companion_destination"), QStringLiteral("tiktok_fablewisp")}};
    return {};
}

QString browserApplicationName(const QString& browser)
{
    if (browser == QLatin1String("safari"))
        return QStringLiteral("Safari");
    if (browser == QLatin1String("chrome"))
        return QStringLiteral("Google Chrome");
    return browser;
}

} // namespace

BrowserActionAdapter::BrowserActionAdapter(Parts parts)
    : m_launcher(parts.launcher), m_locomotion(parts.locomotion), m_hosts(std::move(parts.hosts))
{
}

QCoro::Task<MacAgentToolResult> BrowserActionAdapter::open(Json parameters)
{
    const QString browser = textParameter(parameters, "browser").value_or(QStringLiteral("default"));
    const QString url = textParameter(parameters, "url").value_or(QString()).trimmed();
    if (!url.isEmpty()) {
        const std::optional<QUrl> address = normalizedWebAddress(url);
        if (!address)
            co_return browserFailure("invalid_parameters",
                                     QStringLiteral("That doesn't look like a valid website address."));
        const QString destination = address->host().isEmpty() ? url : address->host();
        co_return co_await openIn(*address, browser, destination);
    }
    const QString query = textParameter(parameters, "query").value_or(QString()).trimmed();
    if (query.isEmpty())
        co_return browserFailure("missing_parameter", QStringLiteral("No website or search query provided."));
    const QString destination = textParameter(parameters, "destination").value_or(QStringLiteral("web"));
    if (destination == QLatin1String("youtube"))
        co_return co_await openIn(webSearchAddress(m_hosts.video, QStringLiteral("/results"),
                                                   QStringLiteral("search_query"), query),
                                  browser, QStringLiteral("YouTube search results for ") + query);
    co_return co_await openIn(
        webSearchAddress(m_hosts.web, QStringLiteral("/search"), QStringLiteral("q"), query), browser,
        QStringLiteral("Google search for ") + query);
}

QCoro::Task<MacAgentToolResult> BrowserActionAdapter::openIn(QUrl address, QString browser,
                                                             QString spokenDestination)
{
    std::optional<LaunchableApplication> application;
    QString applicationName;
    if (browser == QLatin1String("default")) {
        application = co_await m_launcher.defaultHandler(address.scheme());
        if (!application)
            co_return browserFailure("failed", QStringLiteral("Failed to open the browser."));
    } else {
        applicationName = browserApplicationName(browser);
        application = resolveInstalledApplication(m_launcher, applicationName);
        if (!application)
            co_return browserFailure("not_found", applicationName + QStringLiteral(" is not installed."));
    }
    const std::optional<QString> error = co_await m_launcher.openAddress(address, *application);
    if (error) {
        if (applicationName.isEmpty())
            co_return browserFailure("failed", QStringLiteral("Failed to open the browser."));
        co_return browserFailure("failed",
                                 QStringLiteral("Failed to open %1: %2").arg(applicationName, *error));
    }
    m_locomotion.requestBrainLocomotion(BrainLocomotionRequest::perchOnApp(application->desktopFileId));
    co_return MacAgentToolResult{true,
                                 QStringLiteral("completed"),
                                 QStringLiteral("Opened %1.").arg(spokenDestination),
                                 completionData(address),
                                 {}};
}

} // namespace plumora
