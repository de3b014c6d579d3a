#include "PlumoraPlatformKit/Browser/BrowserTabSnapshotProvider.h"

#include "PlumoraAppSupport/TextValues.h"
#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

#include <QSet>
#include <QUrl>
#include <QUuid>

namespace plumora {

namespace {

const QString genericTitleDetail = QStringLiteral("Generic browser shell title ignored");

struct Reading
{
    std::optional<QString> trimmedTitle;
    std::optional<QString> specific;
    std::optional<QString> address;
    bool fromUserInterface = false;
};

template <typename Context>
Reading readingOf(const std::optional<Context>& context, const QString& browserName,
                  const std::optional<QString>& bundleIdentifier)
{
    Reading reading;
    if (!context)
        return reading;
    reading.trimmedTitle = trimmedText(context->title);
    reading.specific =
        BrowserTabSnapshotProvider::specificBrowserTitle(reading.trimmedTitle, browserName, bundleIdentifier);
    reading.address = SupportedBrowsers::normalizedBrowserURLCandidate(context->urlString);
    reading.fromUserInterface = context->titleSource == BrowserTabMetadataSource::browserUIAdapter ||
                                context->urlSource == BrowserTabMetadataSource::browserUIAdapter;
    return reading;
}

using Status = BrowserAwarenessTransportStatus;

} // namespace

std::optional<QString>
BrowserTabSnapshotProvider::specificBrowserTitle(const std::optional<QString>& title,
                                                 const QString& browserName,
                                                 const std::optional<QString>& bundleIdentifier)
{
    const std::optional<QString> trimmed = trimmedText(title);
    if (!trimmed)
        return std::nullopt;
    const QString cut = SupportedBrowsers::withoutBrowserTitleSuffix(*trimmed, bundleIdentifier);
    QStringList names{browserName};
    // The desktop's name for the application ("Firefox ESR") is not always the one the browser
    // gives itself ("Firefox", "Mozilla Firefox").
    if (const SupportedBrowser* browser =
            bundleIdentifier ? SupportedBrowsers::find(*bundleIdentifier) : nullptr)
        names += QStringList{browser->displayName} + browser->productNames;
    QSet<QString> generic;
    for (const QString& name : names) {
        for (const QString& decoration :
             {QString(), QStringLiteral(" (Incognito)"), QStringLiteral(" (Private)"),
              QStringLiteral(" - Incognito"), QStringLiteral(" - Private"), QStringLiteral(" - Profile 1")})
            generic.insert((name + decoration).toLower());
    }
    if (generic.contains(cut.toLower()) || generic.contains(trimmed->toLower()))
        return std::nullopt;
    return cut;
}

std::optional<QString> BrowserTabSnapshotProvider::derivedBrowserTitle(const QString& address)
{
    const QUrl url(address);
    if (url.isValid() && !url.host().isEmpty()) {
        QString path = url.path();
        if (path == QStringLiteral("/"))
            path.clear();
        return path.isEmpty() ? url.host() : url.host() + path;
    }
    return trimmedText(address);
}

BrowserTabSnapshotProvider::Attempt
BrowserTabSnapshotProvider::scriptedAttempt(const QString& bundleIdentifier, const QString& browserName,
                                            const ScriptedBrowserTabCapture& capture)
{
    Attempt attempt;
    if (SupportedBrowsers::scriptFamily(bundleIdentifier) == BrowserScriptFamily::other ||
        capture.transportUnavailable) {
        attempt.diagnostic = {Status::skipped, std::nullopt,
                              QStringLiteral("Browser script adapter unavailable")};
        return attempt;
    }
    if (capture.failureDetail) {
        attempt.diagnostic = {Status::failed, std::nullopt, capture.failureDetail};
        return attempt;
    }
    const Reading reading = readingOf(capture.context, browserName, bundleIdentifier);
    if (capture.context && (reading.specific || reading.address || reading.trimmedTitle)) {
        attempt.titleSource = capture.context->titleSource;
        attempt.urlSource = capture.context->urlSource;
    }
    const bool ui = reading.fromUserInterface;
    if (reading.specific && reading.address) {
        attempt.diagnostic = {Status::succeeded,
                              ui ? QStringLiteral("System Events UI title + URL captured")
                                 : QStringLiteral("Title + URL captured"),
                              std::nullopt};
        attempt.title = reading.specific;
        attempt.urlString = reading.address;
    } else if (reading.specific) {
        attempt.diagnostic = {Status::succeeded,
                              ui ? QStringLiteral("System Events UI title captured")
                                 : QStringLiteral("Browser script title captured"),
                              std::nullopt};
        attempt.title = reading.specific;
    } else if (reading.address) {
        attempt.diagnostic = {Status::succeeded,
                              ui ? QStringLiteral("System Events UI URL captured")
                                 : QStringLiteral("Browser script URL captured"),
                              std::nullopt};
        attempt.urlString = reading.address;
    } else if (reading.trimmedTitle) {
        attempt.diagnostic = {Status::missing, reading.trimmedTitle, genericTitleDetail};
    } else {
        attempt.diagnostic = {Status::missing, std::nullopt, QStringLiteral("No browser-script metadata")};
    }
    return attempt;
}

BrowserTabSnapshotProvider::Attempt BrowserTabSnapshotProvider::accessibilityAttempt(
    const std::optional<AccessibilityBrowserContext>& context, const QString& browserName,
    Status missingStatus, const QString& missingDetail, const std::optional<QString>& bundleIdentifier)
{
    Attempt attempt;
    attempt.titleSource = BrowserTabMetadataSource::accessibilityWindowTitle;
    attempt.urlSource = BrowserTabMetadataSource::accessibilityWindowTitle;
    const Reading reading = readingOf(context, browserName, bundleIdentifier);
    if (context && (reading.specific || reading.address || reading.trimmedTitle)) {
        attempt.titleSource = context->titleSource;
        attempt.urlSource = context->urlSource;
    }
    const bool ui = reading.fromUserInterface;
    if (reading.specific && reading.address) {
        attempt.diagnostic = {Status::succeeded,
                              ui ? QStringLiteral("Title + browser UI captured")
                                 : QStringLiteral("Title + document captured"),
                              std::nullopt};
        attempt.title = reading.specific;
        attempt.urlString = reading.address;
    } else if (reading.specific) {
        attempt.diagnostic = {Status::succeeded,
                              ui ? QStringLiteral("Browser UI title captured")
                                 : QStringLiteral("Accessibility title captured"),
                              std::nullopt};
        attempt.title = reading.specific;
    } else if (reading.address) {
        attempt.diagnostic = {Status::succeeded,
                              ui ? QStringLiteral("Browser UI URL captured")
                                 : QStringLiteral("Accessibility URL captured"),
                              std::nullopt};
        attempt.urlString = reading.address;
    } else if (reading.trimmedTitle) {
        attempt.diagnostic = {Status::missing, reading.trimmedTitle, genericTitleDetail};
    } else {
        attempt.diagnostic = {missingStatus, std::nullopt, missingDetail};
    }
    return attempt;
}

BrowserAwarenessTransportDiagnostic
BrowserTabSnapshotProvider::titleTransport(const std::optional<QString>& title, const QString& browserName,
                                           const std::optional<QString>& bundleIdentifier,
                                           Status absentStatus, const QString& absentDetail,
                                           std::optional<QString>* acceptedTitle)
{
    const std::optional<QString> trimmed = trimmedText(title);
    if (!trimmed)
        return {absentStatus, std::nullopt, absentDetail};
    if (auto specific = specificBrowserTitle(trimmed, browserName, bundleIdentifier)) {
        *acceptedTitle = specific;
        return {Status::succeeded, specific, std::nullopt};
    }
    return {Status::missing, trimmed, genericTitleDetail};
}

std::vector<BrowserTabSnapshot>
BrowserTabSnapshotProvider::rankedTabs(const QString& browserName, const std::optional<QString>& focusedTitle,
                                       const Attempt& script, const Attempt& accessibility,
                                       const std::optional<QString>& windowServerTitle)
{
    std::optional<QString> title;
    std::optional<BrowserTabMetadataSource> titleSource;
    if (focusedTitle) {
        title = focusedTitle;
        titleSource = BrowserTabMetadataSource::focusedWindowTitle;
    } else if (script.title) {
        title = script.title;
        titleSource = script.titleSource;
    } else if (accessibility.title) {
        title = accessibility.title;
        titleSource = accessibility.titleSource;
    } else if (windowServerTitle) {
        title = windowServerTitle;
        titleSource = BrowserTabMetadataSource::windowServerTitle;
    }
    std::optional<QString> address = SupportedBrowsers::normalizedBrowserURLCandidate(script.urlString);
    std::optional<BrowserTabMetadataSource> addressSource;
    if (address) {
        addressSource = script.urlSource;
    } else if ((address = SupportedBrowsers::normalizedBrowserURLCandidate(accessibility.urlString))) {
        addressSource = accessibility.urlSource;
    }
    if (!title && address) {
        title = derivedBrowserTitle(*address);
        titleSource = addressSource;
    }
    if (!title)
        return {};
    return {BrowserTabSnapshot{QUuid::createUuid(), browserName, *title, address, titleSource, addressSource,
                               true}};
}

std::optional<ObservedBrowserContext> BrowserTabSnapshotProvider::captureObservedActiveBrowserContext(
    const std::optional<BrowserApplication>& application,
    const std::optional<QString>& focusedWindowTitle) const
{
    if (!application || !application->bundleIdentifier ||
        !SupportedBrowsers::isSupportedBrowser(application->bundleIdentifier))
        return std::nullopt;
    const QString bundleIdentifier = *application->bundleIdentifier;

    const bool permitted = accessibilityPermissionChecker();
    std::optional<AccessibilityBrowserContext> accessibilityContext;
    if (permitted)
        accessibilityContext = accessibilityContextFetcher(*application);
    const QString browserName = application->localizedName && !application->localizedName->isEmpty()
                                    ? *application->localizedName
                                    : bundleIdentifier;
    const ScriptedBrowserTabCapture scripted = scriptedContextResolver(bundleIdentifier);
    const std::optional<QString> windowServerTitle = windowServerTitleFetcher(application->processIdentifier);

    ObservedBrowserContext result;
    std::optional<QString> focusedTitle;
    result.observation.focusedWindowTransport = titleTransport(
        focusedWindowTitle, browserName, bundleIdentifier, permitted ? Status::missing : Status::skipped,
        permitted ? QStringLiteral("No focused window title")
                  : QStringLiteral("Accessibility unavailable for focused window title"),
        &focusedTitle);
    const Attempt script = scriptedAttempt(bundleIdentifier, browserName, scripted);
    result.observation.scriptedTransport = script.diagnostic;
    const Attempt accessibility =
        accessibilityAttempt(accessibilityContext, browserName, permitted ? Status::missing : Status::skipped,
                             permitted ? QStringLiteral("No browser Accessibility title or document")
                                       : QStringLiteral("Accessibility unavailable for browser title"),
                             bundleIdentifier);
    result.observation.accessibilityTransport = accessibility.diagnostic;
    std::optional<QString> acceptedWindowServerTitle;
    result.observation.windowServerTransport =
        titleTransport(windowServerTitle, browserName, bundleIdentifier, Status::missing,
                       QStringLiteral("No window-server title"), &acceptedWindowServerTitle);
    result.observation.cacheState = BrowserAwarenessCacheState::none();
    result.browserTabs =
        rankedTabs(browserName, focusedTitle, script, accessibility, acceptedWindowServerTitle);
    return result;
}

std::vector<BrowserTabSnapshot> BrowserTabSnapshotProvider::captureActiveBrowserContext(
    const std::optional<BrowserApplication>& application,
    const std::optional<QString>& focusedWindowTitle) const
{
    auto observed = captureObservedActiveBrowserContext(application, focusedWindowTitle);
    return observed ? std::move(observed->browserTabs) : std::vector<BrowserTabSnapshot>{};
}

} // namespace plumora
