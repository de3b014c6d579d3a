#include "PlumoraApp/Settings/BrowserAwarenessSummaries.h"

#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

namespace plumora::BrowserAwarenessSummaries {

namespace {

// The raw capture's application when it names one, else the desktop's frontmost application.
std::optional<QString> frontmostIdentity(const BrowserAwarenessSummaryFacts& facts)
{
    if (facts.rawSnapshot && facts.rawSnapshot->frontmostBundleIdentifier)
        return facts.rawSnapshot->frontmostBundleIdentifier;
    return facts.frontmostApplicationIdentity;
}

bool frontmostIsSupportedBrowser(const BrowserAwarenessSummaryFacts& facts)
{
    return SupportedBrowsers::isSupportedBrowser(frontmostIdentity(facts));
}

QString sourceSummary(const std::optional<BrowserTabMetadataSource>& source, const char* none)
{
    return source ? BrowserTabMetadataSources::debugLabel(*source) : QString::fromUtf8(none);
}

} // namespace

QString contextSummary(const std::optional<ContextSnapshot>& snapshot)
{
    if (!snapshot)
        return QStringLiteral("No context captured yet");
    if (!snapshot->browserTabs.empty())
        return snapshot->frontmostApplicationName + QStringLiteral(": ") +
               snapshot->browserTabs.front().title;
    if (snapshot->frontmostWindowTitle && !snapshot->frontmostWindowTitle->isEmpty())
        return snapshot->frontmostApplicationName + QStringLiteral(": ") + *snapshot->frontmostWindowTitle;
    return snapshot->frontmostApplicationName;
}

QString lastContextSummary(const BrowserAwarenessSummaryFacts& facts)
{
    return contextSummary(facts.lastContext);
}

QString latestBrowserAwarenessRawSummary(const BrowserAwarenessSummaryFacts& facts)
{
    return contextSummary(facts.rawSnapshot);
}

QString supportSummary(const BrowserAwarenessSummaryFacts& facts)
{
    if (!facts.signal)
        return QStringLiteral("Unsupported");
    switch (facts.signal->supportLevel) {
    case BrowserAwarenessSupportLevel::titleOnly:
        return QStringLiteral("Title only");
    case BrowserAwarenessSupportLevel::titleAndURL:
        return QStringLiteral("Title + URL");
    case BrowserAwarenessSupportLevel::unsupported:
        break;
    }
    return QStringLiteral("Unsupported");
}

QString observationSummary(const BrowserAwarenessSummaryFacts& facts)
{
    if (!frontmostIsSupportedBrowser(facts))
        return QStringLiteral("Activation notifications + idle polling");
    if (facts.liveObservationActive)
        return QStringLiteral("AT-SPI events + polling backup");
    return facts.accessibilityTrusted ? QStringLiteral("Polling only, AT-SPI events unavailable")
                                      : QStringLiteral("Polling only, Accessibility unavailable");
}

QString pollingSummary(const BrowserAwarenessSummaryFacts& facts)
{
    if (!facts.outcome.isAllow())
        return QStringLiteral("350 ms live watch while hidden");
    // The desktop's frontmost application, not the raw capture's.
    if (SupportedBrowsers::isSupportedBrowser(facts.frontmostApplicationIdentity))
        return QStringLiteral("350 ms live browser watch");
    return QStringLiteral("1.8 s idle watch, 8.5 s backup poll");
}

QString urlSummary(const BrowserAwarenessSummaryFacts& facts)
{
    if (facts.signal && facts.signal->urlString)
        return *facts.signal->urlString;
    return QStringLiteral("No browser URL captured");
}

QString hostSummary(const BrowserAwarenessSummaryFacts& facts)
{
    if (facts.signal && facts.signal->normalizedHost)
        return *facts.signal->normalizedHost;
    return QStringLiteral("No host captured");
}

QString cacheSummary(const BrowserAwarenessSummaryFacts& facts)
{
    if (facts.observation)
        return facts.observation->cacheState.debugLabel();
    return diagnosticFallback(facts, QStringLiteral("No last-good cache"));
}

QString titleSourceSummary(const BrowserAwarenessSummaryFacts& facts)
{
    return sourceSummary(facts.signal ? facts.signal->titleSource : std::nullopt, "No title source captured");
}

QString urlSourceSummary(const BrowserAwarenessSummaryFacts& facts)
{
    return sourceSummary(facts.signal ? facts.signal->urlSource : std::nullopt, "No URL source captured");
}

QString evaluationTimeSummary(const BrowserAwarenessSummaryFacts& facts, const QLocale& locale)
{
    if (!facts.rawSnapshot)
        return QStringLiteral("No capture yet");
    return locale.toString(facts.rawSnapshot->capturedAt.toLocalTime().time(), QLocale::ShortFormat);
}

QString statusTitle(const BrowserAwarenessSummaryFacts& facts)
{
    return facts.outcome.isAllow() ? QStringLiteral("Allow") : QStringLiteral("Hidden / Off");
}

QString statusSymbol(const BrowserAwarenessSummaryFacts& facts)
{
    return facts.outcome.isAllow() ? QStringLiteral("eye.fill") : QStringLiteral("eye.slash.fill");
}

QString frontApplicationSummary(const BrowserAwarenessSummaryFacts& facts)
{
    return facts.rawSnapshot ? facts.rawSnapshot->frontmostApplicationName
                             : QStringLiteral("No context captured yet");
}

QString reasonSummary(const BrowserAwarenessSummaryFacts& facts)
{
    return facts.outcome.isAllow() ? QStringLiteral("No suppression")
                                   : QStringLiteral("Adult-content rule matched");
}

QString diagnosticFallback(const BrowserAwarenessSummaryFacts& facts, const QString& activeBrowser,
                           const QString& inactiveBrowser)
{
    return frontmostIsSupportedBrowser(facts) ? activeBrowser : inactiveBrowser;
}

QString transportSummary(const BrowserAwarenessSummaryFacts& facts,
                         BrowserAwarenessTransportDiagnostic BrowserAwarenessObservation::*transport,
                         const QString& noAttempt)
{
    if (facts.observation)
        return ((*facts.observation).*transport).debugSummary();
    return diagnosticFallback(facts, noAttempt);
}

} // namespace plumora::BrowserAwarenessSummaries
