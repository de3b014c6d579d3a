#include "PlumoraPlatformKit/Browser/BrowserAwarenessPolicy.h"

#include "PlumoraAppSupport/TextValues.h"
#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

#include <QUrl>
#include <QUuid>

#include <vector>

namespace plumora {

namespace BrowserAwarenessSuppressionReasons {

QString statusMessage(BrowserAwarenessSuppressionReason)
{
    return QStringLiteral("Fablewisp is hidden on sensitive browser content.");
}

QString redactedContextTitle(BrowserAwarenessSuppressionReason)
{
    return QStringLiteral("Sensitive browser content hidden");
}

} // namespace BrowserAwarenessSuppressionReasons

namespace BrowserAwarenessPolicy {

namespace {

struct SiteRule
{
    // Names the group; plays no part in matching.
    QString label;
    QStringList domains;
    QStringList titleTokens;
};

// Registrable names with one dot and no "www."; tokens are the sites' brand words.
const std::vector<SiteRule>& adultContentSiteRules()
{
    static const std::vector<SiteRule> rules{
        {QStringLiteral("Pornhub Network"),
         {"pornhub.com", "youporn.com", "redtube.com", "tube8.com", "thumbzilla.com"},
         {"pornhub", "youporn", "redtube", "tube8", "thumbzilla"}},
        {QStringLiteral("WGCZ Tube Sites"),
         {"xvideos.com", "xnxx.com", "xvideos.red", "xnxx.tv", "xvideos2.com"},
         {"xvideos", "xnxx"}},
        {QStringLiteral("xHamster Family"), {"xhamster.com", "xhamster.desi"}, {"xhamster", "xhamsterlive"}},
        {QStringLiteral("Adult Camming"),
         {"chaturbate.com", "stripchat.com", "bongacams.com", "cam4.com", "livejasmin.com", "myfreecams.com",
          "camsoda.com"},
         {"chaturbate", "stripchat", "bongacams", "cam4", "livejasmin", "myfreecams", "camsoda"}},
        {QStringLiteral("Explicit Adult Studios"),
         {"brazzers.com", "realitykings.com", "bangbros.com", "naughtyamerica.com", "mofos.com",
          "digitalplayground.com"},
         {"brazzers", "realitykings", "bangbros", "naughtyamerica", "mofos"}},
        {QStringLiteral("Adult Communities And Galleries"),
         {"spankbang.com", "eporner.com", "motherless.com", "rule34.xxx", "imagefap.com", "erome.com",
          "onlyfans.com", "fansly.com"},
         {"spankbang", "eporner", "motherless", "rule34", "imagefap", "erome", "onlyfans"}},
    };
    return rules;
}

std::optional<BrowserTabMetadataSource> inferredTitleSource(const BrowserTabSnapshot* activeTab,
                                                            const std::optional<QString>& windowTitle)
{
    if (activeTab && activeTab->urlString && !activeTab->urlString->isEmpty())
        return BrowserTabMetadataSource::scriptedActiveTab;
    const std::optional<QString> trimmedWindowTitle = trimmedText(windowTitle);
    if (activeTab && trimmedText(activeTab->title) == trimmedWindowTitle)
        return BrowserTabMetadataSource::focusedWindowTitle;
    if (trimmedWindowTitle)
        return BrowserTabMetadataSource::focusedWindowTitle;
    return std::nullopt;
}

bool shouldSuppressForAdultContent(const SiteRule& rule, const BrowserAwarenessSignal& signal,
                                   const QSet<QString>& titleWords)
{
    if (signal.normalizedHost) {
        const QString& host = *signal.normalizedHost;
        for (const QString& domain : rule.domains) {
            if (host == domain || host.endsWith(u'.' + domain))
                return true;
        }
    }
    if (!titleWords.isEmpty()) {
        for (const QString& token : rule.titleTokens) {
            if (titleWords.contains(token))
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<QString> normalizedHost(const std::optional<QString>& text)
{
    const std::optional<QString> trimmed = trimmedText(text);
    if (!trimmed)
        return std::nullopt;
    const QUrl url(*trimmed, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (host.startsWith(QStringLiteral("www.")))
        host.remove(0, 4);
    return host;
}

QSet<QString> normalizedSearchTokens(const std::optional<QString>& text)
{
    QSet<QString> tokens;
    const std::optional<QString> trimmed = trimmedText(text);
    if (!trimmed)
        return tokens;
    const QString lowered = trimmed->toLower();
    QString word;
    for (const QChar character : lowered) {
        if (character.isLetterOrNumber() || character.isMark()) {
            word += character;
        } else if (!word.isEmpty()) {
            tokens.insert(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        tokens.insert(word);
    return tokens;
}

std::optional<BrowserAwarenessSignal> signal(const ContextSnapshot& snapshot)
{
    if (!SupportedBrowsers::isSupportedBrowser(snapshot.frontmostBundleIdentifier))
        return std::nullopt;
    const BrowserTabSnapshot* tab = nullptr;
    for (const BrowserTabSnapshot& candidate : snapshot.browserTabs) {
        if (candidate.isActive) {
            tab = &candidate;
            break;
        }
    }
    if (!tab && !snapshot.browserTabs.empty())
        tab = &snapshot.browserTabs.front();

    BrowserAwarenessSignal result;
    result.pageTitle = tab ? trimmedText(tab->title) : std::nullopt;
    if (!result.pageTitle)
        result.pageTitle = trimmedText(snapshot.frontmostWindowTitle);
    result.urlString = tab ? trimmedText(tab->urlString) : std::nullopt;
    result.titleSource =
        tab && tab->titleSource ? tab->titleSource : inferredTitleSource(tab, snapshot.frontmostWindowTitle);
    if (tab && tab->urlSource)
        result.urlSource = tab->urlSource;
    else if (result.urlString)
        result.urlSource = BrowserTabMetadataSource::scriptedActiveTab;
    result.supportLevel = static_cast<BrowserAwarenessSupportLevel>(
        SupportedBrowsers::supportLevel(snapshot.frontmostBundleIdentifier, result.urlString));
    result.browserName = tab ? tab->browserName : snapshot.frontmostApplicationName;
    result.normalizedHost = normalizedHost(result.urlString);
    result.bundleIdentifier = snapshot.frontmostBundleIdentifier;
    result.capturedAt = snapshot.capturedAt;
    return result;
}

BrowserAwarenessPolicyOutcome outcome(const ContextSnapshot& snapshot)
{
    const std::optional<BrowserAwarenessSignal> current = signal(snapshot);
    if (!current)
        return BrowserAwarenessPolicyOutcome::allow();
    const QSet<QString> titleWords = normalizedSearchTokens(current->pageTitle);
    for (const SiteRule& rule : adultContentSiteRules()) {
        if (shouldSuppressForAdultContent(rule, *current, titleWords))
            return BrowserAwarenessPolicyOutcome::suppressOverlay(
                BrowserAwarenessSuppressionReason::adultContent);
    }
    return BrowserAwarenessPolicyOutcome::allow();
}

ContextSnapshot redactedSnapshot(const ContextSnapshot& snapshot, BrowserAwarenessSuppressionReason reason)
{
    const QString browserName = snapshot.browserTabs.empty() ? snapshot.frontmostApplicationName
                                                             : snapshot.browserTabs.front().browserName;
    const QString title = BrowserAwarenessSuppressionReasons::redactedContextTitle(reason);
    ContextSnapshot redacted = snapshot;
    redacted.frontmostWindowTitle = title;
    redacted.browserTabs = {BrowserTabSnapshot{QUuid::createUuid(), browserName, title, std::nullopt,
                                               std::nullopt, std::nullopt, true}};
    return redacted;
}

} // namespace BrowserAwarenessPolicy

} // namespace plumora
