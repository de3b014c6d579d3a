#pragma once

#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"
#include "PlumoraPlatformKit/Applications/ApplicationLauncher.h"
#include "PlumoraPlatformKit/Applications/ApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/ProcessTerminationWatcher.h"
#include "PlumoraPlatformKit/AtSpi/AccessibilityTree.h"
#include "PlumoraPlatformKit/Audio/AudioCapture.h"
#include "PlumoraPlatformKit/Audio/AudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/AudioOutput.h"
#include "PlumoraPlatformKit/Audio/AudioProcessActivitySource.h"
#include "PlumoraPlatformKit/Browser/BrowserAwarenessObserver.h"
#include "PlumoraPlatformKit/Calendar/CalendarStore.h"
#include "PlumoraPlatformKit/Calendar/TaskStore.h"
#include "PlumoraPlatformKit/Capture/ScreenCaptureSource.h"
#include "PlumoraPlatformKit/Capture/WindowSnapshotter.h"
#include "PlumoraPlatformKit/FileManager/FileManagerReveal.h"
#include "PlumoraPlatformKit/Input/InputIdleSource.h"
#include "PlumoraPlatformKit/Input/ModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Input/SyntheticKeys.h"
#include "PlumoraPlatformKit/Music/MediaPlayers.h"
#include "PlumoraPlatformKit/Notifications/UserNotifications.h"
#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"
#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"
#include "PlumoraPlatformKit/Pointer/PointerSource.h"
#include "PlumoraPlatformKit/Power/ScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/SleepMonitor.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"
#include "PlumoraPlatformKit/SecretStore/PlumoraSecretStore.h"
#include "PlumoraPlatformKit/Share/ShareServices.h"
#include "PlumoraPlatformKit/Speech/SpeechAudioPlayer.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionEngine.h"
#include "PlumoraPlatformKit/Tray/TrayHost.h"
#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"
#include "PlumoraPlatformKit/WindowManager/WindowManagerHints.h"

#include "PlumoraPlatformKit/WebAuth/WebAuthSession.h"

#include <memory>

namespace plumora {

// Everything the program asks of the desktop, one object per capability. Start-up builds one
// bundle (makeSimPlatformServices or makeDesktopPlatformServices) and hands it to whoever needs
// it; nothing looks the platform up globally. Main thread only.
struct PlatformServices
{
    std::unique_ptr<ScreenProvider> screens;
    std::unique_ptr<ApplicationMonitor> applications;
    std::unique_ptr<InputIdleSource> inputIdle;
    std::unique_ptr<ModifierKeyMonitor> modifierKeys;
    std::unique_ptr<PointerSource> pointer;
    std::unique_ptr<AccessibilitySettings> accessibility;
    std::unique_ptr<WindowManagerHints> windowManager;
    std::unique_ptr<SleepMonitor> sleep;
    std::unique_ptr<PlumoraSecretStore> secrets;
    std::unique_ptr<AudioOutput> audio;
    // Other programs' windows, front to back.
    std::unique_ptr<WindowListSource> windowList;
    // The one way to other programs' accessibility trees.
    std::unique_ptr<AccessibilityAccess> accessibilityTree;
    std::unique_ptr<BrowserAwarenessObserver> browserObserver;
    std::unique_ptr<PrivacyPermissions> permissions;
    // Screen pixels for photos and the chat's screen picture.
    std::unique_ptr<ScreenCaptureSource> screenCapture;
    // The screensaver and the lock screen, as one state.
    std::unique_ptr<ScreenInactivityMonitor> screenInactivity;
    // Web sign-in pages: the sign-in sheet where the desktop has one, and the default browser.
    std::unique_ptr<WebAuthSession> webAuth;
    // Synthesized speech, one clip at a time.
    std::unique_ptr<SpeechAudioPlayer> speechPlayer;
    // The input devices' facts, the microphone (which asks them for the default) and speech to
    // text.
    std::unique_ptr<AudioDeviceInfo> audioDevices;
    std::unique_ptr<AudioCapture> audioCapture;
    std::unique_ptr<SpeechRecognitionEngine> speechRecognition;
    // Shows files in the user's file manager.
    std::unique_ptr<FileManagerReveal> fileManager;
    // Notifications the desktop shows outside the program's windows.
    std::unique_ptr<UserNotifications> notifications;
    // Whether the desktop shows the tray icon at all.
    std::unique_ptr<TrayHost> trayHost;
    // Starts installed applications and hands them addresses.
    std::unique_ptr<ApplicationLauncher> applicationLauncher;
    // Which programs play or record sound, and when they end.
    std::unique_ptr<AudioProcessActivitySource> audioProcesses;
    std::unique_ptr<ProcessTerminationWatcher> processTermination;
    // The events of the user's calendars.
    std::unique_ptr<CalendarStore> calendar;
    // The user's task list, for the reminders the companion adds.
    std::unique_ptr<TaskStore> tasks;
    // The clipboard, for text the program puts there.
    std::unique_ptr<Pasteboard> pasteboard;
    // Hands captured files to the desktop's mail program or its choice of programs.
    std::unique_ptr<ShareServices> shareServices;
    // The music players that take remote control.
    std::unique_ptr<MediaPlayers> mediaPlayers;
    // Key presses made as if typed.
    std::unique_ptr<SyntheticKeys> syntheticKeys;
    // Another program's window as a picture, and minimising it (the window vacuum).
    std::unique_ptr<WindowSnapshotter> windowSnapshots;
};

} // namespace plumora
