#pragma once

#include "PlumoraApp/Shell/MenuPanelParts.h"

namespace plumora {

class AppStatusModel;
class ApplicationModelLifecycle;
class CompanionPlacementToggle;
class CompanionSwitcherMenu;
class DesktopChatNookControls;
class BrowserWorkspaceEntry;
class DesktopCameraLifecycle;
class DesktopInteractionLifecycle;
class DesktopOverlayModel;
class IncomingLinkConsumer;
class MenuPanelAttention;
class MenuPanelModel;
class OverlayRootState;
class PendingChatAppends;
class PendingSecretWrites;
class PlumoraDiagnosticsStore;
class PostHogAnalyticsService;
class ScreensaverRestHandler;

// The parts of the model the shell tells about launch, activation, inactivity, sleep, opened
// links and quitting. The objects outlive the shell.
struct ShellModelParts
{
    ApplicationModelLifecycle& model;
    PostHogAnalyticsService& analytics;
    DesktopInteractionLifecycle& interaction;
    // The desktop camera, which leaving the program, the screensaver and sleep interrupt.
    DesktopCameraLifecycle& camera;
    // The companion's screensaver rest and its wake.
    ScreensaverRestHandler& screensaverRest;
    PendingChatAppends& chat;
    // Secret-store writes still on their way (the session, the chat history's key).
    PendingSecretWrites& secretWrites;
    IncomingLinkConsumer& links;
    PlumoraDiagnosticsStore& diagnostics;
    // Where the overlay lies and whether it shows.
    DesktopOverlayModel& overlay;
    // The panel's tabs and its open and close bookkeeping.
    MenuPanelModel& menu;
    // What the panel's views bind to.
    MenuPanelParts menuView;
    // The status line, where the shell says what this desktop lacks.
    AppStatusModel& status;
    // The tray menu's move between the desktop and the top panel.
    CompanionPlacementToggle& placement;
    // The tray menu's choice of companion.
    CompanionSwitcherMenu& companions;
    // The tray's developer entry to the browser workspace window.
    BrowserWorkspaceEntry& browserWorkspace;
    // The desktop chat the Alt double tap opens and closes.
    DesktopChatNookControls& chatNook;
    // The overlay's rows: whether a friend's gift delivery is presented on it.
    const OverlayRootState& overlayRoot;
    // Whether anyone looks at the panel, as its window sees it.
    MenuPanelAttention& panelAttention;
};

} // namespace plumora
