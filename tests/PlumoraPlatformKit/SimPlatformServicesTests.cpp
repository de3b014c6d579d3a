#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"
#include "PlumoraPlatformKit/Input/SimModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Power/SimSleepMonitor.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"

#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace plumora {
namespace {

using testing::VirtualClockTest;

RunningApplication app(QString id, qint64 pid)
{
    return RunningApplication{id, id, id, pid, id + " window"};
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
    EXPECT_EQ(pointer.state().buttons, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(pointer.state().location, QPointF(320.5, -40));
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

class SimPlatformServices : public VirtualClockTest
{
};

TEST_F(SimPlatformServices, ScriptingHandlesDriveTheObjectsTheBundleOwns)
{
    SimPlatform sim;
    PlatformServices services = makeSimPlatformServices(clock, &sim);

    sim.modifierKeys->press(ModifierKey::super);
    sim.accessibility->setReduceMotion(true);
    sim.pointer->moveTo(QPointF(5, 6));
    sim.applications->activate(app("firefox", 1));
    sim.screens->reportNotch(sim.screens->mainScreen()->name, 200, 30);
    sim.sleep->sleep();
    advanceSeconds(12);

    EXPECT_EQ(services.modifierKeys->currentModifiers(), ModifierKeys(ModifierKey::super));
    EXPECT_TRUE(services.accessibility->reduceMotion());
    EXPECT_EQ(services.pointer->location(), QPointF(5, 6));
    EXPECT_EQ(services.applications->frontmostApplication()->desktopFileId, "firefox");
    EXPECT_EQ(services.screens->mainScreen()->safeAreaTopInset, 30);
    EXPECT_DOUBLE_EQ(services.inputIdle->secondsSinceLastInput(), 12);
    EXPECT_TRUE(services.sleep->isPreparingForSleep());
}

} // namespace
} // namespace plumora
