#pragma once

#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TemporaryHome.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {

// The application shell on test services: virtual time, a seeded random source, a temporary
// home, in-memory user defaults and the Sim platform.
class ShellTest : public ::testing::Test
{
protected:
    // Made at the first call, with the model's parts in `shellParts` (none by default).
    AppDelegate& delegate()
    {
        if (!m_delegate)
            m_delegate = std::make_unique<AppDelegate>(AppDelegate::Parts{
                .services = {clock, random, paths, *userDefaults, platformServices, configuration},
                .model = shellParts});
        return *m_delegate;
    }

    // Null until the first rebuild that finds a screen.
    DesktopOverlayWindow* overlayWindow()
    {
        OverlayWindowController* overlay = delegate().desktopOverlay().overlayController();
        return overlay ? &overlay->window() : nullptr;
    }

    // Runs the application's event loop until something ends it, or gives up after `limitMs`
    // and answers -1.
    static int runEventLoop(int limitMs = 5000)
    {
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
        safetyNet.start(limitMs);
        return QCoreApplication::exec();
    }

    static bool waitForExposed(QWindow& window)
    {
        return waitUntil([&] { return window.isExposed(); });
    }

    TemporaryHome home;
    VirtualClock clock;
    SeededRandomSource random{7};
    AppPaths paths = home.paths();
    std::unique_ptr<UserDefaults> userDefaults = UserDefaults::inMemory();
    SimPlatform sim;
    PlatformServices platformServices = makeSimPlatformServices(clock, &sim);
    SimWindowManagerHints& platform = *sim.windowManager;
    PlumoraAppConfiguration configuration;
    ShellModelParts shellParts;

private:
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace plumora::testing
