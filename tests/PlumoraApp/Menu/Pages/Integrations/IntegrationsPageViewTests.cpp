// The settings page's integrations section and the integrations page in the production
// composition's panel, offscreen, over the loopback backend's "composio" scripted as the hosted
// one.

#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPageParts.h"
#include "PlumoraApp/Menu/Pages/Subsystem/MenuPagesSubsystemParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Tools/IntegrationsTestFixture.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace plumora::testing {
namespace {

using PlumoraMenuSurface::SettingsAccordionSection;

const QUrl kMenuSurface(QStringLiteral("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml"));

class IntegrationsPageView : public IntegrationsTest
{
protected:
    // Signed in, on the settings tab with the integrations section open.
    void show(PlumoraFeatureAvailability availability = PlumoraFeatureAvailability::enabled)
    {
        ASSERT_NO_FATAL_FAILURE(buildSignedIn());
        setComposio(availability);
        menu().setActiveMenuTab(PlumoraMenuTab::settings);
        menu().surfaceState()->setSettingsExpandedSection(SettingsAccordionSection::integrations);
        QVariantMap properties{{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                               {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())},
                               {"access", QVariant::fromValue(model->stateParts().access.get())},
                               {"status", QVariant::fromValue(model->settingsParts().status.get())}};
        ASSERT_TRUE(view.load(kMenuSurface, properties, {448, 1200}));
        ASSERT_TRUE(view.waitFor([this] { return item("settingsIntegrationsSection") != nullptr; }));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    MenuRoutingModel& menu() const { return *model->menuParts().menu; }
    IntegrationsPageModel& page() const { return *model->menuPagesSubsystemParts().integrations->page; }

    // The items of that name on the page the stack shows (the panel keeps a measuring copy
    // beside it, and a page leaving stays a moment).
    QList<QQuickItem*> shown(const QString& objectName) const
    {
        auto* stack = view.findItem<QQuickItem>("pageStack");
        QQuickItem* current = stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
        QList<QQuickItem*> items;
        for (QQuickItem* found : view.findItems(objectName))
            if (current && (current == found || current->isAncestorOf(found)) && found->isVisible())
                items.append(found);
        return items;
    }
    // The page stack holds still: a click lands where the page shows.
    bool settled() const
    {
        auto* stack = view.findItem<QQuickItem>("pageStack");
        return view.waitFor([stack] { return stack && !stack->property("busy").toBool(); });
    }
    QQuickItem* item(const QString& objectName) const { return shown(objectName).value(0); }
    bool shows(const QString& objectName) const { return item(objectName) != nullptr; }
    QString textOf(QQuickItem* found) const { return found ? found->property("text").toString() : QString(); }
    QQuickItem* inside(QQuickItem* parent, const QString& objectName) const
    {
        for (QQuickItem* found : shown(objectName))
            if (parent && parent->isAncestorOf(found))
                return found;
        return nullptr;
    }
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        view.clickItem(*target);
    }
    void click(const QString& objectName) { click(item(objectName)); }
    void openThePage()
    {
        click("integrationsPlusButton");
        ASSERT_TRUE(view.waitFor([this] { return shows("integrationsRoutePane"); }));
        ASSERT_TRUE(settled());
    }
    std::size_t listRequests() const { return composio.actions("list").size(); }

    QmlViewHelper view;
};

TEST_F(IntegrationsPageView, TheSectionShowsTheActiveLogosInListOrderOrTheInvitation)
{
    composio.list = ScriptedReply::json(
        integrationsList({gmail(), calendar("ACTIVE"),
                          Json{{"slug", "notion"},
                               {"name", "Notion"},
                               {"connection", {{"id", "ca_n"}, {"status", "EXPIRED"}}}}}));
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationsActiveLogo-notion"); }));
    EXPECT_TRUE(shows("integrationsActiveLogo-googlecalendar"));
    EXPECT_FALSE(shows("integrationsActiveLogo-gmail")) << "a not-connected app has no logo in the section";
    EXPECT_FALSE(shows("integrationsInvitation"));
    QQuickItem* calendarLogo = item("integrationsActiveLogo-googlecalendar");
    QQuickItem* notionLogo = item("integrationsActiveLogo-notion");
    EXPECT_LT(calendarLogo->mapToScene({0, 0}).x(), notionLogo->mapToScene({0, 0}).x());

    composio.list = ScriptedReply::json(integrationsList({gmail(), calendar("INITIATED")}));
    refreshNow();
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationsInvitation"); }));
    EXPECT_EQ(textOf(item("integrationsInvitation")), "Add integrations");
    EXPECT_FALSE(shows("integrationsActiveLogo-googlecalendar")) << "a pending connection is not active here";
}

TEST_F(IntegrationsPageView, ThePlusOpensThePageAndBackReturnsToSettingsWithAFreshSearch)
{
    composio.list = ScriptedReply::json(integrationsList({gmail(), calendar("ACTIVE")}));
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NO_FATAL_FAILURE(openThePage());
    EXPECT_EQ(menu().activeMenuRoute(), PlumoraMenuRoute::integrations());
    EXPECT_EQ(textOf(item("integrationsTitle")), "Integrations");
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationRow-gmail"); }));

    page().setSearchText(QStringLiteral("cal"));
    page().setShowActiveOnly(true);
    ASSERT_TRUE(view.waitFor([this] { return !shows("integrationRow-gmail"); }));
    EXPECT_TRUE(shows("integrationRow-googlecalendar"));

    click("integrationsBackButton");
    ASSERT_TRUE(view.waitFor([this] { return shows("settingsIntegrationsSection"); }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(page().routePresented());
    EXPECT_EQ(menu().activeMenuRoute(), PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings));

    ASSERT_NO_FATAL_FAILURE(openThePage());
    EXPECT_EQ(page().searchText(), QString());
    EXPECT_FALSE(page().showActiveOnly());
    EXPECT_TRUE(view.waitFor([this] { return shows("integrationRow-gmail"); }));
    EXPECT_EQ(textOf(item("integrationsSearchField")), QString());
}

TEST_F(IntegrationsPageView, SelectingATabClosesThePage)
{
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NO_FATAL_FAILURE(openThePage());
    menu().setActiveMenuTab(PlumoraMenuTab::home);
    EXPECT_FALSE(page().routePresented());
    EXPECT_EQ(menu().activeMenuRoute(), PlumoraMenuRoute::ofTab(PlumoraMenuTab::home));
}

TEST_F(IntegrationsPageView, EachRowShowsItsStatusAndItsButtonReachesTheSession)
{
    composio.list = ScriptedReply::json(integrationsList(
        {gmail(), calendar("ACTIVE"),
         Json{
             {"slug", "slack"}, {"name", "Slack"}, {"connection", {{"id", "ca_s"}, {"status", "INITIATED"}}}},
         Json{{"slug", "notion"},
              {"name", "Notion"},
              {"connection", {{"id", "ca_n"}, {"status", "EXPIRED"}}}}}));
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NO_FATAL_FAILURE(openThePage());
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationRow-notion"); }));

    struct Expected
    {
        const char* slug;
        const char* pill;
        const char* button; // empty: the spinner and "Connecting…"
    };
    for (const Expected& row :
         {Expected{"gmail", "Not connected", "Connect"},
          Expected{"googlecalendar", "Connected", "Disconnect"}, Expected{"slack", "Pending", ""},
          Expected{"notion", "Reconnect", "Reconnect"}}) {
        QQuickItem* rowItem = item(QStringLiteral("integrationRow-") + QString::fromLatin1(row.slug));
        ASSERT_NE(rowItem, nullptr) << row.slug;
        EXPECT_EQ(inside(rowItem, "integrationStatusPill")->property("title").toString(), row.pill)
            << row.slug;
        QQuickItem* button = inside(rowItem, "integrationAction");
        if (*row.button == '\0') {
            EXPECT_EQ(button, nullptr) << row.slug;
            EXPECT_NE(inside(rowItem, "integrationConnecting"), nullptr) << row.slug;
        } else {
            ASSERT_NE(button, nullptr) << row.slug;
            EXPECT_EQ(button->property("title").toString(), row.button) << row.slug;
        }
    }

    click(inside(item("integrationRow-googlecalendar"), "integrationAction"));
    ASSERT_TRUE(waitUntil([&] { return !composio.actions("disconnect").empty(); }))
        << "Disconnect did not reach the backend at once";
    EXPECT_EQ(composio.actions("disconnect").front().value("connectedAccountId", std::string()),
              "ca_calendar");

    click(inside(item("integrationRow-gmail"), "integrationAction"));
    ASSERT_TRUE(waitUntil([&] { return !composio.actions("connect").empty(); }));
    EXPECT_EQ(composio.actions("connect").front().value("toolkit", std::string()), "gmail");
    ASSERT_TRUE(waitUntil([&] { return !openedAddresses().empty(); }));
    EXPECT_EQ(openedAddresses().front().scheme(), "https");
    EXPECT_EQ(session().offerPhase(),
              IntegrationsSession::OfferPhase::awaitingOAuth(QStringLiteral("gmail")));
    EXPECT_FALSE(session().justConnectedSlug().has_value());
}

TEST_F(IntegrationsPageView, AnEmptyListShowsTheSpinnerWhileLoadingThenTheErrorCardOrTheEmptyCard)
{
    composio.list = ScriptedReply::dropConnection();
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NO_FATAL_FAILURE(openThePage());
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationsErrorCard"); }));
    EXPECT_EQ(textOf(item("integrationsErrorSentence")),
              "Couldn't reach integrations. Check your connection and try again.");
    EXPECT_FALSE(shows("integrationsSpinner"));

    composio.list = ScriptedReply::noAnswer();
    const std::size_t before = listRequests();
    click("integrationsRetryButton");
    ASSERT_TRUE(waitUntil([&] { return listRequests() > before; })) << "Retry asked for no list";
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationsSpinner"); }));
    EXPECT_FALSE(shows("integrationsErrorCard")) << "the spinner stands alone while loading";
}

TEST_F(IntegrationsPageView, AnErrorOverAListIsASentenceAboveTheRowsThatStayUsable)
{
    composio.list = ScriptedReply::json(integrationsList({gmail()}));
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NO_FATAL_FAILURE(openThePage());
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationRow-gmail"); }));

    composio.list = ScriptedReply::json(Json{{"error", "E42"}}, 400);
    refreshNow();
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationsInlineError"); }));
    EXPECT_EQ(textOf(item("integrationsInlineError")),
              "Integration service error (E42). Try again in a moment.");
    EXPECT_TRUE(shows("integrationRow-gmail"));
    EXPECT_FALSE(shows("integrationsErrorCard"));

    page().setSearchText(QStringLiteral("zzz"));
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationsEmptyCard"); }));
    EXPECT_FALSE(shows("integrationRow-gmail"));
}

TEST_F(IntegrationsPageView, WhileTheFeatureIsNotEnabledEverythingIsDimmedAndNothingAsksTheBackend)
{
    composio.list = ScriptedReply::json(integrationsList({gmail(), calendar("ACTIVE")}));
    ASSERT_NO_FATAL_FAILURE(show(PlumoraFeatureAvailability::visibleDisabled));
    const std::size_t before = listRequests();
    QQuickItem* section = item("settingsIntegrationsSection");
    EXPECT_DOUBLE_EQ(section->opacity(), 0.55);
    EXPECT_TRUE(shows("integrationsActiveLogo-googlecalendar")) << "the list the session holds still shows";
    EXPECT_FALSE(item("integrationsPlusButton")->isEnabled());

    click("integrationsPlusButton");
    // The page opens only by the model from here, to see the rest dimmed.
    page().setRoutePresented(true);
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationRow-gmail"); }));
    ASSERT_TRUE(settled());
    QQuickItem* connect = inside(item("integrationRow-gmail"), "integrationAction");
    EXPECT_DOUBLE_EQ(connect->opacity(), 0.56);
    EXPECT_FALSE(connect->isEnabled());
    page().act(QStringLiteral("gmail"));
    click(item("integrationsActiveChip"));
    EXPECT_TRUE(page().showActiveOnly()) << "the chips work whatever the feature";
    settle();
    EXPECT_EQ(listRequests(), before) << "showing the section or the page refreshed";
    EXPECT_TRUE(composio.actions("connect").empty());
}

TEST_F(IntegrationsPageView, ARemoteLogoLoadsOnlyOverHttpsAndAnythingElseDrawsTheLinkGlyph)
{
    composio.list = ScriptedReply::json(integrationsList(
        {Json{{"slug", "secure"}, {"name", "Secure"}, {"logoUrl", "https://logos.example/secure.png"}},
         Json{{"slug", "plain"}, {"name", "Plain"}, {"logoUrl", "http://logos.example/plain.png"}},
         Json{{"slug", "local"}, {"name", "Local"}, {"logoUrl", "file:///etc/passwd"}}}));
    ASSERT_NO_FATAL_FAILURE(show());
    ASSERT_NO_FATAL_FAILURE(openThePage());
    ASSERT_TRUE(view.waitFor([this] { return shows("integrationRow-local"); }));
    const QList<IntegrationRow> rows = page().rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].logo.remoteLogo, QUrl(QStringLiteral("https://logos.example/secure.png")));
    for (const char* slug : {"plain", "local"}) {
        QQuickItem* rowItem = item(QStringLiteral("integrationRow-") + QString::fromLatin1(slug));
        EXPECT_NE(inside(rowItem, "integrationLinkGlyph"), nullptr) << slug;
        EXPECT_EQ(inside(rowItem, "integrationRemoteLogo"), nullptr) << slug;
    }
    EXPECT_TRUE(rows[1].logo.remoteLogo.isEmpty());
    EXPECT_TRUE(rows[2].logo.remoteLogo.isEmpty());
}

} // namespace
} // namespace plumora::testing
