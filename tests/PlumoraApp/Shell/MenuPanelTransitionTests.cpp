#include "MenuPanelTestSupport.h"

#include "TestSupport/TestNames.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QWindow>

#include <functional>
#include <ostream>

namespace plumora::testing {
namespace {

using State = StatusBarController::MenuTransitionState;

// Fades.

using MenuPanelFades = MenuPanelTest;

TEST_F(MenuPanelFades, FadeInAndOutRunOnTheInjectedClock)
{
    FakeMenuPanelModel& model = menuModel;

    controller().showMenuPanel();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(controller().transitionState(), State::animatingIn);
    EXPECT_EQ(panel().opacity(), 0);
    EXPECT_TRUE(model.menuPresented);

    clock.advance(StatusBarController::transitionDuration / 2);
    // The fade-in rises quickly and settles slowly.
    EXPECT_GT(panel().opacity(), 0.5);
    EXPECT_LT(panel().opacity(), 1);
    clock.advance(StatusBarController::transitionDuration / 2 + seconds(0.02));
    EXPECT_EQ(controller().transitionState(), State::idle);
    EXPECT_EQ(panel().opacity(), 1);

    controller().closeMenuPanel();
    EXPECT_EQ(controller().transitionState(), State::animatingOut);
    EXPECT_FALSE(model.menuPresented) << "the model follows the intent, not the fade";
    clock.advance(StatusBarController::dismissDuration / 2);
    // The fade-out starts slowly.
    EXPECT_GT(panel().opacity(), 0.5);
    EXPECT_LT(panel().opacity(), 1);
    EXPECT_TRUE(panel().isVisible());
    clock.advance(StatusBarController::dismissDuration / 2 + seconds(0.02));
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(controller().transitionState(), State::idle);
    EXPECT_EQ(panel().opacity(), 1) << "ready for the next show";
}

TEST_F(MenuPanelFades, AClosedPanelKeepsItsViewsAndReleasesOnlyOnceItHasStayedHidden)
{
    controller().showMenuPanel();
    finishAnimations();
    QQuickItem* root = panel().rootObject();
    EXPECT_FALSE(panel().isReleasePending()) << "nothing to release while shown";

    controller().closeMenuPanel();
    finishAnimations();
    ASSERT_FALSE(panel().isVisible());
    EXPECT_TRUE(panel().isReleasePending());
    clock.advance(MenuPanelRelease::settleDelay);
    EXPECT_FALSE(panel().isReleasePending());

    controller().showMenuPanel();
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().rootObject(), root) << "the panel reopens on the views it had";
    EXPECT_FALSE(panel().isReleasePending());
}

TEST_F(MenuPanelFades, AClickDuringTheFadeInDoesNothingAndOneDuringTheFadeOutLetsItFinish)
{
    clickTrayAt({1200, 12});
    clock.advance(StatusBarController::transitionDuration / 3);
    clickTrayAt({1200, 12});
    EXPECT_EQ(controller().transitionState(), State::animatingIn);
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());

    clickTrayAt({1200, 12});
    clock.advance(StatusBarController::dismissDuration / 3);
    clickTrayAt({1200, 12});
    EXPECT_EQ(controller().transitionState(), State::animatingOut);
    finishAnimations();
    EXPECT_FALSE(panel().isVisible());
}

// Close completions.

using MenuPanelCloseCompletions = MenuPanelTest;

TEST_F(MenuPanelCloseCompletions, RunAtOnceWhenHiddenAndInOrderWhenTheFadeOutEnds)
{
    QStringList ran;
    controller().closeMenuPanel([&] { ran << "hidden"; });
    EXPECT_EQ(ran, QStringList{"hidden"});

    showSettled();
    controller().closeMenuPanel([&] { ran << "first"; });
    controller().closeMenuPanel([&] { ran << "second"; });
    clock.advance(StatusBarController::dismissDuration / 2);
    EXPECT_EQ(ran, QStringList{"hidden"}) << "waits for the fade-out";
    finishAnimations();
    EXPECT_EQ(ran, (QStringList{"hidden", "first", "second"}));
}

TEST_F(MenuPanelCloseCompletions, AShowDuringTheFadeOutKeepsThePanelAndDropsThem)
{
    bool ran = false;
    showSettled();
    controller().closeMenuPanel([&] { ran = true; });
    clock.advance(StatusBarController::dismissDuration / 2);
    controller().showMenuPanel();
    EXPECT_EQ(controller().transitionState(), State::idle);
    EXPECT_EQ(panel().opacity(), 1);
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_FALSE(ran);
}

TEST_F(MenuPanelCloseCompletions, ACloseDuringTheFadeInHidesAtOnceAndRunsThem)
{
    bool ran = false;
    controller().showMenuPanel();
    clock.advance(StatusBarController::transitionDuration / 3);
    controller().closeMenuPanel([&] { ran = true; });
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(controller().transitionState(), State::idle);
    EXPECT_EQ(panel().opacity(), 1);
    EXPECT_TRUE(ran);
}

TEST_F(MenuPanelCloseCompletions, ACompletionThatClosesAgainIsQueuedForTheNextClose)
{
    int nested = 0;
    showSettled();
    controller().closeMenuPanel([&] { controller().closeMenuPanel([&] { ++nested; }); });
    finishAnimations();
    EXPECT_EQ(nested, 1) << "the panel is hidden by then, so the nested close completes at once";
}

// Dismissal.

// Counts the Escape presses that reach the panel window itself.
class EscapeCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

class DismissalActions;

struct DismissalCase
{
    const char* name;
    std::function<void(DismissalActions&)> act;
    bool closes;
};

void PrintTo(const DismissalCase& value, std::ostream* out)
{
    *out << value.name;
}

// What a user does that may dismiss the panel.
class DismissalActions : public MenuPanelTest
{
public:
    MenuPanelWindow& window() { return panel(); }
    void pressEscape()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel(), &press);
    }
    void clickOtherWindowAt(QPointF global, quint64 timestamp = 0)
    {
        QWindow other;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        press.setTimestamp(timestamp);
        QCoreApplication::sendEvent(&other, &press);
    }
    void deactivate()
    {
        activation.set(false);
        QCoreApplication::processEvents();
    }
    void pressDesktop(QPointF pointer, quint64 timestamp = 0) { pressPointerOnDesktopAt(pointer, timestamp); }
};

class MenuPanelDismissal : public DismissalActions, public ::testing::WithParamInterface<DismissalCase>
{
};

// The panel opens from a click at (1200, 12): its frame is (976, 50) 448 × 600.
TEST_P(MenuPanelDismissal, ClosesOnlyForWhatLiesOutsideThePanel)
{
    clickTrayAt({1200, 12});
    finishAnimations();
    ASSERT_EQ(panel().geometry(), QRect(976, 50, 448, 600));

    GetParam().act(*this);
    QCoreApplication::processEvents();
    EXPECT_EQ(controller().transitionState() == State::animatingOut, GetParam().closes);
    finishAnimations();
    EXPECT_EQ(panel().isVisible(), !GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuPanelDismissal,
    ::testing::Values(DismissalCase{"escape", [](auto& t) { t.pressEscape(); }, true},
                      DismissalCase{"a click in another program",
                                    [](auto& t) {
                                        t.pressDesktop({300, 400});
                                    },
                                    true},
                      DismissalCase{"a click on the other screen",
                                    [](auto& t) {
                                        t.pressDesktop({-300, 400});
                                    },
                                    true},
                      DismissalCase{"a click in another of the application's windows",
                                    [](auto& t) {
                                        t.clickOtherWindowAt({300, 400});
                                    },
                                    true},
                      DismissalCase{"turning to another program", [](auto& t) { t.deactivate(); }, true},
                      DismissalCase{"a click inside the panel, seen by the desktop",
                                    [](auto& t) {
                                        t.pressDesktop({976, 50});
                                    },
                                    false},
                      DismissalCase{"a click inside the panel's bottom-right pixel",
                                    [](auto& t) {
                                        t.pressDesktop({1423.5, 649.5});
                                    },
                                    false},
                      DismissalCase{"a click on the tray icon again (it toggles by itself)",
                                    [](auto& t) {
                                        t.pressDesktop({1205, 10});
                                    },
                                    false},
                      DismissalCase{"a key other than escape",
                                    [](auto& t) {
                                        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                        QStringLiteral("a"));
                                        QCoreApplication::sendEvent(&t.window(), &press);
                                    },
                                    false}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

TEST_F(DismissalActions, EscapeIsConsumedWhenItClosesAndPassedOnWhileDismissalIsSuppressed)
{
    EscapeCounter reached;
    showSettled();
    panel().installEventFilter(&reached);

    controller().dismissal().setAutomaticDismissalSuppressed(true);
    pressEscape();
    EXPECT_EQ(reached.count, 1);
    EXPECT_EQ(controller().transitionState(), State::idle);

    controller().dismissal().setAutomaticDismissalSuppressed(false);
    pressEscape();
    EXPECT_EQ(reached.count, 1) << "the key press reaches no window";
    EXPECT_EQ(controller().transitionState(), State::animatingOut);
}

TEST_F(DismissalActions, ADialogOfTheMenuKeepsThePanelUntilItEndsWithTheApplicationInactive)
{
    showSettled();
    controller().dismissal().setAutomaticDismissalSuppressed(true);
    deactivate();
    pressDesktop({300, 400});
    EXPECT_EQ(controller().transitionState(), State::idle);

    controller().dismissal().setAutomaticDismissalSuppressed(false);
    clock.advance(plumora::MenuPanelDismissal::dismissalRecheckDelay - seconds(0.01));
    EXPECT_EQ(controller().transitionState(), State::idle);
    clock.advance(seconds(0.02));
    EXPECT_EQ(controller().transitionState(), State::animatingOut);
}

TEST_F(DismissalActions, ADialogThatEndsWithTheApplicationActiveAgainLeavesThePanelOpen)
{
    showSettled();
    controller().dismissal().setAutomaticDismissalSuppressed(true);
    deactivate();
    controller().dismissal().setAutomaticDismissalSuppressed(false);
    activation.set(true);
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(controller().transitionState(), State::idle);
}

// A press on another of the application's windows, at (100, 600) 200 × 100, reaches the panel
// twice: as that window's own press event, and later as the desktop's report of the same press.
// The click's release may show the panel again in between (a tap on the companion's knock).
TEST_F(DismissalActions, APressOnAnotherOfTheApplicationsWindowsIsJudgedByItsOwnEventOnly)
{
    const QRectF ownWindow(100, 600, 200, 100);
    ownWindows.takes = [&](QPointF point) { return ownWindow.contains(point); };
    clickTrayAt({1200, 12});
    finishAnimations();

    clickOtherWindowAt({150, 650});
    EXPECT_EQ(controller().transitionState(), State::animatingOut)
        << "the window's press is outside the panel";
    controller().showMenuPanel();
    pressDesktop({150, 650});
    finishAnimations();
    EXPECT_TRUE(panel().isVisible()) << "the desktop's late report closed the panel the click showed";
    EXPECT_EQ(controller().transitionState(), State::idle);

    pressDesktop({700, 500});
    finishAnimations();
    EXPECT_FALSE(panel().isVisible()) << "a press in another program still closes the panel";
}

// A click on another of the application's windows while the panel is closed may show it: the
// radial menu's Menu button at (100, 600) 200 × 100, or a right-click on the figure. The button
// leaves the overlay's input region as the menu closes, and the desktop's report of the press
// often comes only after the release has shown the panel.
TEST_F(DismissalActions, APressWhoseReleaseShowedThePanelIsKnownByItsOwnEvent)
{
    bool buttonShown = true;
    const QRectF menuButton(100, 600, 200, 100);
    ownWindows.takes = [&](QPointF point) { return buttonShown && menuButton.contains(point); };
    ASSERT_FALSE(panel().isVisible());

    clickOtherWindowAt({150, 650}, 4711);
    buttonShown = false;
    controller().showMenuPanel();
    pressDesktop({150, 650}, 4711);
    finishAnimations();
    EXPECT_TRUE(panel().isVisible()) << "the late report of the press that showed the panel closed it";

    pressDesktop({150, 650}, 4712);
    finishAnimations();
    EXPECT_FALSE(panel().isVisible()) << "a later press at the same place is one outside the panel";
}

// By the time the desktop's report comes, the click may have changed what the window takes: the
// tapped knock's bubble, at (100, 600) 200 × 100, leaves the overlay's input region as the tap
// ends the knock and the panel shows again. The report is then known by its time alone.
struct LateReportCase
{
    const char* name;
    quint64 windowPressTime;
    quint64 reportTime;
    bool closes;
};

void PrintTo(const LateReportCase& value, std::ostream* out)
{
    *out << value.name;
}

class LateDesktopReport : public DismissalActions, public ::testing::WithParamInterface<LateReportCase>
{
};

TEST_P(LateDesktopReport, OfTheWindowsOwnPressIsKnownByItsTime)
{
    bool bubbleShown = true;
    const QRectF bubble(100, 600, 200, 100);
    ownWindows.takes = [&](QPointF point) { return bubbleShown && bubble.contains(point); };
    clickTrayAt({1200, 12});
    finishAnimations();

    clickOtherWindowAt({150, 650}, GetParam().windowPressTime);
    bubbleShown = false;
    controller().showMenuPanel();
    pressDesktop({150, 650}, GetParam().reportTime);
    finishAnimations();
    EXPECT_EQ(panel().isVisible(), !GetParam().closes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateDesktopReport,
    ::testing::Values(LateReportCase{"at the time the window got the press", 4711, 4711, false},
                      LateReportCase{
                          "stamped before the window event, as after a window manager held the click",
                          4711 + plumora::MenuPanelDismissal::windowPressStampLag, 4711, false},
                      LateReportCase{"of a later press, where the bubble was", 4711, 4712, true},
                      LateReportCase{"of a press too long before the window got one",
                                     4712 + plumora::MenuPanelDismissal::windowPressStampLag, 4711, true},
                      LateReportCase{"without a time, judged by what lies there now", 0, 0, true}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

// The guest's sign-in menu, the pre-sign-in intro and picker.

class GuestMenu : public DismissalActions
{
protected:
    GuestMenu() { model.becomeGuest(); }
    FakeMenuPanelModel& model = menuModel;
    CountingOverlayHost overlay;
    const OverlayHostRelay::Joined overlayJoined{overlayRelay, overlay};
};

TEST_F(GuestMenu, StaysOpenThroughClicksEscapeAndDeactivationAndACloseShowsItInstead)
{
    ASSERT_TRUE(controller().shouldPersistGuestLoginMenu());
    showSettled();
    pressDesktop({300, 400});
    deactivate();
    pressEscape();
    clickTrayAt({1200, 12});
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(controller().transitionState(), State::idle);

    bool ran = false;
    controller().closeMenuPanel([&] { ran = true; });
    EXPECT_TRUE(ran);
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());

    controller().focusMenuPanelInteraction();
    EXPECT_TRUE(panel().isVisible());
}

TEST_F(GuestMenu, ACloseOfTheHiddenGuestMenuShowsIt)
{
    controller().closeMenuPanel();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(controller().transitionState(), State::animatingIn);
}

TEST_F(GuestMenu, APendingSignInWithAnOutsideProviderLetsItClose)
{
    showSettled();
    model.outsideSignIn = true;
    ASSERT_FALSE(controller().shouldPersistGuestLoginMenu());
    deactivate();
    finishAnimations();
    EXPECT_FALSE(panel().isVisible());
}

// A window manager may hand the focus to the companion's windows as the sign-up brings them, while
// the guest's menu still holds the panel open.
class SignUpFinishing : public GuestMenu
{
protected:
    void signIn()
    {
        model.authenticated = true;
        model.featuresUnlocked = true;
        Q_EMIT model.menuRouteChanged();
        QCoreApplication::processEvents();
    }
};

TEST_F(SignUpFinishing, AFocusLostBeforeTheSignInClosesThePanelOnceSignedIn)
{
    showSettled();
    deactivate();
    EXPECT_EQ(controller().transitionState(), State::idle);

    signIn();
    EXPECT_EQ(controller().transitionState(), State::animatingOut);
    finishAnimations();
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(SignUpFinishing, AFocusRegainedBeforeTheSignInKeepsThePanel)
{
    showSettled();
    deactivate();
    activation.set(true);
    signIn();
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(controller().transitionState(), State::idle);
}

struct GuestRuleCase
{
    const char* name;
    std::function<void(FakeMenuPanelModel&)> set;
    bool persists;
};

void PrintTo(const GuestRuleCase& value, std::ostream* out)
{
    *out << value.name;
}

class GuestMenuRule : public MenuPanelTest, public ::testing::WithParamInterface<GuestRuleCase>
{
};

TEST_P(GuestMenuRule, DecidesWhetherTheSignInMenuStays)
{
    FakeMenuPanelModel& model = menuModel;
    GetParam().set(model);
    EXPECT_EQ(controller().shouldPersistGuestLoginMenu(), GetParam().persists);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuestMenuRule,
    ::testing::Values(GuestRuleCase{"a signed-in user", [](FakeMenuPanelModel&) {}, false},
                      GuestRuleCase{"a guest", [](FakeMenuPanelModel& m) { m.becomeGuest(); }, true},
                      GuestRuleCase{"a guest during the desktop intro",
                                    [](FakeMenuPanelModel& m) {
                                        m.becomeGuest();
                                        m.introPlaying = true;
                                    },
                                    false},
                      GuestRuleCase{"a guest in an automation scenario",
                                    [](FakeMenuPanelModel& m) {
                                        m.becomeGuest();
                                        m.automationScenario = true;
                                    },
                                    false},
                      GuestRuleCase{"the companion picker, even signed in",
                                    [](FakeMenuPanelModel& m) { m.pickerActive = true; }, true},
                      GuestRuleCase{"the picker while an outside sign-in is pending",
                                    [](FakeMenuPanelModel& m) {
                                        m.pickerActive = true;
                                        m.outsideSignIn = true;
                                    },
                                    false}),
    [](const auto& info) { return testing::lowerCamelCaseName(info.param.name); });

TEST_F(MenuPanelTest, WithoutAModelNothingPersists)
{
    EXPECT_FALSE(controller().shouldPersistGuestLoginMenu());
    EXPECT_FALSE(controller().dismissal().automaticDismissalSuppressed());
}

TEST_F(GuestMenu, DuringTheDesktopIntroAShowFocusesTheDesktopInstead)
{
    model.introPlaying = true;
    controller().showMenuPanel();
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(overlay.focusRequests, 1);
    EXPECT_EQ(model.registrationGates, 0);
}

TEST_F(GuestMenu, WithLockedFeaturesEveryShowRoutesToTheSignInPage)
{
    controller().showMenuPanel();
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(model.registrationGates, 1);

    model.pickerActive = true;
    controller().showMenuPanel();
    EXPECT_EQ(model.registrationGates, 1) << "the companion picker shows instead";
}

TEST_F(GuestMenu, ThePickerKeepsThePanelOpenThroughOutsideClicks)
{
    model.authenticated = true;
    model.featuresUnlocked = true;
    model.pickerActive = true;
    showSettled();
    pressDesktop({300, 400});
    deactivate();
    finishAnimations();
    EXPECT_TRUE(panel().isVisible());
}

} // namespace
} // namespace plumora::testing
