#include "PlumoraPlatformKit/Browser/BrowserAwarenessPolicy.h"

#include "TestSupport/QtPrinters.h"

#include <QTimeZone>
#include <QUuid>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using namespace BrowserAwarenessPolicy;

ContextSnapshot browserSnapshot(std::vector<BrowserTabSnapshot> tabs,
                                std::optional<QString> windowTitle = std::nullopt,
                                QString bundleIdentifier = QStringLiteral("firefox-esr"))
{
    return {QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC),
            QStringLiteral("Firefox ESR"),
            bundleIdentifier,
            std::move(windowTitle),
            ContextScreenRect{1, 2, 3, 4},
            std::move(tabs)};
}

BrowserTabSnapshot tab(QString title, std::optional<QString> url = std::nullopt, bool active = true)
{
    return {QUuid::createUuid(),
            QStringLiteral("Firefox"),
            std::move(title),
            std::move(url),
            std::nullopt,
            std::nullopt,
            active};
}

struct HostCase
{
    const char* name;
    std::optional<QString> text;
    std::optional<QString> host;
};

class NormalizedHost : public ::testing::TestWithParam<HostCase>
{
};

TEST_P(NormalizedHost, IsTheLowercasedHostWithoutOneWww)
{
    EXPECT_EQ(normalizedHost(GetParam().text), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizedHost,
    ::testing::Values(
        HostCase{"absent", std::nullopt, std::nullopt}, HostCase{"blank", QStringLiteral(" "), std::nullopt},
        HostCase{"www", QStringLiteral("https://www.example.org/x"), QStringLiteral("example.org")},
        HostCase{"capitals", QStringLiteral("https://WWW.Example.ORG"), QStringLiteral("example.org")},
        HostCase{"doubleWwwLosesOne", QStringLiteral("https://www.www.a.org"), QStringLiteral("www.a.org")},
        HostCase{"noSchemeNoHost", QStringLiteral("example.org/path"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutcomeCase
{
    const char* name;
    QString title;
    std::optional<QString> url;
    bool suppressed;
};

class AdultContentPolicy : public ::testing::TestWithParam<OutcomeCase>
{
};

TEST_P(AdultContentPolicy, SuppressesByDomainOrWholeTitleWord)
{
    const auto result = outcome(browserSnapshot({tab(GetParam().title, GetParam().url)}));
    EXPECT_EQ(result.isAllow(), !GetParam().suppressed);
    if (GetParam().suppressed) {
        EXPECT_EQ(result, BrowserAwarenessPolicyOutcome::suppressOverlay(
                              BrowserAwarenessSuppressionReason::adultContent));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdultContentPolicy,
    ::testing::Values(
        OutcomeCase{"ordinaryPage", QStringLiteral("Weather"), QStringLiteral("https://weather.example.org"),
                    false},
        OutcomeCase{"ruleDomain", QStringLiteral("Home"), QStringLiteral("https://xvideos.com/"), true},
        OutcomeCase{"subdomainOfRuleDomain", QStringLiteral("Home"),
                    QStringLiteral("https://de.m.pornhub.com/x"), true},
        OutcomeCase{"domainFollowedByLabels", QStringLiteral("Home"),
                    QStringLiteral("https://pornhub.com.example.org"), false},
        OutcomeCase{"lettersGluedBeforeDomain", QStringLiteral("Home"),
                    QStringLiteral("https://notpornhub.com"), false},
        OutcomeCase{"titleWordWithoutAddress", QStringLiteral("Chaturbate - live"), std::nullopt, true},
        OutcomeCase{"titleWordBeforeHyphen", QStringLiteral("xhamster-videos"), std::nullopt, true},
        OutcomeCase{"titleWordGluedToLetters", QStringLiteral("myxhamster page"), std::nullopt, false},
        OutcomeCase{"titleWordGluedToDigits", QStringLiteral("xnxx2 review"), std::nullopt, false},
        OutcomeCase{"addressWithoutSchemeOnlyTitleCounts", QStringLiteral("Home"),
                    QStringLiteral("pornhub.com/x"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdultContentPolicy, NonBrowsersAreAlwaysAllowed)
{
    EXPECT_TRUE(
        outcome(browserSnapshot({tab(QStringLiteral("pornhub"), QStringLiteral("https://pornhub.com"))},
                                QStringLiteral("pornhub"), QStringLiteral("org.gnome.TextEditor")))
            .isAllow());
    EXPECT_FALSE(signal(browserSnapshot({}, QStringLiteral("x"), QStringLiteral("kate"))));
}

TEST(BrowserSignal, WithoutTabsTakesTheWindowTitleAndHasNoAddress)
{
    const auto result = signal(browserSnapshot({}, QStringLiteral("  News  ")));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->browserName, "Firefox ESR");
    EXPECT_EQ(result->pageTitle, "News");
    EXPECT_FALSE(result->urlString);
    EXPECT_FALSE(result->normalizedHost);
    EXPECT_FALSE(result->urlSource);
    EXPECT_EQ(result->titleSource, BrowserTabMetadataSource::focusedWindowTitle);
    EXPECT_EQ(result->supportLevel, BrowserAwarenessSupportLevel::titleOnly);
}

TEST(BrowserSignal, UsesTheActiveTabElseTheFirst)
{
    auto first = tab(QStringLiteral("First"), std::nullopt, false);
    auto second = tab(QStringLiteral("Second"), std::nullopt, true);
    EXPECT_EQ(signal(browserSnapshot({first, second}))->pageTitle, "Second");
    second.isActive = false;
    EXPECT_EQ(signal(browserSnapshot({first, second}))->pageTitle, "First");
}

TEST(BrowserSignal, BlankTitlesFallBackOrVanish)
{
    EXPECT_EQ(signal(browserSnapshot({tab(QStringLiteral("   "))}, QStringLiteral("Window")))->pageTitle,
              "Window");
    const auto blank = signal(browserSnapshot({tab(QStringLiteral("   "))}, QStringLiteral("  ")));
    EXPECT_FALSE(blank->pageTitle);
    EXPECT_EQ(blank->titleSource, BrowserTabMetadataSource::focusedWindowTitle);
}

TEST(BrowserSignal, ABlankAddressStillInfersTheScriptedSourceButGivesNoAddress)
{
    const auto result = signal(browserSnapshot({tab(QStringLiteral("T"), QStringLiteral("   "))}));
    EXPECT_EQ(result->titleSource, BrowserTabMetadataSource::scriptedActiveTab);
    EXPECT_FALSE(result->urlString);
    EXPECT_FALSE(result->urlSource);
}

TEST(RedactedSnapshot, KeepsFrameAndIdentityAndShowsOnePlaceholderTab)
{
    const auto original = browserSnapshot(
        {tab(QStringLiteral("A"), QStringLiteral("https://a.org"), false), tab(QStringLiteral("B"))},
        QStringLiteral("A"));
    const auto redacted = redactedSnapshot(original, BrowserAwarenessSuppressionReason::adultContent);
    ASSERT_EQ(redacted.browserTabs.size(), 1u);
    EXPECT_EQ(redacted.browserTabs.front().browserName, "Firefox");
    EXPECT_EQ(redacted.browserTabs.front().title, "Sensitive browser content hidden");
    EXPECT_FALSE(redacted.browserTabs.front().urlString);
    EXPECT_TRUE(redacted.browserTabs.front().isActive);
    EXPECT_EQ(redacted.frontmostWindowTitle, "Sensitive browser content hidden");
    EXPECT_EQ(redacted.frontmostWindowFrame, original.frontmostWindowFrame);
    EXPECT_EQ(redacted.frontmostBundleIdentifier, original.frontmostBundleIdentifier);
    EXPECT_EQ(redacted.capturedAt, original.capturedAt);
    EXPECT_EQ(redactedSnapshot(browserSnapshot({}), BrowserAwarenessSuppressionReason::adultContent)
                  .browserTabs.front()
                  .browserName,
              "Firefox ESR");
    EXPECT_EQ(
        BrowserAwarenessSuppressionReasons::statusMessage(BrowserAwarenessSuppressionReason::adultContent),
        "Fablewisp is hidden on sensitive browser content.");
}

} // namespace
} // namespace plumora
