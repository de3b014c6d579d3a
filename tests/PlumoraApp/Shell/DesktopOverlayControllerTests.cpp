#include "ShellDoubles.h"

#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/ShellHosts/DesktopOverlayModel.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace plumora::testing {
namespace {

// The model's side, set up directly by each test.
class FakeOverlayModel final : public DesktopOverlayModel
{
public:
    bool overlayShouldBeVisible() const override { return shouldBeVisible; }
    bool browserAwarenessSuppressionIndicatorVisible() const override { return suppressionIndicatorVisible; }
    bool companionPlacedInNotch() const override { return inNotch; }
    std::optional<QString> desktopCurrentDisplay() const override { return currentDisplay; }
    void setDesktopCurrentDisplay(const std::optional<QString>& screenName) override
    {
        currentDisplay = screenName;
    }
    void clearDesktopCrossDisplayTransit() override { crossDisplayTransit = false; }
    QRectF overlayFrame(const ScreenInfo& screen) const override
    {
        return frameFor ? frameFor(screen) : screen.visibleFrame;
    }
    void tearDownNookHover() override { ++nookHoverTearDowns; }
    void refreshWalkablePlatforms() override { ++dockRefreshes; }
    DesktopOverlayInteractionState overlayInteractionState() const override { return interaction; }
    RenderClock* dragRenderClock() const override { return nullptr; }

    bool shouldBeVisible = true;
    bool suppressionIndicatorVisible = false;
    bool inNotch = false;
    std::optional<QString> currentDisplay;
    bool crossDisplayTransit = false;
    std::function<QRectF(const ScreenInfo&)> frameFor;
    int nookHoverTearDowns = 0;
    int dockRefreshes = 0;
    DesktopOverlayInteractionState interaction;
};

ScreenInfo overlayTestScreen(const char* name, QRectF frame, bool isMain, bool isBuiltIn)
{
    ScreenInfo info = SimScreenProvider::makeScreen(QString::fromLatin1(name), frame, EdgeInsets{.top = 24});
    info.isMain = isMain;
    info.isBuiltIn = isBuiltIn;
    return info;
}

// A laptop (built in, left) beside a larger monitor that is the primary screen.
const ScreenInfo kLaptop = overlayTestScreen("eDP-1", QRectF(-1440, 0, 1440, 900), false, true);
const ScreenInfo kMonitor = overlayTestScreen("DP-1", QRectF(0, 0, 2560, 1440), true, false);
const ScreenInfo kSideMonitor = overlayTestScreen("HDMI-1", QRectF(2560, 0, 1920, 1080), false, false);

class DesktopOverlayControllerTest : public ::testing::Test
{
protected:
    DesktopOverlayControllerTest()
    {
        screens.setScreens({kLaptop, kMonitor, kSideMonitor});
        // The app's engine finds the feature modules' views there (the overlay root imports the
        // stage's).
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    DesktopOverlayController& controller()
    {
        if (!m_controller) {
            m_controller = std::make_unique<DesktopOverlayController>(
                DesktopOverlayController::Parts{.clock = clock,
                                                .engine = engine,
                                                .screens = screens,
                                                .windowManager = windowManager,
                                                .menuPanel = menuPanel,
                                                .overlay = overlayParts,
                                                .model = model,
                                                .status = status,
                                                .pointer = pointer,
                                                .windows = windows,
                                                .chatNook = chatNook,
                                                .rootState = rootState});
        }
        return *m_controller;
    }
    // Null until the first rebuild that finds a screen.
    DesktopOverlayWindow* overlayWindow()
    {
        OverlayWindowController* made = controller().overlayController();
        return made ? &made->window() : nullptr;
    }
    DesktopOverlayWindow& overlay() { return *overlayWindow(); }
    bool overlayShown() { return overlayWindow() && overlayWindow()->isVisible(); }
    // Whether a click on an empty part of the overlay reaches the windows below.
    bool emptyPartsLetClicksThrough() { return !windowManager.takesClickAt(overlay(), QPoint(5, 5)); }

    VirtualClock clock;
    QQmlEngine engine;
    SimScreenProvider screens;
    SimWindowManagerHints windowManager;
    SimWindowListSource windows;
    SimPointerSource pointer;
    FakeOverlayModel model;
    AppStatusModel status{nullptr};
    // A part the overlay draws; like the model's parts, it outlives the overlay.
    OverlayRootState rootState;
    ChatNookControlsDouble chatNook;
    // The parts the controller is made with (on the first `controller()`).
    DesktopOverlayParts overlayParts;
    // The tray's panel; hidden, it leaves the overlay's level alone.
    QWindow menuPanel;

private:
    std::unique_ptr<DesktopOverlayController> m_controller;
};

// Which screen, and with which frame.

struct ScreenChoice
{
    const char* name;
    std::optional<QString> currentDisplay;
    QList<ScreenInfo> connected;
    QString expectedScreen;
};

class OverlayScreenChoice : public DesktopOverlayControllerTest,
                            public ::testing::WithParamInterface<ScreenChoice>
{
};

TEST_P(OverlayScreenChoice, CoversThePreferredScreen)
{
    screens.setScreens(GetParam().connected);
    model.currentDisplay = GetParam().currentDisplay;
    controller().rebuildOverlay();
    ASSERT_NE(overlayWindow(), nullptr);
    const ScreenInfo expected = *screens.screenNamed(GetParam().expectedScreen);
    EXPECT_EQ(overlay().geometry(), expected.visibleFrame.toAlignedRect());
    EXPECT_TRUE(overlayShown());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, OverlayScreenChoice,
    ::testing::Values(ScreenChoice{"builtInFirst", std::nullopt, {kLaptop, kMonitor}, "eDP-1"},
                      ScreenChoice{"mainWithoutBuiltIn", std::nullopt, {kSideMonitor, kMonitor}, "DP-1"},
                      ScreenChoice{"firstWithoutMainOrBuiltIn", std::nullopt, {kSideMonitor}, "HDMI-1"},
                      ScreenChoice{"theStagesScreen",
                                   QStringLiteral("HDMI-1"),
                                   {kLaptop, kMonitor, kSideMonitor},
                                   "HDMI-1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Parts handed in before the overlay exists reach the root it makes, which draws from them.
TEST_F(DesktopOverlayControllerTest, ThePartsReachTheRootOfAnOverlayMadeLater)
{
    // A hidden overlay mounts nothing, where a root without the state would show its stage.
    rootState.setFacts(OverlayLayerSlots::RootFacts{});
    ASSERT_TRUE(rootState.mountedSlots().isEmpty());
    overlayParts.rootState = &rootState;
    controller().rebuildOverlay();
    QQuickItem* root = overlay().rootObject();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("parts").value<DesktopOverlayParts>().rootState, &rootState);
    EXPECT_EQ(root->property("mountedSlots").toStringList(), rootState.mountedSlots());
}

// A gift's card and box can be clicked only on an overlay that shows with the delivery presented.
TEST_F(DesktopOverlayControllerTest, AGiftIsReadyForItsClicksOnlyOnAShownOverlayThatPresentsIt)
{
    OverlayLayerSlots::RootFacts facts;
    facts.giftDeliveryPresented = true;
    rootState.setFacts(facts);
    overlayParts.rootState = &rootState;
    EXPECT_FALSE(controller().overlayGiftInteractionReady()) << "no overlay yet";

    controller().rebuildOverlay();
    ASSERT_TRUE(overlayShown());
    EXPECT_TRUE(controller().overlayGiftInteractionReady());

    model.shouldBeVisible = false;
    controller().syncOverlayVisibility();
    ASSERT_FALSE(overlayShown());
    EXPECT_FALSE(controller().overlayGiftInteractionReady()) << "a hidden overlay";

    model.shouldBeVisible = true;
    controller().syncOverlayVisibility();
    facts.giftDeliveryPresented = false;
    rootState.setFacts(facts);
    EXPECT_FALSE(controller().overlayGiftInteractionReady()) << "nothing presented";
}

TEST_F(DesktopOverlayControllerTest, NoScreenNoOverlay)
{
    screens.setScreens({});
    controller().rebuildOverlay();
    EXPECT_EQ(overlayWindow(), nullptr);
    EXPECT_EQ(model.dockRefreshes, 0);
    EXPECT_EQ(controller().overlayController(), nullptr);
    EXPECT_EQ(controller().desktopCameraExcludedWindowIDs(), QList<quint32>());
}

TEST_F(DesktopOverlayControllerTest, ADisconnectedStageScreenIsForgottenAndTheOverlayMovesOn)
{
    model.currentDisplay = QStringLiteral("HDMI-1");
    model.crossDisplayTransit = true;
    controller().rebuildOverlay();
    DesktopOverlayWindow* window = overlayWindow();
    ASSERT_EQ(window->geometry(), kSideMonitor.visibleFrame.toAlignedRect());

    screens.removeScreen(QStringLiteral("HDMI-1"));
    controller().rebuildOverlay();
    EXPECT_EQ(model.currentDisplay, std::nullopt);
    EXPECT_FALSE(model.crossDisplayTransit);
    EXPECT_EQ(overlayWindow(), window) << "moved, never made anew";
    EXPECT_EQ(window->geometry(), kLaptop.visibleFrame.toAlignedRect());
}

TEST_F(DesktopOverlayControllerTest, MigrationMovesTheOverlayAndRemembersTheScreen)
{
    controller().rebuildOverlay();
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(model.currentDisplay, QStringLiteral("DP-1"));
    EXPECT_EQ(overlay().geometry(), kMonitor.visibleFrame.toAlignedRect());
    // Later syncs keep it there.
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(overlay().geometry(), kMonitor.visibleFrame.toAlignedRect());

    controller().migrateOverlay(QStringLiteral("VGA-9"));
    EXPECT_EQ(model.currentDisplay, QStringLiteral("DP-1")) << "no such screen: nothing changes";
    EXPECT_EQ(overlay().geometry(), kMonitor.visibleFrame.toAlignedRect());
}

TEST_F(DesktopOverlayControllerTest, AFrameReachingIntoTheTopPanelsStripLiesOverThePanels)
{
    // The laptop's top panel reserves 24 points: the band hangs over it, the desktop stays below.
    const QRectF band(-1200, 0, 960, 148);
    model.frameFor = [&](const ScreenInfo& screen) { return model.inNotch ? band : screen.visibleFrame; };
    controller().rebuildOverlay();
    EXPECT_FALSE(windowManager.overPanels[&overlay()]);

    model.inNotch = true;
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(overlay().geometry(), band.toAlignedRect());
    EXPECT_TRUE(windowManager.overPanels[&overlay()]);

    model.inNotch = false;
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(overlay().geometry(), kLaptop.visibleFrame.toAlignedRect());
    EXPECT_FALSE(windowManager.overPanels[&overlay()]);
}

TEST_F(DesktopOverlayControllerTest, MigrationBeforeTheOverlayExistsStillUpdatesTheModel)
{
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(model.currentDisplay, QStringLiteral("DP-1"));
    EXPECT_EQ(model.dockRefreshes, 1);
    EXPECT_EQ(overlayWindow(), nullptr);
}

TEST_F(DesktopOverlayControllerTest, MovingTearsDownTheNookHoverUnlessTheCompanionIsInTheNotch)
{
    model.inNotch = true;
    controller().rebuildOverlay();
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(model.nookHoverTearDowns, 0);
    model.inNotch = false;
    controller().rebuildOverlay();
    controller().migrateOverlay(QStringLiteral("eDP-1"));
    EXPECT_EQ(model.nookHoverTearDowns, 2);
}

// When it shows.

struct VisibilityCase
{
    const char* name;
    bool shouldBeVisible;
    bool suppressionIndicatorVisible;
    bool shown;
};

class OverlayVisibility : public DesktopOverlayControllerTest,
                          public ::testing::WithParamInterface<VisibilityCase>
{
};

TEST_P(OverlayVisibility, FollowsTheModelsVisibleCondition)
{
    controller().rebuildOverlay();
    model.shouldBeVisible = GetParam().shouldBeVisible;
    model.suppressionIndicatorVisible = GetParam().suppressionIndicatorVisible;
    controller().syncOverlayVisibility();
    EXPECT_EQ(overlayShown(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Visibility, OverlayVisibility,
                         ::testing::Values(VisibilityCase{"visible", true, false, true},
                                           VisibilityCase{"suppressionIndicator", false, true, true},
                                           VisibilityCase{"neither", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A video or a game shown full screen: the companion is not drawn over it, whatever layer the
// window manager gives each, and comes back when the window leaves full screen.
TEST_F(DesktopOverlayControllerTest, StepsAsideWhileAFullScreenWindowIsInFrontOnItsScreen)
{
    controller().rebuildOverlay();
    ASSERT_TRUE(overlayShown());
    const auto showWindow = [&](QRectF frame, bool fullscreen) {
        WindowListEntry entry;
        entry.frame = frame;
        entry.isFullscreen = fullscreen;
        windows.setWindows({entry});
    };
    showWindow(kMonitor.frame, true);
    EXPECT_TRUE(overlayShown()) << "a full-screen window on another screen";
    showWindow(kLaptop.frame, true);
    EXPECT_FALSE(overlayShown());
    controller().syncOverlayVisibility();
    EXPECT_FALSE(overlayShown()) << "the model's wish to show it waits for the window";
    showWindow(kLaptop.frame, false);
    EXPECT_TRUE(overlayShown());
}

TEST_F(DesktopOverlayControllerTest, StaysHiddenWithoutCompositingUntilACompositorStarts)
{
    windowManager.compositing = false;
    controller().rebuildOverlay();
    EXPECT_FALSE(overlayShown());
    clock.advance(seconds(30));
    EXPECT_FALSE(overlayShown()) << "an opaque black overlay would hide the desktop";
    controller().focusOverlayForDesktopInteraction();
    EXPECT_FALSE(overlayShown()) << "not even to take the focus";

    windowManager.compositing = true;
    clock.advance(seconds(5));
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(clock.pendingTimerCount(), 0) << "the check stops once the overlay shows";
}

// When its empty parts let clicks through.

struct InteractionCase
{
    const char* name;
    DesktopOverlayInteractionState state;
    bool shouldBeVisible;
    bool clickThrough;
};

class OverlayInteractionMode : public DesktopOverlayControllerTest,
                               public ::testing::WithParamInterface<InteractionCase>
{
};

TEST_P(OverlayInteractionMode, DecidesWhetherEmptyPartsLetClicksThrough)
{
    controller().rebuildOverlay();
    model.interaction = GetParam().state;
    model.shouldBeVisible = GetParam().shouldBeVisible;
    model.suppressionIndicatorVisible = true; // keeps the overlay shown in every case
    controller().syncOverlayInteractionMode();
    EXPECT_EQ(controller().overlayController()->isHitPassthroughEnabled(), GetParam().clickThrough);
    EXPECT_EQ(emptyPartsLetClicksThrough(), GetParam().clickThrough);
}

INSTANTIATE_TEST_SUITE_P(
    InteractionMode, OverlayInteractionMode,
    ::testing::Values(
        InteractionCase{"nothingGoingOn", {}, true, true},
        InteractionCase{"nookHalfOpen", {.nookExpansionProgress = 0.48}, true, true},
        InteractionCase{"nookJustPastHalf", {.nookExpansionProgress = 0.49}, true, false},
        InteractionCase{"nookEditing", {.nookEditingEnabled = true}, true, false},
        InteractionCase{"rewardReveal", {.rewardRevealActive = true}, true, false},
        InteractionCase{"rewardRevealWhileOverlayNotWanted", {.rewardRevealActive = true}, false, true},
        InteractionCase{"captureFrameOpen", {.cameraCapturePresented = true}, true, false},
        InteractionCase{
            "captureFrameRecording", {.cameraCapturePresented = true, .cameraRecording = true}, true, true},
        InteractionCase{"reviewOpen", {.cameraReviewOpen = true}, true, false},
        InteractionCase{
            "reviewOpenWhileRecording", {.cameraReviewOpen = true, .cameraRecording = true}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopOverlayControllerTest, InteractionModeFollowsChangesBothWays)
{
    controller().rebuildOverlay();
    ASSERT_TRUE(emptyPartsLetClicksThrough());
    model.interaction.nookEditingEnabled = true;
    controller().syncOverlayInteractionMode();
    EXPECT_FALSE(emptyPartsLetClicksThrough());
    model.interaction.nookEditingEnabled = false;
    controller().syncOverlayInteractionMode();
    EXPECT_TRUE(emptyPartsLetClicksThrough());
}

// Its order against the menu panel.

class OverlayLevel : public DesktopOverlayControllerTest
{
protected:
    OverlayLevel()
    {
        menuPanel.setTitle(QStringLiteral("Menu Panel"));
        menuPanel.resize(300, 400);
        menuPanel.show();
    }
    std::optional<WindowStackOrder> lastOrderAgainstMenu() const
    {
        if (windowManager.restacks.empty())
            return std::nullopt;
        const auto& last = windowManager.restacks.back();
        EXPECT_EQ(last.sibling, menuPanel.title());
        return last.order;
    }
};

TEST_F(OverlayLevel, StaysBelowTheMenuPanelUnlessRaisedAboveIt)
{
    controller().rebuildOverlay();
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::below);

    controller().setDesktopOverlayElevatedAboveSharedMenu(true);
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above);
    controller().rebuildOverlay();
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above) << "a rebuild keeps the raised level";
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above) << "so does a migration";

    controller().setDesktopOverlayElevatedAboveSharedMenu(false);
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::below);
}

TEST_F(OverlayLevel, TheFlagIsKeptBeforeTheOverlayExists)
{
    controller().setDesktopOverlayElevatedAboveSharedMenu(true);
    EXPECT_TRUE(windowManager.restacks.empty());
    controller().rebuildOverlay();
    EXPECT_EQ(lastOrderAgainstMenu(), WindowStackOrder::above);
}

TEST_F(OverlayLevel, NothingToOrderAgainstWhileTheMenuPanelIsHidden)
{
    menuPanel.hide();
    controller().rebuildOverlay();
    controller().setDesktopOverlayElevatedAboveSharedMenu(true);
    EXPECT_TRUE(windowManager.restacks.empty());
}

// Keyboard focus.

TEST_F(DesktopOverlayControllerTest, TakesTheFocusOnlyWhenAskedAndVisible)
{
    controller().rebuildOverlay();
    EXPECT_TRUE(overlay().flags().testFlag(Qt::WindowDoesNotAcceptFocus));

    model.shouldBeVisible = false;
    controller().focusOverlayForDesktopInteraction();
    EXPECT_TRUE(overlay().flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        << "not while the overlay is unwanted";

    model.shouldBeVisible = true;
    model.interaction.nookEditingEnabled = true;
    controller().focusOverlayForDesktopInteraction();
    EXPECT_FALSE(overlay().flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(overlayShown());
    EXPECT_FALSE(emptyPartsLetClicksThrough()) << "the interaction mode is synced first";
}

// What it tells the model's parts.

// The stage hears of each screen the overlay is placed on, with that screen's frames; the
// recording strip's placing tells it nothing.
TEST_F(DesktopOverlayControllerTest, TellsTheStageEachScreenTheOverlayIsPlacedOn)
{
    QList<ScreenInfo> placed;
    QObject::connect(&controller(), &DesktopOverlayController::overlayScreenPlaced,
                     [&placed](const ScreenInfo& screen) { placed.append(screen); });
    controller().rebuildOverlay();
    ASSERT_FALSE(placed.isEmpty());
    EXPECT_EQ(placed.last().name, kLaptop.name);
    EXPECT_EQ(placed.last().visibleFrame, kLaptop.visibleFrame);

    controller().migrateOverlay(QStringLiteral("HDMI-1"));
    EXPECT_EQ(placed.last().name, kSideMonitor.name);
    EXPECT_EQ(placed.last().frame, kSideMonitor.frame);

    placed.clear();
    controller().desktopCameraExcludedWindowIDs(); // makes the strip
    controller().desktopCameraExcludedWindowIDs(); // and places it again
    ASSERT_NE(controller().desktopCameraRecordingHUDController(), nullptr);
    EXPECT_TRUE(placed.isEmpty()) << "the recording strip's placing";
}

// The window manager's focused window before the overlay took the keyboard: another program's.
constexpr std::uint32_t kTypingWindow = 0x2a00007;

// The chat composer closed: the keyboard goes back to the other program's window the overlay took
// it from.
TEST_F(DesktopOverlayControllerTest, GivesTheKeyboardBackToTheWindowItTookItFrom)
{
    controller().giveKeyboardFocusBack();
    EXPECT_TRUE(windowManager.activations.empty()) << "no overlay yet";

    controller().rebuildOverlay();
    windowManager.active = kTypingWindow;
    controller().focusOverlayForDesktopInteraction();
    ASSERT_TRUE(waitUntil([&] { return overlay().isActive(); }));
    controller().giveKeyboardFocusBack();
    ASSERT_EQ(windowManager.activations.size(), 1u);
    EXPECT_EQ(windowManager.activations.front().window, kTypingWindow);
}

// The Alt double tap and the home card's chat button reach the model's desktop chat.
TEST_F(DesktopOverlayControllerTest, TogglingTheChatOpensTheModelsDesktopChat)
{
    controller().rebuildOverlay();
    controller().toggleDesktopChatNook();
    EXPECT_EQ(chatNook.openings, 1);
    EXPECT_TRUE(chatNook.expanded);
    controller().toggleDesktopChatNook();
    EXPECT_FALSE(chatNook.expanded) << "a second toggle closes it";
}

// The camera's recording strip.

struct HudStripCase
{
    const char* name;
    QRectF overlayFrame;
    QRectF strip;
};

class RecordingHudStrip : public ::testing::TestWithParam<HudStripCase>
{
};

TEST_P(RecordingHudStrip, RunsAlongTheTopOfTheOverlay)
{
    EXPECT_EQ(DesktopOverlayController::desktopCameraRecordingHUDStrip(GetParam().overlayFrame),
              GetParam().strip);
}

INSTANTIATE_TEST_SUITE_P(
    Hud, RecordingHudStrip,
    ::testing::Values(HudStripCase{"tallFrame", QRectF(100, 24, 1440, 876), QRectF(100, 24, 1440, 132)},
                      HudStripCase{"exactly132", QRectF(0, 0, 800, 132), QRectF(0, 0, 800, 132)},
                      HudStripCase{"shortFrame", QRectF(-50, 700, 336, 100), QRectF(-50, 700, 336, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopOverlayControllerTest, TheRecordingStripShowsOnlyWhileRecordingAndTakesItsClicks)
{
    controller().rebuildOverlay();
    EXPECT_EQ(controller().desktopCameraRecordingHUDController(), nullptr) << "made before the camera opened";

    // Opening the camera makes it, hidden until a recording starts.
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    OverlayWindowController* hud = controller().desktopCameraRecordingHUDController();
    ASSERT_NE(hud, nullptr) << "not made when the camera opened";
    EXPECT_FALSE(hud->window().isVisible());
    EXPECT_EQ(hud->window().geometry(),
              DesktopOverlayController::desktopCameraRecordingHUDStrip(kLaptop.visibleFrame).toAlignedRect());

    model.interaction = {.cameraCapturePresented = true, .cameraRecording = true};
    controller().syncOverlayInteractionMode();
    EXPECT_TRUE(hud->window().isVisible());
    EXPECT_TRUE(emptyPartsLetClicksThrough()) << "the overlay lets clicks through while recording";
    EXPECT_TRUE(windowManager.takesClickAt(hud->window(), QPoint(5, 5))) << "the strip never does";

    model.interaction = {};
    controller().syncOverlayVisibility();
    EXPECT_FALSE(hud->window().isVisible());
}

TEST_F(DesktopOverlayControllerTest, TheRecordingStripIsLeftOutOfARecordingWhileStillOnScreen)
{
    controller().rebuildOverlay();
    const QList<quint32> excluded = controller().desktopCameraExcludedWindowIDs();
    OverlayWindowController* hud = controller().desktopCameraRecordingHUDController();
    ASSERT_EQ(excluded.size(), 1);
    EXPECT_EQ(excluded.first(), quint32(hud->window().winId()));
    EXPECT_TRUE(hud->window().isVisible());
    EXPECT_LT(hud->window().opacity(), 0.01);

    model.interaction.cameraRecording = true;
    controller().syncOverlayVisibility();
    EXPECT_EQ(hud->window().opacity(), 1.0) << "the next sync shows it at full strength";
}

TEST_F(DesktopOverlayControllerTest, TheRecordingStripFollowsTheStagesScreen)
{
    controller().rebuildOverlay();
    model.interaction = {.cameraCapturePresented = true};
    controller().syncOverlayInteractionMode();
    controller().migrateOverlay(QStringLiteral("DP-1"));
    EXPECT_EQ(
        controller().desktopCameraRecordingHUDController()->window().geometry(),
        DesktopOverlayController::desktopCameraRecordingHUDStrip(kMonitor.visibleFrame).toAlignedRect());
}

} // namespace
} // namespace plumora::testing
