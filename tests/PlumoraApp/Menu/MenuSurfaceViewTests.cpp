#include "MenuScaffoldTestSupport.h"
#include "MenuSurfaceTestParts.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"
#include "PlumoraApp/Menu/MenuSurfaceState.h"
#include "PlumoraApp/Menu/PlumoraMenuMetrics.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/MenuPanelParts.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/PanelDragPointerAt.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QPainterPath>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace plumora {
namespace {

using testing::PanelDragPointerAt;
using testing::QmlViewHelper;
using testing::ScaffoldTestParts;

const QUrl kMenuSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

class MenuSurfaceView : public ::testing::Test
{
protected:
    explicit MenuSurfaceView(PlumoraUserProfile profile = testing::menuTestSignedInProfile())
        : t(std::move(profile))
    {
    }

    void SetUp() override
    {
        registry().registerPage("home", testing::fixtureUrl("menu/pages/FixturePage.qml"));
        registry().registerPage("companion", testing::fixtureUrl("menu/pages/FixturePage.qml"));
        registry().registerPage("settings", testing::fixtureUrl("menu/pages/FixturePage.qml"));
        t.scaffold->setRegistrationLockCard(testing::fixtureUrl("menu/pages/FixtureLockCard.qml"));
        ASSERT_TRUE(view.load(kMenuSurface,
                              {{"menu", QVariant::fromValue(t.parts.menu.get())},
                               {"scaffold", QVariant::fromValue(t.scaffold.get())}},
                              {448, 700}));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    }

    MenuPageRegistry& registry() { return *t.parts.menu->pageRegistry(); }
    QQuickItem* displayedPage() const
    {
        return view.findItem<QQuickItem>("pageStack")->property("currentItem").value<QQuickItem*>();
    }
    // What the page shown now holds: "fixturePage", "fixturePartPage", "fixtureLockCard" or
    // "emptyRouteCard".
    QString shownContent() const
    {
        QQuickItem* page = displayedPage();
        if (!page)
            return {};
        for (const char* name : {"fixturePage", "fixturePartPage", "fixtureLockCard"}) {
            for (QQuickItem* item : view.findItems(name))
                if (page->isAncestorOf(item))
                    return name;
        }
        for (QQuickItem* item : view.findItems("emptyRouteCard"))
            if (page->isAncestorOf(item) && item->isVisible())
                return "emptyRouteCard";
        return "nothing";
    }

    ScaffoldTestParts t;
    QmlViewHelper view;
};

TEST_F(MenuSurfaceView, SwitchingBetweenHomeAndCompanionReplacesThePageWithItsTransition)
{
    QQuickItem* homePage = displayedPage();
    ASSERT_NE(homePage, nullptr);
    EXPECT_EQ(homePage->property("routeName"), QVariant("home"));
    EXPECT_EQ(shownContent(), "fixturePage");

    t.parts.menu->selectMenuTab("companion");
    auto* stack = view.findItem<QQuickItem>("pageStack");
    EXPECT_TRUE(stack->property("busy").toBool()) << "the page change is animated";
    // Both tabs show the same page, yet it is a new one under the new identity.
    QQuickItem* companionPage = displayedPage();
    EXPECT_NE(companionPage, homePage);
    EXPECT_EQ(companionPage->property("routeName"), QVariant("companion"));
    EXPECT_LT(companionPage->scale(), 1.0);
    ASSERT_TRUE(view.waitFor([&] { return !stack->property("busy").toBool(); }));
    EXPECT_DOUBLE_EQ(companionPage->scale(), 1.0);
    EXPECT_DOUBLE_EQ(companionPage->opacity(), 1.0);
    EXPECT_EQ(shownContent(), "fixturePage");

    t.parts.menu->selectMenuTab("home");
    EXPECT_TRUE(stack->property("busy").toBool());
    EXPECT_EQ(displayedPage()->property("routeName"), QVariant("home"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// A change asked for while another plays ends that one at once: the stack stays busy throughout,
// so whoever waits for the end waits for the last page, and only that page is left.
TEST_F(MenuSurfaceView, APageChangeAskedForDuringAnotherEndsOnTheLastPage)
{
    auto* stack = view.findItem<QQuickItem>("pageStack");
    QSignalSpy busyChanges(stack, SIGNAL(busyChanged()));
    t.parts.menu->selectMenuTab("companion");
    QQuickItem* companionPage = displayedPage();
    t.parts.menu->selectMenuTab("settings");
    ASSERT_TRUE(view.waitFor([&] { return !stack->property("busy").toBool(); }));
    EXPECT_EQ(busyChanges.count(), 2) << "busy, then done once";

    QQuickItem* settingsPage = displayedPage();
    EXPECT_NE(settingsPage, companionPage);
    EXPECT_EQ(settingsPage->property("routeName"), QVariant("settings"));
    EXPECT_DOUBLE_EQ(settingsPage->scale(), 1.0);
    EXPECT_DOUBLE_EQ(settingsPage->opacity(), 1.0);
    ASSERT_TRUE(view.waitFor([&] { return view.findItems("displayedTabContent").size() == 1; }))
        << "a page that left is still there";
    EXPECT_EQ(settingsPage->width(), stack->width());
}

// A press in a page that is still arriving is dropped, as the journeys that wait for a page
// change's end expect; once the page has settled it gets its clicks.
TEST_F(MenuSurfaceView, PressesInAPageWaitForItsChangeToEnd)
{
    registry().registerPage("companion", testing::fixtureUrl("menu/pages/FixturePressablePage.qml"));
    t.parts.menu->selectMenuTab("companion");
    auto* stack = view.findItem<QQuickItem>("pageStack");
    ASSERT_TRUE(stack->property("busy").toBool());
    QQuickItem* page = nullptr;
    for (QQuickItem* item : view.findItems("fixturePressablePage"))
        if (displayedPage()->isAncestorOf(item))
            page = item;
    ASSERT_NE(page, nullptr);
    // Near a corner: the pointer stays where the click left it, and the middle is where other
    // tests hover.
    const QPointF corner(20, 20);
    view.clickItem(*page, corner);
    EXPECT_EQ(page->property("clicks").toInt(), 0) << "a page still changing took a click";

    ASSERT_TRUE(view.waitFor([&] { return !stack->property("busy").toBool(); }));
    view.clickItem(*page, corner);
    EXPECT_EQ(page->property("clicks").toInt(), 1);
}

TEST_F(MenuSurfaceView, ARouteWithoutARegisteredPageShowsAnEmptyRouteCard)
{
    t.parts.menu->setReleaseNotesPresented(true);
    ASSERT_TRUE(view.waitFor([&] { return displayedPage()->property("routeName") == "releaseNotes"; }));
    EXPECT_EQ(shownContent(), "emptyRouteCard");

    // A page registered later shows at once.
    registry().registerPage("releaseNotes", testing::fixtureUrl("menu/pages/FixturePage.qml"));
    EXPECT_EQ(shownContent(), "fixturePage");
}

TEST_F(MenuSurfaceView, APageRegisteredWithAPartIsMadeOverIt)
{
    const QUrl partPage = testing::fixtureUrl("menu/pages/FixturePartPage.qml");
    QObject part;
    registry().setPageModel(partPage, &part);
    registry().registerPage("releaseNotes", partPage);
    t.parts.menu->setReleaseNotesPresented(true);
    ASSERT_TRUE(view.waitFor([&] { return displayedPage()->property("routeName") == "releaseNotes"; }));
    ASSERT_EQ(shownContent(), "fixturePartPage");
    for (QQuickItem* page : view.findItems("fixturePartPage"))
        EXPECT_EQ(page->property("model").value<QObject*>(), &part) << "the page and its measuring copy";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

class GuestMenuSurfaceView : public MenuSurfaceView
{
protected:
    GuestMenuSurfaceView() : MenuSurfaceView(PlumoraUserProfile::guest()) {}
};

TEST_F(GuestMenuSurfaceView, LockedTabsShowTheLockCardWhileSettingsStillShows)
{
    EXPECT_EQ(t.parts.menu->activeMenuTab(), PlumoraMenuTab::home);
    EXPECT_EQ(shownContent(), "fixtureLockCard");

    t.parts.menu->selectMenuTab("settings");
    EXPECT_EQ(shownContent(), "fixturePage");

    t.parts.menu->forceActiveMenuTab(PlumoraMenuTab::companion);
    EXPECT_EQ(shownContent(), "fixtureLockCard");

    // Signing in swaps the lock card for the page in place.
    t.signIn();
    EXPECT_EQ(shownContent(), "fixturePage");
}

TEST_F(GuestMenuSurfaceView, WithoutALockCardTheRefusedPageIsStillNeverBuilt)
{
    t.scaffold->setRegistrationLockCard(QUrl());
    EXPECT_EQ(shownContent(), "emptyRouteCard");
}

TEST_F(MenuSurfaceView, ThePageAppears70MillisecondsAfterTheHeader)
{
    auto revealed = [&](const char* name) { return view.property(name, "revealed").toBool(); };
    EXPECT_FALSE(revealed("chromeReveal"));
    EXPECT_FALSE(revealed("pageReveal"));
    t.parts.menu->setMenuPresented(true);
    EXPECT_TRUE(revealed("chromeReveal"));
    EXPECT_FALSE(revealed("pageReveal"));
    t.parts.clock.advance(seconds(0.07));
    EXPECT_TRUE(revealed("pageReveal"));

    t.parts.menu->setMenuPresented(false);
    t.parts.menu->setMenuPresented(true);
    t.parts.menu->setMenuPresented(false);
    t.parts.clock.advance(seconds(1));
    EXPECT_FALSE(revealed("pageReveal"));
}

TEST_F(MenuSurfaceView, TheEntranceSettlesOnItsSprings)
{
    auto settled = [&](const char* name, const char* property) {
        return std::abs(view.property(name, property).toDouble() - 1.0) < 0.01;
    };
    t.parts.menu->setMenuPresented(true);
    t.parts.clock.advance(seconds(0.07));
    ASSERT_TRUE(view.waitFor([&] {
        return settled("menuPresentation", "progress") && settled("chromeReveal", "revealAmount") &&
               settled("pageReveal", "revealAmount");
    }));
    // A spring that overshoots without bound would never come back to rest.
    view.waitFor([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(settled("pageReveal", "revealAmount"));
}

TEST_F(MenuSurfaceView, TheHiddenCopyMeasuresTheFinalPageWhileTheVisibleOneAnimates)
{
    auto measured = [&] { return view.property("", "measuredRegionHeights").toMap(); };
    EXPECT_EQ(measured().value("tabContent").toDouble(), 120);
    t.parts.menu->setReleaseNotesPresented(true);
    // At once, while the visible page is still changing: the empty route card, its padding only.
    EXPECT_TRUE(view.findItem<QQuickItem>("pageStack")->property("busy").toBool());
    EXPECT_EQ(measured().value("tabContent").toDouble(), 24);

    t.parts.menu->setReleaseNotesPresented(false);
    EXPECT_EQ(measured().value("tabContent").toDouble(), 120);
    auto* copy = view.findItem<QQuickItem>("measuringCopy");
    EXPECT_EQ(copy->opacity(), 0);
    EXPECT_FALSE(copy->isEnabled());
}

// The measuring copy lies under the visible page at another height and shares the surface's hover
// state: the pointer must reach only the page a person sees, or a row of the copy lights up a
// different row of the page.
TEST_F(MenuSurfaceView, ThePointerReachesTheVisiblePageAndNeverTheMeasuringCopy)
{
    auto* copy = view.findItem<QQuickItem>("measuringCopy");
    QQuickItem* shown = nullptr;
    QQuickItem* measured = nullptr;
    for (QQuickItem* page : view.findItems("fixturePage"))
        (copy->isAncestorOf(page) ? measured : shown) = page;
    ASSERT_TRUE(shown && measured);
    const QRectF shownArea = shown->mapRectToScene(shown->boundingRect());
    const QRectF measuredArea = measured->mapRectToScene(measured->boundingRect());
    ASSERT_TRUE(view.window()->isExposed());

    QTest::mouseMove(view.window(), shownArea.center().toPoint());
    ASSERT_TRUE(view.waitFor([&] { return shown->property("pointerOver").toBool(); }))
        << "the visible page did not see the pointer";
    // A point on the copy that the visible page does not cover.
    QPointF onTheCopyOnly = measuredArea.center();
    if (shownArea.contains(onTheCopyOnly))
        onTheCopyOnly.setY(measuredArea.top() + 2);
    ASSERT_FALSE(shownArea.contains(onTheCopyOnly));
    QTest::mouseMove(view.window(), onTheCopyOnly.toPoint());
    ASSERT_TRUE(view.waitFor([&] { return !shown->property("pointerOver").toBool(); }));
    EXPECT_FALSE(measured->property("pointerOver").toBool());
    QTest::mouseMove(view.window(), shownArea.center().toPoint());
    ASSERT_TRUE(view.waitFor([&] { return shown->property("pointerOver").toBool(); }));
    EXPECT_FALSE(measured->property("pointerOver").toBool());
}

TEST_F(MenuSurfaceView, TheReleaseNotesRouteShowsTheNotesOfTheRunningVersion)
{
    const ResourceBundle bundle(testing::fixturePath("menu/release-notes"));
    MenuReleaseNotesModel notes({t.parts.clock, *t.parts.menu, bundle, "3.2.0", std::nullopt});
    view.rootObject()->setProperty("releaseNotes", QVariant::fromValue(&notes));
    t.parts.menu->setReleaseNotesPresented(true);
    ASSERT_TRUE(view.waitFor([&] {
        QQuickItem* page = displayedPage();
        QQuickItem* heading = view.findItem<QQuickItem>("releaseNotesHeading");
        return page && heading && page->isAncestorOf(heading);
    }));
    EXPECT_EQ(view.property("releaseNotesHeading", "text"), QVariant("BUNDLED LITTLE NOTES"));
    EXPECT_EQ(view.findItems("releaseNotesHighlightRow").size(), 6) << "three in view, three measured";
    // The panel sizes itself by the measured notes.
    const double measured = view.property("", "measuredRegionHeights").toMap().value("tabContent").toDouble();
    EXPECT_GT(measured, 200);
    EXPECT_EQ(t.parts.menu->surfaceState()->tabContentHeight(), std::ceil(measured));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    view.rootObject()->setProperty("releaseNotes", QVariant());
}

TEST_F(MenuSurfaceView, DeepGlassTurnsThePanelDark)
{
    EXPECT_FALSE(view.property("", "darkColorScheme").toBool());
    t.parts.menu->setMenuGlassDepth(0.9);
    ASSERT_TRUE(view.waitFor([&] { return view.property("", "darkColorScheme").toBool(); }));
}

// The tray's panel hosts the surface once the status bar controller hands it the panel's parts.
TEST(TrayPanelRoot, HostsTheMenuSurfaceOverThePartsItIsHanded)
{
    ScaffoldTestParts t;
    t.parts.menu->pageRegistry()->registerPage("home", testing::fixtureUrl("menu/pages/FixturePage.qml"));
    SimPointerSource pointer;
    PanelDragPointerAt screenPoint;
    MenuHeaderModel header(
        {.clock = t.parts.clock, .routing = *t.parts.menu, .pointer = pointer, .globalPointer = screenPoint});
    QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/Shell/MenuPanelRoot.qml"), {}, {448, 600}));
    EXPECT_EQ(view.findItem<QQuickItem>("menuSurface"), nullptr);

    view.rootObject()->setProperty("parts", QVariant::fromValue(MenuPanelParts{.menu = t.parts.menu.get(),
                                                                               .scaffold = t.scaffold.get(),
                                                                               .header = &header,
                                                                               .access = &t.parts.access}));
    auto* surface = view.findItem<QQuickItem>("menuSurface");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->width(), 448);
    EXPECT_EQ(surface->property("access").value<QObject*>(), &t.parts.access);
    EXPECT_EQ(view.findItems("fixturePage").size(), 2) << "the page and its measuring copy";
    // The tray's host moves the panel: the handle over the header card, each drawn once.
    EXPECT_EQ(view.findItems("menuDragHandleStrip").size(), 1);
    EXPECT_EQ(view.findItems("menuHeaderCard").size(), 1);
    const double chrome = surface->property("measuredRegionHeights").toMap().value("chrome").toDouble();
    EXPECT_EQ(chrome, view.findItem<QQuickItem>("menuDragHandleStrip")->height() + 8 +
                          view.findItem<QQuickItem>("menuHeaderCard")->height());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// The panel drops what it was told for the old route when it hears that the route changed, and
// applies the new route's fallback until told more: what counts is what comes after.
TEST(TrayPanelRoot, AfterARouteChangeThePanelIsToldTheHeightOfTheNewPage)
{
    ScaffoldTestParts t;
    MenuPageRegistry& pages = *t.parts.menu->pageRegistry();
    pages.registerPage("home", testing::fixtureUrl("menu/pages/FixturePage.qml"));
    pages.registerPage("settings", testing::fixtureUrl("menu/pages/FixtureTallPage.qml"));
    SimPointerSource pointer;
    PanelDragPointerAt screenPoint;
    MenuHeaderModel header(
        {.clock = t.parts.clock, .routing = *t.parts.menu, .pointer = pointer, .globalPointer = screenPoint});
    QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/Shell/MenuPanelRoot.qml"), {}, {448, 700}));
    view.rootObject()->setProperty("parts", QVariant::fromValue(MenuPanelParts{.menu = t.parts.menu.get(),
                                                                               .scaffold = t.scaffold.get(),
                                                                               .header = &header,
                                                                               .access = &t.parts.access}));
    testing::RecordingMenuSurfaceHost host;
    std::optional<MenuSurfaceHostConnection> hosting{
        std::in_place, MenuSurfaceHostConnection::Parts{.model = *t.parts.menu, .host = host}};
    QObject::connect(t.parts.menu.get(), &MenuPanelModel::menuRouteChanged, [&] { host.sizes.clear(); });
    const auto heightToldAfterOpening = [&](const char* tab) -> double {
        t.parts.menu->selectMenuTab(tab);
        return host.sizes.empty() ? -1 : host.lastSize().height();
    };
    t.parts.menu->setMenuPresented(true);

    const double settings = heightToldAfterOpening("settings");
    const double home = heightToldAfterOpening("home");
    ASSERT_GT(home, 0) << "nothing was told after the route changed";
    EXPECT_LT(home,
              PlumoraMenuMetrics(&t.parts.screens).fallbackMenuSize(PlumoraMenuTab::home, true).height())
        << "the panel was left at the route's fallback";
    EXPECT_EQ(settings - home, 420 - 120) << "the two pages' own heights";
    // Back and forth again: each page's own height, never the one before.
    EXPECT_EQ(heightToldAfterOpening("settings"), settings);
    EXPECT_EQ(heightToldAfterOpening("home"), home);
    hosting.reset();
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// The app's status line shows in the tray's panel under the header, and what the model says
// there reaches the person while the panel is open.
TEST(TrayPanelRoot, ShowsTheStatusLineUnderTheHeaderAndMakesRoomForIt)
{
    ScaffoldTestParts t;
    t.parts.menu->pageRegistry()->registerPage("home", testing::fixtureUrl("menu/pages/FixturePage.qml"));
    SimPointerSource pointer;
    PanelDragPointerAt screenPoint;
    MenuHeaderModel header(
        {.clock = t.parts.clock, .routing = *t.parts.menu, .pointer = pointer, .globalPointer = screenPoint});
    AppStatusModel status(nullptr);
    QmlViewHelper view;
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/Shell/MenuPanelRoot.qml"), {}, {448, 600}));
    view.rootObject()->setProperty("parts", QVariant::fromValue(MenuPanelParts{.menu = t.parts.menu.get(),
                                                                               .scaffold = t.scaffold.get(),
                                                                               .header = &header,
                                                                               .access = &t.parts.access,
                                                                               .status = &status}));
    auto* line = view.findItem<QQuickItem>("statusText");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->property("text"), QVariant("Bootstrapping Fablewisp..."));

    status.setStatusMessage(QStringLiteral("Fablewisp will launch when you sign in"));
    EXPECT_EQ(line->property("text"), QVariant("Fablewisp will launch when you sign in"));
    status.setDiagnosticsRecoveryMessage(QStringLiteral("Fablewisp detected an unexpected exit."));
    EXPECT_TRUE(view.findItem<QQuickItem>("recoveryText")->isVisible());

    // Below the header card, inside the measured chrome, so the panel is sized to show it.
    auto* card = view.findItem<QQuickItem>("menuHeaderCard");
    const QPointF cardBottom = card->mapToScene(QPointF(0, card->height()));
    EXPECT_GE(line->mapToScene(QPointF(0, 0)).y(), cardBottom.y());
    auto* surface = view.findItem<QQuickItem>("menuSurface");
    auto* slot = view.findItem<QQuickItem>("menuStatusLineSlot");
    // The notice under the line makes the slot taller once the column has laid out again.
    ASSERT_TRUE(view.waitFor([&] { return slot->height() > line->height(); }));
    const double chrome = surface->property("measuredRegionHeights").toMap().value("chrome").toDouble();
    EXPECT_EQ(chrome, view.findItem<QQuickItem>("menuDragHandleStrip")->height() + 8 + card->height() + 8 +
                          slot->height());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Nothing behind the tray's panel reads through it while its entrance plays or once it has
// settled: every pixel inside its rounded outline is opaque, whatever the page draws on it.
TEST(TrayPanelRoot, WindowsBehindNeverShowThroughThePanel)
{
    ScaffoldTestParts t;
    t.parts.menu->pageRegistry()->registerPage("home", testing::fixtureUrl("menu/pages/FixturePage.qml"));
    SimPointerSource pointer;
    PanelDragPointerAt screenPoint;
    MenuHeaderModel header(
        {.clock = t.parts.clock, .routing = *t.parts.menu, .pointer = pointer, .globalPointer = screenPoint});
    QmlViewHelper view;
    const QSize size(448, 600);
    ASSERT_TRUE(view.load(QUrl("qrc:/qt/qml/Plumora/Shell/MenuPanelRoot.qml"), {}, size));
    view.rootObject()->setProperty("parts", QVariant::fromValue(MenuPanelParts{.menu = t.parts.menu.get(),
                                                                               .scaffold = t.scaffold.get(),
                                                                               .header = &header,
                                                                               .access = &t.parts.access}));
    // Inside the outline, clear of the antialiased rim.
    const double radius = view.property("menuPanelSurface", "radius").toDouble();
    QPainterPath inside;
    inside.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    // The first translucent pixel found, none when all are opaque. The panel alone, on nothing:
    // the window's own grab is drawn over its opaque clear colour.
    auto translucentPixel = [&]() -> QString {
        const QSharedPointer<QQuickItemGrabResult> grab =
            qobject_cast<QQuickItem*>(view.rootObject())->grabToImage();
        if (!grab || !view.waitFor([&] { return !grab->image().isNull(); }))
            return QStringLiteral("no picture of the panel");
        const QImage shot = grab->image();
        for (int y = 0; y < shot.height(); y += 3)
            for (int x = 0; x < shot.width(); x += 3)
                if (inside.contains(QPointF(x, y)) && shot.pixelColor(x, y).alpha() < 255)
                    return QStringLiteral("(%1, %2) alpha %3")
                        .arg(x)
                        .arg(y)
                        .arg(shot.pixelColor(x, y).alpha());
        return {};
    };

    t.parts.menu->setMenuPresented(true);
    EXPECT_EQ(translucentPixel(), QString()) << "as the entrance starts";
    t.parts.clock.advance(seconds(0.07));
    ASSERT_TRUE(view.waitFor([&] {
        return std::abs(view.property("menuPresentation", "progress").toDouble() - 1.0) < 0.01 &&
               std::abs(view.property("pageReveal", "revealAmount").toDouble() - 1.0) < 0.01;
    }));
    EXPECT_EQ(translucentPixel(), QString()) << "once settled";
}

} // namespace
} // namespace plumora
