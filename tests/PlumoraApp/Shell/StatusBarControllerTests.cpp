#include "MenuPanelTestSupport.h"

#include "PlumoraApp/Shell/TrayIconArt.h"
#include "PlumoraApp/ShellHosts/CompanionPlacementToggle.h"
#include "PlumoraApp/ShellHosts/CompanionSwitcherMenu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace plumora::testing {
namespace {

using StatusItem = MenuPanelTest;

TEST_F(StatusItem, ALeftClickTogglesThePanelAndOtherActivationsLeaveItAlone)
{
    clickTrayAt({1200, 12});
    EXPECT_TRUE(controller().isMenuPanelVisible());
    finishAnimations();
    for (const auto reason :
         {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown}) {
        Q_EMIT controller().trayIcon().activated(reason);
        finishAnimations();
        EXPECT_TRUE(controller().isMenuPanelVisible()) << "reason " << int(reason);
    }
    clickTrayAt({1200, 12});
    finishAnimations();
    EXPECT_FALSE(controller().isMenuPanelVisible());
}

TEST_F(StatusItem, PanelIsAFramelessTransparentToolWindowThatStaysOnTop)
{
    EXPECT_TRUE(panel().flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(panel().flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel().flags() & Qt::WindowType_Mask, Qt::Tool)
        << "a tool window, not a pop-up that grabs input";
    EXPECT_EQ(panel().color(), QColor(Qt::transparent));
}

TEST_F(StatusItem, PanelIsKeptOffTheTaskbarEachTimeBeforeItShows)
{
    controller().showMenuPanel();
    finishAnimations();
    controller().showMenuPanel(); // already open: nothing to hint
    controller().closeMenuPanel();
    finishAnimations();
    controller().showMenuPanel();

    ASSERT_EQ(platform.hinted.size(), 2u);
    for (const auto& window : platform.hinted) {
        EXPECT_EQ(window.title, panel().title());
        EXPECT_FALSE(window.wasVisible);
    }
}

QAction* trayAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST_F(StatusItem, TrayIconCarriesTheArtNameAndMenu)
{
    const QSystemTrayIcon& tray = controller().trayIcon();
    EXPECT_FALSE(tray.icon().isNull());
    EXPECT_FALSE(tray.icon().pixmap(22, 22).isNull());
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Fablewisp"));
    EXPECT_EQ(tray.contextMenu(), &controller().contextMenu());
    // With no companion to switch to and outside developer mode: the move, the update check and
    // quitting.
    QStringList visible;
    for (const QAction* action : controller().contextMenu().actions()) {
        if (action->isVisible())
            visible << action->text();
    }
    EXPECT_EQ(visible, (QStringList{QStringLiteral("Send to the Top Panel"),
                                    QStringLiteral("Check for Updates…"), QStringLiteral("Quit Fablewisp")}));
}

TEST_F(StatusItem, CheckForUpdatesIsOffUntilTheUpdaterCanCheck)
{
    QAction* check = trayAction(controller().contextMenu(), QStringLiteral("Check for Updates…"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->isEnabled());
    QSignalSpy requested(&controller(), &StatusBarController::checkForUpdatesRequested);

    controller().setCheckForUpdatesEnabled(true);
    check->trigger();
    EXPECT_EQ(requested.count(), 1);

    controller().setCheckForUpdatesEnabled(false);
    check->trigger();
    EXPECT_EQ(requested.count(), 1) << "a disabled entry asks for nothing";
}

TEST_F(StatusItem, BadgeTurnsYellowWhileAReminderWaits)
{
    // The badge's centre in a 32-pixel image: inset 1.6, diameter 7.68 from the lower right.
    const QPoint badgeCentre(32 - 2 - 4, 32 - 2 - 4);
    const auto badgeColour = [&] {
        return controller().trayIcon().icon().pixmap(32, 32).toImage().pixelColor(badgeCentre);
    };
    FakeMenuPanelModel& model = menuModel;
    EXPECT_EQ(badgeColour(), trayBadgeTint(false));

    model.queuedReminder = true;
    Q_EMIT model.queuedReminderChanged();
    EXPECT_EQ(badgeColour(), trayBadgeTint(true));
    EXPECT_NE(trayBadgeTint(true), trayBadgeTint(false));
}

using TrayQuit = ShellTest;

TEST_F(TrayQuit, QuitFromTheTrayMenuEndsTheEventLoopWithExitCodeZero)
{
    delegate().applicationDidFinishLaunching();
    QAction* quit =
        trayAction(delegate().statusBarController()->contextMenu(), QStringLiteral("Quit Fablewisp"));
    ASSERT_NE(quit, nullptr);
    QTimer::singleShot(50, quit, &QAction::trigger);

    EXPECT_EQ(runEventLoop(), 0);
}

} // namespace
} // namespace plumora::testing

namespace plumora::testing {
namespace {

struct PlacementEntryCase
{
    const char* name;
    bool inNotch;
    bool available;
    double topPanel;
    QString text;
    bool enabled;
    bool explained;
};

class TrayPlacementEntry : public MenuPanelTest, public ::testing::WithParamInterface<PlacementEntryCase>
{
};

// Read without opening the menu: a tray that shows it over D-Bus lays it out from what it holds
// before it opens.
TEST_P(TrayPlacementEntry, NamesTheMoveAndSaysWhyItIsOff)
{
    ScreenInfo primary = SimScreenProvider::makeScreen(QStringLiteral("eDP-1"), QRectF(0, 0, 1440, 900),
                                                       EdgeInsets{.top = GetParam().topPanel});
    primary.isMain = true;
    sim.screens->setScreens({primary});
    placementToggle.inNotch = GetParam().inNotch;
    placementToggle.available = GetParam().available;

    QAction* entry = trayAction(controller().contextMenu(), GetParam().text);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(entry->isEnabled(), GetParam().enabled);
    EXPECT_EQ(!entry->toolTip().isEmpty() && entry->toolTip() != entry->text(), GetParam().explained);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayPlacementEntry,
    ::testing::Values(
        PlacementEntryCase{"onTheDesktop", false, true, 24, QStringLiteral("Send to the Top Panel"), true,
                           false},
        PlacementEntryCase{"inTheNotch", true, true, 24, QStringLiteral("Bring Down to the Desktop"), true,
                           false},
        // Off for a moment (a move runs) on a desktop that has a top panel: nothing to explain.
        PlacementEntryCase{"busy", false, false, 24, QStringLiteral("Send to the Top Panel"), false, false},
        PlacementEntryCase{"noTopPanel", false, false, 0,
                           QStringLiteral("Send to the Top Panel (no top panel here)"), false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusItem, ThePlacementEntryFollowsTheCompanionBetweenOpenings)
{
    placementToggle.inNotch = true;
    // The person reaches for the icon: the entries are brought up to date before any menu shows.
    Q_EMIT controller().trayIcon().activated(QSystemTrayIcon::Context);
    EXPECT_NE(trayAction(controller().contextMenu(), QStringLiteral("Bring Down to the Desktop")), nullptr);
}

std::vector<CompanionSwitcherMenu::Choice> twoCompanions()
{
    return {{QStringLiteral("mochi"), QStringLiteral("Mochi"), true},
            {QStringLiteral("tansy"), QStringLiteral("Tansy"), false}};
}

// A click on a submenu entry hides the menus first and triggers the entry after: the entry the
// person chose must still be there when it triggers.
TEST_F(StatusItem, ACompanionChosenFromTheTrayIsSwitchedToAfterTheMenuCloses)
{
    CompanionSwitcherDouble& companions = companionSwitcher;
    companions.choices = twoCompanions();
    QAction* submenu = trayAction(controller().contextMenu(), QStringLiteral("Companion"));
    ASSERT_TRUE(submenu && submenu->menu());
    QAction* tansy = trayAction(*submenu->menu(), QStringLiteral("Tansy"));
    ASSERT_NE(tansy, nullptr);
    const QPointer<QAction> guarded(tansy);

    Q_EMIT controller().contextMenu().aboutToHide();
    ASSERT_TRUE(guarded) << "the entry went as the menu closed";
    guarded->trigger();

    EXPECT_EQ(companions.chosen, std::vector<QString>{QStringLiteral("tansy")});
}

// A tray showing the menu over D-Bus has laid it out before anything changed as it opens reaches
// it: an opening that finds the entries current leaves them alone, the same entries unchanged.
TEST_F(StatusItem, OpeningTheMenuLeavesCurrentCompanionEntriesAsTheyAre)
{
    CompanionSwitcherDouble& companions = companionSwitcher;
    companions.choices = twoCompanions();
    QMenu& submenu = *trayAction(controller().contextMenu(), QStringLiteral("Companion"))->menu();
    const QList<QAction*> before = submenu.actions();
    ASSERT_EQ(before.size(), 2);
    int changes = 0;
    for (QAction* action : before)
        QObject::connect(action, &QAction::changed, [&] { ++changes; });

    Q_EMIT controller().contextMenu().aboutToShow();
    Q_EMIT controller().trayIcon().activated(QSystemTrayIcon::Context);

    EXPECT_EQ(submenu.actions(), before);
    EXPECT_EQ(changes, 0);
}

// Until a desktop control opens the companion selector, developers open it from the tray.
TEST_F(StatusItem, TheSelectorEntryShowsInDeveloperModeAndOpensTheIsland)
{
    CompanionSwitcherDouble& companions = companionSwitcher;
    companions.choices = twoCompanions();
    QAction* entry = trayAction(controller().contextMenu(), QStringLiteral("Companion Selector…"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isVisible());

    companions.developerMode = true;
    Q_EMIT controller().contextMenu().aboutToShow();
    EXPECT_TRUE(entry->isVisible());
    entry->trigger();
    EXPECT_EQ(companions.selectorPresentations, 1);
}

} // namespace
} // namespace plumora::testing
