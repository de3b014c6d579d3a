#include "PlumoraPlatformKit/Accessibility/DesktopAccessibilitySettings.h"
#include "PlumoraPlatformKit/DesktopPlatformServices.h"
#include "PlumoraPlatformKit/Power/DesktopScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/DesktopSleepMonitor.h"

#include <QDBusConnection>

#include <gmock/gmock.h>

namespace plumora {
namespace {

// A display nobody serves: every X-backed answer is empty, and nothing crashes.
TEST(DesktopWithoutDisplay, AnswersEmptyWithoutAnXServer)
{
    DesktopPlatformOptions options;
    options.displayName = QStringLiteral(":65123");
    options.applicationFolders = {QStringLiteral("/nonexistent")};
    const PlatformServices services = makeDesktopPlatformServices(options);

    EXPECT_FALSE(services.applications->frontmostApplication());
    EXPECT_TRUE(services.applications->runningApplications().isEmpty());
    EXPECT_EQ(services.inputIdle->secondsSinceLastInput(), 0);
    EXPECT_EQ(services.modifierKeys->currentModifiers(), ModifierKeys());
    EXPECT_EQ(services.pointer->location(), QPointF());
    EXPECT_EQ(services.pointer->state().buttons, Qt::NoButton);
    EXPECT_EQ(services.pointer->state().location, QPointF());
    EXPECT_TRUE(services.accessibility); // from the session bus, if any: not the point here

    // Screens still come from Qt (the offscreen platform here), with Qt's available geometry.
    const auto main = services.screens->mainScreen();
    ASSERT_TRUE(main);
    EXPECT_FALSE(main->frame.isEmpty());
    EXPECT_TRUE(main->frame.contains(main->visibleFrame));
    EXPECT_EQ(main->safeAreaTopInset, 0);
    EXPECT_FALSE(main->auxiliaryTopLeftArea);
    EXPECT_FALSE(main->auxiliaryTopRightArea);
}

TEST(DesktopWithoutDisplay, PreferencesStayOffAndTheComputerNeverSleepsWithoutABus)
{
    const QDBusConnection bus =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    DesktopAccessibilitySettings settings(bus);
    EXPECT_FALSE(settings.reduceMotion());
    EXPECT_FALSE(settings.reduceTransparency());
    const DesktopSleepMonitor sleep(bus);
    EXPECT_FALSE(sleep.isPreparingForSleep());
    EXPECT_FALSE(sleep.holdsSleepDelay());
    const DesktopScreenInactivityMonitor inactivity(bus, bus);
    EXPECT_FALSE(inactivity.isInactive());
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
}

} // namespace
} // namespace plumora
