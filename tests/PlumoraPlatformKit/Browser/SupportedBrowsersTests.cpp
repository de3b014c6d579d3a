#include "PlumoraPlatformKit/Browser/SupportedBrowsers.h"

#include "TestSupport/QtPrinters.h"

#include <gmock/gmock.h>

namespace plumora {
namespace {

using SupportedBrowsers::normalizedBrowserURLCandidate;

struct AddressCase
{
    const char* name;
    std::optional<QString> candidate;
    std::optional<QString> expected;
};

class AddressNormalisation : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(AddressNormalisation, GivesAUsableAddressOrNothing)
{
    EXPECT_EQ(normalizedBrowserURLCandidate(GetParam().candidate), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressNormalisation,
    ::testing::Values(
        AddressCase{"absent", std::nullopt, std::nullopt},
        AddressCase{"blank", QStringLiteral("  \n"), std::nullopt},
        AddressCase{"withSchemeKeptTrimmed", QStringLiteral("  https://example.com/a?b=1 "),
                    QStringLiteral("https://example.com/a?b=1")},
        AddressCase{"bareHostGetsHttps", QStringLiteral("example.com/news"),
                    QStringLiteral("https://example.com/news")},
        AddressCase{"searchPhraseIsNoAddress", QStringLiteral("cheap flights to rome"), std::nullopt},
        AddressCase{"aboutPageKept", QStringLiteral("about:blank"), QStringLiteral("about:blank")},
        AddressCase{"fileAddressKept", QStringLiteral("file:///home/me/a b.html"),
                    QStringLiteral("file:///home/me/a b.html")},
        AddressCase{"prefixMatchIgnoresCase", QStringLiteral("Chrome://settings x"),
                    QStringLiteral("Chrome://settings x")},
        AddressCase{"extensionPageKept", QStringLiteral("moz-extension://abc/popup.html"),
                    QStringLiteral("moz-extension://abc/popup.html")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SupportLevel, FollowsTheScriptFamily)
{
    const QString address = QStringLiteral("https://example.com");
    EXPECT_EQ(SupportedBrowsers::supportLevel(std::nullopt, address),
              BrowserTabCaptureSupportLevel::unsupported);
    EXPECT_EQ(SupportedBrowsers::supportLevel(QStringLiteral("firefox-esr"), address),
              BrowserTabCaptureSupportLevel::titleOnly);
    EXPECT_EQ(SupportedBrowsers::supportLevel(QStringLiteral("com.apple.Safari"), address),
              BrowserTabCaptureSupportLevel::titleAndURL);
    EXPECT_EQ(SupportedBrowsers::supportLevel(QStringLiteral("com.apple.Safari"), QString()),
              BrowserTabCaptureSupportLevel::titleOnly);
    EXPECT_EQ(SupportedBrowsers::supportLevel(QStringLiteral("google-chrome"), std::nullopt),
              BrowserTabCaptureSupportLevel::titleOnly);
    EXPECT_EQ(SupportedBrowsers::supportLevel(QStringLiteral("microsoft-edge"), address),
              BrowserTabCaptureSupportLevel::unsupported);
}

struct IdentityCase
{
    const char* name;
    QString identifier;
    std::optional<QString> bundleIdentifier;
};

class BrowserIdentity : public ::testing::TestWithParam<IdentityCase>
{
};

TEST_P(BrowserIdentity, NamesTheSameBrowserOnEveryPlatform)
{
    const SupportedBrowser* browser = SupportedBrowsers::find(GetParam().identifier);
    if (!GetParam().bundleIdentifier) {
        EXPECT_EQ(browser, nullptr);
        EXPECT_FALSE(SupportedBrowsers::isSupportedBrowser(GetParam().identifier));
        return;
    }
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->bundleIdentifier, *GetParam().bundleIdentifier);
    EXPECT_TRUE(SupportedBrowsers::isSupportedBrowser(GetParam().identifier));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserIdentity,
    ::testing::Values(
        IdentityCase{"firefoxPackage", QStringLiteral("firefox"), QStringLiteral("org.mozilla.firefox")},
        IdentityCase{"firefoxEsr", QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox")},
        IdentityCase{"firefoxFlatpak", QStringLiteral("org.mozilla.firefox"),
                     QStringLiteral("org.mozilla.firefox")},
        IdentityCase{"chromePackage", QStringLiteral("google-chrome"), QStringLiteral("com.google.Chrome")},
        IdentityCase{"chromeFlatpak", QStringLiteral("com.google.Chrome"),
                     QStringLiteral("com.google.Chrome")},
        IdentityCase{"brave", QStringLiteral("brave-browser"), QStringLiteral("com.brave.Browser")},
        IdentityCase{"debianChromium", QStringLiteral("chromium"), QStringLiteral("org.chromium.Chromium")},
        IdentityCase{"vivaldi", QStringLiteral("vivaldi-stable"), QStringLiteral("com.vivaldi.Vivaldi")},
        IdentityCase{"developerEdition", QStringLiteral("firefox-developer-edition"),
                     QStringLiteral("org.mozilla.firefoxdeveloperedition")},
        IdentityCase{"edgeIsNotSupported", QStringLiteral("com.microsoft.edgemac"), std::nullopt},
        IdentityCase{"comparedExactly", QStringLiteral("Firefox"), std::nullopt},
        IdentityCase{"textEditor", QStringLiteral("org.gnome.TextEditor"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct SuffixCase
{
    const char* name;
    QString title;
    QString identifier;
    QString expected;
};

class BrowserTitleSuffix : public ::testing::TestWithParam<SuffixCase>
{
};

TEST_P(BrowserTitleSuffix, IsCutFromLinuxWindowTitles)
{
    EXPECT_EQ(SupportedBrowsers::withoutBrowserTitleSuffix(GetParam().title, GetParam().identifier),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserTitleSuffix,
    ::testing::Values(SuffixCase{"firefoxEmDash", QStringLiteral("News — Mozilla Firefox"),
                                 QStringLiteral("firefox-esr"), QStringLiteral("News")},
                      SuffixCase{"firefoxPrivate", QStringLiteral("News — Mozilla Firefox Private Browsing"),
                                 QStringLiteral("firefox"), QStringLiteral("News")},
                      SuffixCase{"firefoxHyphen", QStringLiteral("News - Mozilla Firefox"),
                                 QStringLiteral("firefox"), QStringLiteral("News")},
                      SuffixCase{"chrome", QStringLiteral("Inbox (3) - Google Chrome"),
                                 QStringLiteral("google-chrome"), QStringLiteral("Inbox (3)")},
                      SuffixCase{"debianChromium", QStringLiteral("Inbox (3) - Chromium"),
                                 QStringLiteral("chromium"), QStringLiteral("Inbox (3)")},
                      SuffixCase{"otherBrowsersSuffixKept", QStringLiteral("Inbox - Google Chrome"),
                                 QStringLiteral("firefox"), QStringLiteral("Inbox - Google Chrome")},
                      SuffixCase{"suffixAloneKept", QStringLiteral(" - Brave"),
                                 QStringLiteral("brave-browser"), QStringLiteral(" - Brave")},
                      SuffixCase{"unknownApplication", QStringLiteral("a - Brave"), QStringLiteral("kate"),
                                 QStringLiteral("a - Brave")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora
