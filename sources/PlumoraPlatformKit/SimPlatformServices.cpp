#include "PlumoraPlatformKit/SimPlatformServices.h"

#include "PlumoraPlatformKit/Accessibility/SimAccessibilitySettings.h"
#include "PlumoraPlatformKit/Applications/SimApplicationLauncher.h"
#include "PlumoraPlatformKit/Applications/SimApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/SimProcessTerminationWatcher.h"
#include "PlumoraPlatformKit/AtSpi/SimAccessibilityTree.h"
#include "PlumoraPlatformKit/Audio/SimAudioCapture.h"
#include "PlumoraPlatformKit/Audio/SimAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/SimAudioOutput.h"
#include "PlumoraPlatformKit/Audio/SimAudioProcessActivitySource.h"
#include "PlumoraPlatformKit/Browser/SimBrowserAwarenessObserver.h"
#include "PlumoraPlatformKit/Calendar/SimCalendarStore.h"
#include "PlumoraPlatformKit/Calendar/SimTaskStore.h"
#include "PlumoraPlatformKit/Capture/SimScreenCaptureSource.h"
#include "PlumoraPlatformKit/FileManager/SimFileManagerReveal.h"
#include "PlumoraPlatformKit/Input/SimInputIdleSource.h"
#include "PlumoraPlatformKit/Input/SimModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Notifications/SimUserNotifications.h"
#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Pointer/SimPointerSource.h"
#include "PlumoraPlatformKit/Power/SimScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/SimSleepMonitor.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"
#include "PlumoraPlatformKit/SecretStore/SimSecretStore.h"
#include "PlumoraPlatformKit/Speech/SimSpeechAudioPlayer.h"
#include "PlumoraPlatformKit/Speech/SimSpeechRecognitionEngine.h"
#include "PlumoraPlatformKit/Tray/SimTrayHost.h"
#include "PlumoraPlatformKit/WindowCatalog/SimWindowListSource.h"
#include "PlumoraPlatformKit/WindowManager/SimWindowManagerHints.h"

#include "PlumoraPlatformKit/Capture/SimWindowSnapshotter.h"
#include "PlumoraPlatformKit/Input/SimSyntheticKeys.h"
#include "PlumoraPlatformKit/Music/SimMediaPlayers.h"
#include "PlumoraPlatformKit/Pasteboard/SimPasteboard.h"
#include "PlumoraPlatformKit/Share/SimShareServices.h"
#include "PlumoraPlatformKit/WebAuth/SimWebAuthSession.h"

namespace plumora {

namespace {

// Windows, accessibility trees, browser observation and permissions.
void addSimSpatialServices(PlatformServices& services, SimPlatform* scripting)
{
    auto windowList = std::make_unique<SimWindowListSource>();
    auto accessibilityTree = std::make_unique<SimAccessibilityAccess>();
    auto browserObserver = std::make_unique<SimBrowserAwarenessObserver>();
    auto backend = std::make_unique<SimPrivacyPermissionBackend>();
    auto screenCapture = std::make_unique<SimScreenCaptureSource>();
    auto windowSnapshots = std::make_unique<SimWindowSnapshotter>();
    if (scripting) {
        scripting->windowSnapshots = windowSnapshots.get();
        scripting->screenCapture = screenCapture.get();
        scripting->windowList = windowList.get();
        scripting->accessibilityTree = &accessibilityTree->tree();
        scripting->browserObserver = browserObserver.get();
        scripting->permissions = backend.get();
    }
    services.windowList = std::move(windowList);
    services.accessibilityTree = std::move(accessibilityTree);
    services.browserObserver = std::move(browserObserver);
    services.permissions = std::make_unique<PrivacyPermissions>(std::move(backend));
    services.screenCapture = std::move(screenCapture);
    services.windowSnapshots = std::move(windowSnapshots);
}

// Speech playback, the microphone and speech recognition.
void addSimSpeechServices(PlatformServices& services, Clock& clock, SimPlatform* scripting)
{
    auto speechPlayer = std::make_unique<SimSpeechAudioPlayer>(clock);
    auto audioCapture = std::make_unique<SimAudioCapture>();
    auto audioDevices = std::make_unique<SimAudioDeviceInfo>();
    auto speechRecognition = std::make_unique<SimSpeechRecognitionEngine>();
    if (scripting) {
        scripting->speechPlayer = speechPlayer.get();
        scripting->audioCapture = audioCapture.get();
        scripting->audioDevices = audioDevices.get();
        scripting->speechRecognition = speechRecognition.get();
    }
    services.speechPlayer = std::move(speechPlayer);
    services.audioCapture = std::move(audioCapture);
    services.audioDevices = std::move(audioDevices);
    services.speechRecognition = std::move(speechRecognition);
}

} // namespace

PlatformServices makeSimPlatformServices(Clock& clock, SimPlatform* scripting)
{
    auto screens = std::make_unique<SimScreenProvider>();
    auto applications = std::make_unique<SimApplicationMonitor>();
    auto inputIdle = std::make_unique<SimInputIdleSource>(clock);
    auto modifierKeys = std::make_unique<SimModifierKeyMonitor>();
    auto pointer = std::make_unique<SimPointerSource>();
    auto accessibility = std::make_unique<SimAccessibilitySettings>();
    auto windowManager = std::make_unique<SimWindowManagerHints>();
    auto sleep = std::make_unique<SimSleepMonitor>();
    auto secrets = std::make_unique<SimSecretStore>();
    auto audio = std::make_unique<SimAudioOutput>(clock);
    if (scripting) {
        *scripting = SimPlatform{screens.get(), applications.get(),  inputIdle.get(),     modifierKeys.get(),
                                 pointer.get(), accessibility.get(), windowManager.get(), sleep.get(),
                                 secrets.get(), audio.get()};
    }
    PlatformServices services{std::move(screens),       std::move(applications), std::move(inputIdle),
                              std::move(modifierKeys),  std::move(pointer),      std::move(accessibility),
                              std::move(windowManager), std::move(sleep),        std::move(secrets),
                              std::move(audio)};
    addSimSpatialServices(services, scripting);
    auto screenInactivity = std::make_unique<SimScreenInactivityMonitor>();
    if (scripting)
        scripting->screenInactivity = screenInactivity.get();
    services.screenInactivity = std::move(screenInactivity);
    auto webAuth = std::make_unique<SimWebAuthSession>();
    if (scripting)
        scripting->webAuth = webAuth.get();
    services.webAuth = std::move(webAuth);
    addSimSpeechServices(services, clock, scripting);
    auto fileManager = std::make_unique<SimFileManagerReveal>();
    if (scripting)
        scripting->fileManager = fileManager.get();
    services.fileManager = std::move(fileManager);
    auto notifications = std::make_unique<SimUserNotifications>();
    if (scripting)
        scripting->notifications = notifications.get();
    services.notifications = std::move(notifications);
    auto calendar = std::make_unique<SimCalendarStore>();
    if (scripting)
        scripting->calendar = calendar.get();
    services.calendar = std::move(calendar);
    auto tasks = std::make_unique<SimTaskStore>();
    if (scripting)
        scripting->tasks = tasks.get();
    services.tasks = std::move(tasks);
    auto trayHost = std::make_unique<SimTrayHost>();
    if (scripting)
        scripting->trayHost = trayHost.get();
    services.trayHost = std::move(trayHost);
    auto launcher = std::make_unique<SimApplicationLauncher>();
    if (scripting)
        scripting->applicationLauncher = launcher.get();
    services.applicationLauncher = std::move(launcher);
    auto audioProcesses = std::make_unique<SimAudioProcessActivitySource>();
    auto processTermination = std::make_unique<SimProcessTerminationWatcher>();
    if (scripting) {
        scripting->audioProcesses = audioProcesses.get();
        scripting->processTermination = processTermination.get();
    }
    services.audioProcesses = std::move(audioProcesses);
    services.processTermination = std::move(processTermination);
    auto pasteboard = std::make_unique<SimPasteboard>();
    auto shareServices = std::make_unique<SimShareServices>();
    if (scripting) {
        scripting->pasteboard = pasteboard.get();
        scripting->shareServices = shareServices.get();
    }
    services.pasteboard = std::move(pasteboard);
    services.shareServices = std::move(shareServices);
    auto mediaPlayers = std::make_unique<SimMediaPlayers>();
    auto syntheticKeys = std::make_unique<SimSyntheticKeys>();
    if (scripting) {
        scripting->mediaPlayers = mediaPlayers.get();
        scripting->syntheticKeys = syntheticKeys.get();
    }
    services.mediaPlayers = std::move(mediaPlayers);
    services.syntheticKeys = std::move(syntheticKeys);
    return services;
}

} // namespace plumora
