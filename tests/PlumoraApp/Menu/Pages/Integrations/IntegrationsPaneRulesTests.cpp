#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPaneRules.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using IntegrationsPane::Action;
using IntegrationsPane::Content;

ComposioIntegration app(const char* slug, const char* name, ComposioIntegrationStatus status,
                        const char* description = "")
{
    return {.slug = QString::fromLatin1(slug),
            .name = QString::fromUtf8(name),
            .description = QString::fromUtf8(description),
            .status = status};
}

const std::vector<ComposioIntegration> apps{
    app("gmail", "Gmail", ComposioIntegrationStatus::notConnected, "Send mail"),
    app("googlecalendar", "Google Calendar", ComposioIntegrationStatus::connected),
    app("slack", "Slack", ComposioIntegrationStatus::pending),
    app("notion", "Notion", ComposioIntegrationStatus::needsReconnect),
};

QStringList slugs(const std::vector<ComposioIntegration>& list)
{
    QStringList found;
    for (const ComposioIntegration& integration : list)
        found.append(integration.slug);
    return found;
}

struct FilterCase
{
    const char* name;
    const char* search;
    bool activeOnly;
    QStringList expected;
};

class IntegrationsFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(IntegrationsFilter, KeepsTheNamesThatHoldTheTrimmedQueryInListOrder)
{
    const FilterCase& row = GetParam();
    EXPECT_EQ(slugs(IntegrationsPane::filtered(apps, QString::fromUtf8(row.search), row.activeOnly)),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntegrationsFilter,
    ::testing::Values(
        FilterCase{"emptyQueryListsAll", "", false, {"gmail", "googlecalendar", "slack", "notion"}},
        FilterCase{"spacesAndLineBreaksAroundAreTrimmed", "  \n gmail\t\n", false, {"gmail"}},
        FilterCase{"letterCaseIsIgnored", "GOOGLE cal", false, {"googlecalendar"}},
        FilterCase{"aPartOfTheNameMatches", "o", false, {"googlecalendar", "notion"}},
        FilterCase{"theSlugIsNotSearched", "googlecalendar", false, {}},
        FilterCase{"theDescriptionIsNotSearched", "mail", false, {"gmail"}},
        FilterCase{"onlyTheDescriptionHoldsIt", "Send", false, {}},
        FilterCase{"activeIsEverythingButNotConnected", "", true, {"googlecalendar", "slack", "notion"}},
        FilterCase{"activeAndAQueryBothHold", "gmail", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntegrationsStatusLook, EachStatusHasItsPillAndControl)
{
    const auto notConnected = IntegrationsPane::statusLook(ComposioIntegrationStatus::notConnected);
    EXPECT_EQ(notConnected.pillTitle, "Not connected");
    EXPECT_FALSE(notConnected.pillTint.has_value()) << "a not-connected pill takes the secondary text colour";
    EXPECT_FALSE(notConnected.pillActive);
    EXPECT_EQ(notConnected.action, Action::connect);
    EXPECT_EQ(notConnected.actionTitle, "Connect");
    EXPECT_EQ(notConnected.actionTint, PlumoraChrome::accentA());
    EXPECT_FALSE(notConnected.destructive);

    const auto pending = IntegrationsPane::statusLook(ComposioIntegrationStatus::pending);
    EXPECT_EQ(pending.pillTitle, "Pending");
    EXPECT_EQ(pending.pillTint, PlumoraChrome::accentB());
    EXPECT_TRUE(pending.pillActive);
    EXPECT_EQ(pending.action, Action::connecting);
    EXPECT_TRUE(pending.actionTitle.isEmpty()) << "a pending connection has no button";

    const auto connected = IntegrationsPane::statusLook(ComposioIntegrationStatus::connected);
    EXPECT_EQ(connected.pillTitle, "Connected");
    EXPECT_EQ(connected.pillTint, PlumoraChrome::activeStatusTint());
    EXPECT_EQ(connected.action, Action::disconnect);
    EXPECT_EQ(connected.actionTitle, "Disconnect");
    EXPECT_EQ(connected.actionTint, PlumoraChrome::destructiveTint());
    EXPECT_TRUE(connected.destructive);

    const auto reconnect = IntegrationsPane::statusLook(ComposioIntegrationStatus::needsReconnect);
    EXPECT_EQ(reconnect.pillTitle, "Reconnect");
    EXPECT_EQ(reconnect.pillTint, PlumoraChrome::warmTint());
    EXPECT_EQ(reconnect.action, Action::reconnect);
    EXPECT_EQ(reconnect.actionTitle, "Reconnect");
    EXPECT_EQ(reconnect.actionTint, PlumoraChrome::warmTint());
    EXPECT_FALSE(reconnect.destructive);
}

TEST(IntegrationsErrorSentence, EachKindHasItsSentenceAndAServerCodeShowsAsReceived)
{
    EXPECT_EQ(IntegrationsPane::errorSentence(ComposioServiceError::notSignedIn()),
              "Sign in to manage your integrations.");
    EXPECT_EQ(IntegrationsPane::errorSentence(ComposioServiceError::network()),
              "Couldn't reach integrations. Check your connection and try again.");
    EXPECT_EQ(IntegrationsPane::errorSentence(ComposioServiceError::server(QStringLiteral("E42"))),
              "Integration service error (E42). Try again in a moment.");
    EXPECT_EQ(IntegrationsPane::errorSentence(ComposioServiceError::server(QStringLiteral(" rate_limited "))),
              "Integration service error ( rate_limited ). Try again in a moment.");
    EXPECT_EQ(IntegrationsPane::errorSentence(ComposioServiceError::unavailable()),
              "App integrations aren't available on this computer.");
}

TEST(IntegrationsContent, SpinnerAndErrorCardStandOnlyForAnEmptyList)
{
    // isLoading, hasError, listEmpty, filteredEmpty
    EXPECT_EQ(IntegrationsPane::content(true, false, true, true), Content::loading);
    EXPECT_EQ(IntegrationsPane::content(true, true, true, true), Content::loading);
    EXPECT_EQ(IntegrationsPane::content(false, true, true, true), Content::error);
    EXPECT_EQ(IntegrationsPane::content(true, false, false, false), Content::rows);
    EXPECT_EQ(IntegrationsPane::content(false, true, false, false), Content::rows);
    EXPECT_EQ(IntegrationsPane::content(false, false, true, true), Content::empty);
    EXPECT_EQ(IntegrationsPane::content(false, true, false, true), Content::empty);
}

TEST(IntegrationsSettingsSection, ListsConnectedAndNeedingAReconnectOnly)
{
    EXPECT_TRUE(IntegrationsPane::showsInSettingsSection(ComposioIntegrationStatus::connected));
    EXPECT_TRUE(IntegrationsPane::showsInSettingsSection(ComposioIntegrationStatus::needsReconnect));
    EXPECT_FALSE(IntegrationsPane::showsInSettingsSection(ComposioIntegrationStatus::pending));
    EXPECT_FALSE(IntegrationsPane::showsInSettingsSection(ComposioIntegrationStatus::notConnected));
}

TEST(IntegrationsRemoteLogo, OnlyAnHttpsAddressIsLoaded)
{
    const QUrl https(QStringLiteral("https://logos.example/gmail.png"));
    EXPECT_EQ(IntegrationsPane::remoteLogo(https), https);
    for (const char* refused :
         {"http://logos.example/gmail.png", "file:///etc/passwd", "ftp://logos.example/a.png",
          "javascript:alert(1)", "data:image/png;base64,AAAA", "https:///no-host.png"})
        EXPECT_TRUE(IntegrationsPane::remoteLogo(QUrl(QString::fromLatin1(refused))).isEmpty()) << refused;
    EXPECT_TRUE(IntegrationsPane::remoteLogo(std::nullopt).isEmpty());
}

} // namespace
} // namespace plumora::testing
