#pragma once

#include "PlumoraApp/Shell/MenuPanelParts.h"

namespace plumora {

class ApplicationModelLifecycle;
class CompanionInspector;
class CompanionInspectorModel;
class CompanionPlacementToggle;
class CompanionSwitcherMenu;
class BrowserWorkspaceEntry;
class DesktopCameraController;
class DesktopCameraRecording;
class DesktopInteractionLifecycle;
class DesktopOverlayModel;
class IncomingLinkConsumer;
class MenuPanelModel;
class PendingChatAppends;
class PendingSecretWrites;
class PlumoraDiagnosticsStore;
class PostHogAnalyticsService;
class RealtimeVoiceController;
class VoiceChordToggle;
class ScreensaverRestHandler;

// The parts of the model the shell tells about launch, activation, inactivity, sleep, opened
// links and quitting. Each may be absent (null) while the part is not built: its steps are then
// skipped. The objects outlive the shell.
struct ShellModelParts
{
    ApplicationModelLifecycle* model = nullptr;
    PostHogAnalyticsService* analytics = nullptr;
    DesktopInteractionLifecycle* interaction = nullptr;
    // The desktop camera, which leaving the program, the screensaver and sleep interrupt.
    DesktopCameraController* camera = nullptr;
    // The camera's recording, which leaving the program stops.
    DesktopCameraRecording* cameraRecording = nullptr;
    // The companion's screensaver rest and its wake.
    ScreensaverRestHandler* screensaverRest = nullptr;
    PendingChatAppends* chat = nullptr;
    // Secret-store writes still on their way (the session, the chat history's key).
    PendingSecretWrites* secretWrites = nullptr;
    IncomingLinkConsumer* links = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    // Where the overlay lies and whether it shows.
    DesktopOverlayModel* overlay = nullptr;
    // The panel's tabs and its open and close bookkeeping.
    MenuPanelModel* menu = nullptr;
    // What the panel's views bind to.
    MenuPanelParts menuView;
    // The tray menu's move between the desktop and the top panel.
    CompanionPlacementToggle* placement = nullptr;
    // The tray menu's choice of companion.
    CompanionSwitcherMenu* companions = nullptr;
    // The floating companion inspector: what it shows and the operations it calls.
    CompanionInspectorModel* inspectorModel = nullptr;
    CompanionInspector* inspector = nullptr;
    // The realtime voice conversation the voice chord starts and ends.
    RealtimeVoiceController* voice = nullptr;
    // What the voice chord does: the conversation, or listening for a companion without a voice.
    VoiceChordToggle* voiceChord = nullptr;
    // The tray's developer entry to the browser workspace window.
    BrowserWorkspaceEntry* browserWorkspace = nullptr;
};

} // namespace plumora
