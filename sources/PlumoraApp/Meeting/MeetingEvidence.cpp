#include "PlumoraApp/Meeting/MeetingEvidence.h"

#include "PlumoraApp/Meeting/MeetingApplications.h"
#include "PlumoraApp/Meeting/MeetingPlatformMatcher.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/AtSpi/AccessibilityTree.h"
#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

namespace plumora {

QString MeetingEvidence::identityOf(const RunningApplication& application)
{
    const QString identity =
        application.desktopFileId.isEmpty() ? application.wmClassName : application.desktopFileId;
    return MeetingApplications::canonicalIdentity(identity);
}

std::vector<QString> MeetingEvidence::windowListTitles(const std::set<std::int64_t>& processIDs) const
{
    std::vector<QString> titles;
    for (const WindowListEntry& window : m_sources.windows.windows())
        if (window.ownerProcessID > 0 && processIDs.contains(window.ownerProcessID) &&
            !window.title.isEmpty())
            titles.push_back(window.title);
    return titles;
}

QCoro::Task<std::vector<QString>>
MeetingEvidence::accessibilityTitles(std::set<std::int64_t> processIDs) const
{
    std::vector<QString> titles;
    if (!m_sources.accessibility || processIDs.empty())
        co_return titles;
    co_await m_sources.accessibility->run([&titles, &processIDs](AccessibilityTree& tree) {
        if (!tree.isEnabled())
            return;
        tree.beginWork(accessibilityBudgetMilliseconds * int(processIDs.size()));
        for (const std::int64_t processID : processIDs) {
            const AccessibleElementPtr application = tree.application(std::int32_t(processID));
            if (!application)
                continue;
            for (const AccessibleElementPtr& window : AccessibleElements::windows(*application)) {
                const std::optional<QString> name = window ? window->name() : std::nullopt;
                if (name && !name->isEmpty())
                    titles.push_back(*name);
            }
        }
    });
    co_return titles;
}

QCoro::Task<TitleScan> MeetingEvidence::meetingTitleMatch(QString bundlePrefix, bool strict) const
{
    std::set<std::int64_t> processIDs;
    for (const RunningApplication& application : m_sources.applications.runningApplications())
        if (application.processId > 0 && identityOf(application).startsWith(bundlePrefix))
            processIDs.insert(application.processId);
    if (processIDs.empty())
        co_return TitleScan::unreadable();
    std::vector<QString> titles = windowListTitles(processIDs);
    const std::vector<QString> frames = co_await accessibilityTitles(processIDs);
    titles.insert(titles.end(), frames.begin(), frames.end());
    if (titles.empty())
        co_return TitleScan::unreadable();
    for (const QString& title : titles) {
        if (strict) {
            if (title.toLower().contains(QLatin1String("zoom meeting")))
                co_return TitleScan::matched(MeetingPlatform::zoomWeb);
        } else if (const auto platform = m_sources.matcher.classify(std::nullopt, std::nullopt, title)) {
            co_return TitleScan::matched(*platform);
        }
    }
    co_return TitleScan::noMatch();
}

std::optional<MeetingPlatform> MeetingEvidence::matchMeeting(const ContextSnapshot& snapshot,
                                                             const QString& browserBundle) const
{
    for (const BrowserTabSnapshot& tab : snapshot.browserTabs) {
        if (const auto platform = m_sources.matcher.classify(
                MeetingPlatformMatcher::urlFromText(tab.urlString), std::nullopt, tab.title))
            return platform;
    }
    if (snapshot.frontmostBundleIdentifier &&
        MeetingApplications::canonicalIdentity(*snapshot.frontmostBundleIdentifier) == browserBundle &&
        snapshot.frontmostWindowTitle)
        return m_sources.matcher.classify(std::nullopt, std::nullopt, *snapshot.frontmostWindowTitle);
    return std::nullopt;
}

QSet<QString> MeetingEvidence::audioActiveSupportedBrowsers(const QSet<QString>& activeAudioBundles) const
{
    QSet<QString> browsers;
    for (const RunningApplication& application : m_sources.applications.runningApplications()) {
        const QString identity = identityOf(application);
        if (!SupportedBrowsers::isSupportedBrowser(identity))
            continue;
        for (const QString& bundle : activeAudioBundles) {
            if (bundle.startsWith(identity)) {
                browsers.insert(identity);
                break;
            }
        }
    }
    return browsers;
}

} // namespace plumora
