#include "PlumoraPlatformKit/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/SimInputIdleSource.h"
#include "PlumoraPlatformKit/SimModifierKeyMonitor.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraPlatformKit/SimPointerSource.h"
#include "PlumoraPlatformKit/SimScreenProvider.h"

#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::VirtualClockTest;

ScreenInfo screen(QString name, QRectF frame, bool isMain = false)
{
    auto info = SimScreenProvider::makeScreen(std::move(name), frame);
    info.isMain = isMain;
    return info;
}

// Screens

TEST(SimScreenProvider, StartsWithOneMainBuiltInScreenUnderATopPanel)
{
    SimScreenProvider provider;
    const auto main = provider.mainScreen();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isBuiltIn);
    EXPECT_EQ(main->frame, QRectF(0, 0, 1440, 900));
    EXPECT_EQ(main->visibleFrame, QRectF(0, 24, 1440, 876));
    EXPECT_EQ(main->reservedEdges, (EdgeInsets{.top = 24}));
    EXPECT_EQ(main->safeAreaTopInset, 0);
    EXPECT_FALSE(main->auxiliaryTopLeftArea);
}

TEST(SimScreenProvider, MakeScreenInsetsTheVisibleFrameByTheReservedEdges)
{
    const auto info = SimScreenProvider::makeScreen(
        "A", QRectF(100, 50, 1000, 800), EdgeInsets{.left = 10, .right = 20, .top = 30, .bottom = 40});
    EXPECT_EQ(info.visibleFrame, QRectF(110, 80, 970, 730));
}

TEST(SimScreenProvider, ListsTheMainScreenFirstAndSignalsOnlyRealChanges)
{
    SimScreenProvider provider;
    QSignalSpy changed(&provider, &ScreenProvider::screensChanged);
    const QList<ScreenInfo> screens = {screen("Left", QRectF(-1920, 0, 1920, 1080)),
                                       screen("Main", QRectF(0, 0, 1440, 900), true)};
    provider.setScreens(screens);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(provider.screens().size(), 2);
    EXPECT_EQ(provider.screens().front().name, "Main");

    provider.setScreens(screens);
    EXPECT_EQ(changed.count(), 1) << "the same screens again are no change";
}

TEST(SimScreenProvider, UpsertReplacesByNameAndRemoveDrops)
{
    SimScreenProvider provider;
    provider.setScreens({screen("Main", QRectF(0, 0, 1440, 900), true)});
    provider.upsertScreen(screen("External", QRectF(1440, 0, 2560, 1440)));
    provider.upsertScreen(screen("External", QRectF(1440, 0, 1920, 1080)));
    ASSERT_EQ(provider.screens().size(), 2);
    EXPECT_EQ(provider.screenNamed("External")->frame, QRectF(1440, 0, 1920, 1080));

    provider.removeScreen("External");
    EXPECT_FALSE(provider.screenNamed("External"));
    EXPECT_FALSE(provider.builtInScreen());
}

TEST(SimScreenProvider, ReportsAPhysicalNotchAsSafeAreaAndTheAreasBesideIt)
{
    SimScreenProvider provider;
    provider.setScreens({screen("Main", QRectF(0, 0, 1512, 982), true)});
    QSignalSpy changed(&provider, &ScreenProvider::screensChanged);

    provider.reportNotch("Main", 192, 32);
    auto main = *provider.mainScreen();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(main.safeAreaTopInset, 32);
    EXPECT_EQ(main.auxiliaryTopLeftArea, QRectF(0, 0, 660, 32));
    EXPECT_EQ(main.auxiliaryTopRightArea, QRectF(852, 0, 660, 32));

    provider.reportNotch("Main", 0, 0);
    main = *provider.mainScreen();
    EXPECT_EQ(main.safeAreaTopInset, 0);
    EXPECT_FALSE(main.auxiliaryTopLeftArea);
    EXPECT_FALSE(main.auxiliaryTopRightArea);
}

// Applications

RunningApplication app(QString id, qint64 pid)
{
    return RunningApplication{id, id, id, pid, id + " window"};
}

TEST(SimApplicationMonitor, ActivatingLaunchesAndBringsToFront)
{
    SimApplicationMonitor monitor;
    QSignalSpy frontmost(&monitor, &ApplicationMonitor::frontmostApplicationChanged);
    QSignalSpy running(&monitor, &ApplicationMonitor::runningApplicationsChanged);

    monitor.activate(app("firefox", 10));
    monitor.activate(app("code", 20));
    monitor.activate(app("firefox", 10));

    EXPECT_EQ(frontmost.count(), 3);
    EXPECT_EQ(running.count(), 2) << "activating a running application does not launch it again";
    EXPECT_EQ(monitor.frontmostApplication()->desktopFileId, "firefox");
    EXPECT_EQ(monitor.runningApplications().size(), 2);
}

TEST(SimApplicationMonitor, QuittingTheFrontmostLeavesNoneInFront)
{
    SimApplicationMonitor monitor;
    monitor.launch(app("code", 20));
    monitor.activate(app("firefox", 10));
    QSignalSpy frontmost(&monitor, &ApplicationMonitor::frontmostApplicationChanged);

    monitor.quit(20);
    EXPECT_EQ(frontmost.count(), 0);
    monitor.quit(10);
    EXPECT_EQ(frontmost.count(), 1);
    EXPECT_FALSE(monitor.frontmostApplication());
    EXPECT_TRUE(monitor.runningApplications().isEmpty());
}

// Idle time

class SimInputIdleSourceTest : public VirtualClockTest
{
};

TEST_F(SimInputIdleSourceTest, GrowsWithTheClockAndRestartsOnInput)
{
    SimInputIdleSource idle(clock);
    EXPECT_EQ(idle.secondsSinceLastInput(), 0);
    advanceSeconds(90);
    EXPECT_DOUBLE_EQ(idle.secondsSinceLastInput(), 90);
    idle.simulateInput();
    advanceSeconds(2.5);
    EXPECT_DOUBLE_EQ(idle.secondsSinceLastInput(), 2.5);
    idle.setSecondsSinceLastInput(300);
    advanceSeconds(1);
    EXPECT_DOUBLE_EQ(idle.secondsSinceLastInput(), 301);
}

// Modifier keys

TEST(SimModifierKeyMonitor, SignalsEachChangeWithTheFullSet)
{
    SimModifierKeyMonitor monitor;
    QSignalSpy changed(&monitor, &ModifierKeyMonitor::modifiersChanged);

    monitor.press(ModifierKey::alt);
    monitor.press(ModifierKey::control);
    monitor.press(ModifierKey::control);
    monitor.release(ModifierKey::alt);

    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(1).at(0).value<ModifierKeys>(), ModifierKey::alt | ModifierKey::control);
    EXPECT_EQ(monitor.currentModifiers(), ModifierKeys(ModifierKey::control));
}

// Pointer

TEST(SimPointerSource, ReportsWhereItWasPut)
{
    SimPointerSource pointer;
    pointer.moveTo(QPointF(320.5, -40));
    pointer.setPressedButtons(Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(pointer.location(), QPointF(320.5, -40));
    EXPECT_EQ(pointer.pressedButtons(), Qt::LeftButton | Qt::RightButton);
}

// Accessibility

TEST(SimAccessibilitySettings, StartsOffAndSignalsChanges)
{
    SimAccessibilitySettings settings;
    QSignalSpy motion(&settings, &AccessibilitySettings::reduceMotionChanged);
    QSignalSpy transparency(&settings, &AccessibilitySettings::reduceTransparencyChanged);
    EXPECT_FALSE(settings.reduceMotion());
    EXPECT_FALSE(settings.reduceTransparency());

    settings.setReduceMotion(true);
    settings.setReduceMotion(true);
    settings.setReduceTransparency(true);

    EXPECT_EQ(motion.count(), 1);
    EXPECT_EQ(transparency.count(), 1);
    EXPECT_TRUE(settings.reduceMotion());
    EXPECT_TRUE(transparency.at(0).at(0).toBool());
}

// The bundle

class SimPlatformServicesTest : public VirtualClockTest
{
};

TEST_F(SimPlatformServicesTest, ScriptingHandlesDriveTheObjectsTheBundleOwns)
{
    SimPlatform sim;
    PlatformServices services = makeSimPlatformServices(clock, &sim);

    sim.modifierKeys->press(ModifierKey::super);
    sim.accessibility->setReduceMotion(true);
    sim.pointer->moveTo(QPointF(5, 6));
    sim.applications->activate(app("firefox", 1));
    sim.screens->reportNotch(sim.screens->mainScreen()->name, 200, 30);
    advanceSeconds(12);

    EXPECT_EQ(services.modifierKeys->currentModifiers(), ModifierKeys(ModifierKey::super));
    EXPECT_TRUE(services.accessibility->reduceMotion());
    EXPECT_EQ(services.pointer->location(), QPointF(5, 6));
    EXPECT_EQ(services.applications->frontmostApplication()->desktopFileId, "firefox");
    EXPECT_EQ(services.screens->mainScreen()->safeAreaTopInset, 30);
    EXPECT_DOUBLE_EQ(services.inputIdle->secondsSinceLastInput(), 12);
}

} // namespace
} // namespace plumora
