#pragma once

#include "LifecycleFakes.h"
#include "ShellDoubles.h"

#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Menu/MenuPanelAttention.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraPlatformKit/SecretStore/PendingSecretWrites.h"
#include "PlumoraPlatformKit/SimPlatformServices.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TemporaryHome.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace plumora::testing {

// The application shell on test services: virtual time, a seeded random source, a temporary
// home, in-memory user defaults and the Sim platform, over doubles of the model's parts (a
// signed-in user, the companion on the desktop) and real services that reach no network.
class ShellTest : public ::testing::Test
{
protected:
    // Made at the first call, over the parts below as they are then.
    AppDelegate& delegate()
    {
        if (!m_delegate)
            m_delegate = std::make_unique<AppDelegate>(AppDelegate::Parts{
                .services = {clock, random, paths, *userDefaults, platformServices, configuration},
                .model = shellParts()});
        return *m_delegate;
    }

    ShellModelParts shellParts()
    {
        return {.model = modelParts,
                .analytics = analytics,
                .interaction = modelParts,
                .camera = modelParts,
                .screensaverRest = modelParts,
                .chat = modelParts,
                .secretWrites = secretWrites,
                .links = modelParts,
                .diagnostics = diagnostics,
                .overlay = overlayModel,
                .menu = menuModel,
                .menuView = {},
                .status = status,
                .placement = placementToggle,
                .companions = companionSwitcher,
                .browserWorkspace = browserWorkspaceEntry,
                .chatNook = chatNook,
                .overlayRoot = overlayRoot,
                .panelAttention = panelAttention};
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

    // The model's lifecycle, the desktop interaction, the camera, the screensaver rest, the
    // chat's pending writes and the links' consumer, journalling each call.
    RecordingModelParts modelParts;
    FakeMenuPanelModel menuModel;
    WholeScreenOverlayModel overlayModel;
    PlacementToggleDouble placementToggle;
    CompanionSwitcherDouble companionSwitcher;
    BrowserWorkspaceDouble browserWorkspaceEntry;
    ChatNookControlsDouble chatNook;
    OverlayRootState overlayRoot;
    MenuPanelAttention panelAttention{clock};
    AppStatusModel status{nullptr};
    PendingSecretWrites secretWrites;
    QNetworkAccessManager network;
    // Without a project token it sends nothing.
    PostHogAnalyticsService analytics{AnalyticsSettings{}, network, clock};
    PlumoraDiagnosticsStore diagnostics{paths, nullptr};

private:
    std::unique_ptr<AppDelegate> m_delegate;
};

} // namespace plumora::testing
