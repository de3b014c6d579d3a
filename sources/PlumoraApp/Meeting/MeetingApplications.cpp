#include "PlumoraApp/Meeting/MeetingApplications.h"

#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

#include <vector>

namespace plumora::MeetingApplications {

namespace {

// The desktop-file ids of the supported browsers whose identifier begins with the prefix.
QStringList browserIdentities(const QString& prefix)
{
    QStringList identities;
    for (const SupportedBrowser& browser : SupportedBrowsers::all())
        if (browser.bundleIdentifier.startsWith(prefix))
            identities << browser.desktopFileIds;
    return identities;
}

std::vector<MeetingApplication> makeTable()
{
    const QString chrome = QStringLiteral("com.google.Chrome");
    QStringList chromeIdentities = browserIdentities(chrome);
    if (const SupportedBrowser* chromium = SupportedBrowsers::find(QStringLiteral("org.chromium.Chromium")))
        chromeIdentities << chromium->desktopFileIds;
    return {
        {QStringLiteral("us.zoom"), {QStringLiteral("Zoom"), QStringLiteral("us.zoom.Zoom")}},
        {QStringLiteral("com.microsoft.teams"),
         {QStringLiteral("teams-for-linux"), QStringLiteral("com.github.IsmaelMartinez.teams_for_linux")}},
        {chrome, chromeIdentities},
        {QStringLiteral("com.apple.Safari"), {}},
        {QStringLiteral("com.brave.Browser"), browserIdentities(QStringLiteral("com.brave.Browser"))},
        {QStringLiteral("org.mozilla.firefox"), browserIdentities(QStringLiteral("org.mozilla.firefox"))},
        {QStringLiteral("company.thebrowser.Browser"), {}},
        {QStringLiteral("com.microsoft.edgemac"), {QStringLiteral("microsoft-edge")}},
        {QStringLiteral("com.vivaldi.Vivaldi"), browserIdentities(QStringLiteral("com.vivaldi.Vivaldi"))},
        {QStringLiteral("com.apple.FaceTime"), {}},
    };
}

} // namespace

std::span<const MeetingApplication> all()
{
    static const std::vector<MeetingApplication> table = makeTable();
    return table;
}

bool isFollowed(const QString& identity)
{
    if (identity.isEmpty())
        return false;
    for (const MeetingApplication& application : all())
        if (identity.startsWith(application.bundlePrefix) || application.linuxIdentities.contains(identity))
            return true;
    return false;
}

QString canonicalIdentity(const QString& identity)
{
    if (const SupportedBrowser* browser = SupportedBrowsers::find(identity))
        return browser->bundleIdentifier;
    for (const MeetingApplication& application : all())
        if (application.linuxIdentities.contains(identity))
            return application.bundlePrefix;
    return identity;
}

} // namespace plumora::MeetingApplications
