#include "PlumoraPlatformKit/DesktopPlatformServices.h"

#include "PlumoraPlatformKit/Accessibility/DesktopAccessibilitySettings.h"
#include "PlumoraPlatformKit/Applications/AccessibleActiveFrameReader.h"
#include "PlumoraPlatformKit/Applications/DesktopApplicationLauncher.h"
#include "PlumoraPlatformKit/Applications/DesktopApplicationMonitor.h"
#include "PlumoraPlatformKit/Applications/DesktopFileIndex.h"
#include "PlumoraPlatformKit/Applications/DesktopProcessTerminationWatcher.h"
#include "PlumoraPlatformKit/AtSpi/AtSpiAccessibilityTree.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioProcessActivitySource.h"
#include "PlumoraPlatformKit/Browser/DesktopBrowserAwarenessObserver.h"
#include "PlumoraPlatformKit/Calendar/CalendarServiceModule.h"
#include "PlumoraPlatformKit/Calendar/DesktopCalendarStore.h"
#include "PlumoraPlatformKit/Calendar/DesktopTaskStore.h"
#include "PlumoraPlatformKit/Capture/DesktopScreenCaptureSource.h"
#include "PlumoraPlatformKit/Capture/DesktopWindowSnapshotter.h"
#include "PlumoraPlatformKit/FileManager/DesktopFileManagerReveal.h"
#include "PlumoraPlatformKit/Input/DesktopInputIdleSource.h"
#include "PlumoraPlatformKit/Input/DesktopModifierKeyMonitor.h"
#include "PlumoraPlatformKit/Input/DesktopSyntheticKeys.h"
#include "PlumoraPlatformKit/Music/DesktopMediaPlayers.h"
#include "PlumoraPlatformKit/Notifications/DesktopUserNotifications.h"
#include "PlumoraPlatformKit/Pasteboard/DesktopPasteboard.h"
#include "PlumoraPlatformKit/Permissions/DesktopPrivacyPermissionBackend.h"
#include "PlumoraPlatformKit/Permissions/ScreenRecordingGrant.h"
#include "PlumoraPlatformKit/Pointer/DesktopPointerSource.h"
#include "PlumoraPlatformKit/Power/DesktopScreenInactivityMonitor.h"
#include "PlumoraPlatformKit/Power/DesktopSleepMonitor.h"
#include "PlumoraPlatformKit/Screens/DesktopScreenProvider.h"
#include "PlumoraPlatformKit/SecretStore/DesktopSecretStore.h"
#include "PlumoraPlatformKit/Share/DesktopShareServices.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechAudioPlayer.h"
#include "PlumoraPlatformKit/Speech/DesktopSpeechRecognitionEngine.h"
#include "PlumoraPlatformKit/Tray/DesktopTrayHost.h"
#include "PlumoraPlatformKit/WindowCatalog/DesktopWindowListSource.h"
#include "PlumoraPlatformKit/WindowManager/DesktopWindowManagerHints.h"
#include "PlumoraPlatformKit/X11/X11Connection.h"

#include "PlumoraPlatformKit/WebAuth/DesktopWebAuthSession.h"

#include <QGuiApplication>
#include <QScreen>

namespace plumora {

namespace {

// Windows, accessibility trees, browser observation and permissions.
void addDesktopSpatialServices(PlatformServices& services, const DesktopPlatformOptions& options,
                               std::shared_ptr<DesktopFileIndex> index)
{
    // The window list selects events on other programs' windows: a connection of its own keeps
    // those selections apart from the application monitor's.
    const auto windowConnection = X11Connection::open(options.displayName);
    services.windowList = std::make_unique<DesktopWindowListSource>(windowConnection, std::move(index));
    services.browserObserver = std::make_unique<DesktopBrowserAwarenessObserver>(windowConnection);
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    services.accessibilityTree = std::make_unique<DesktopAccessibilityAccess>(
        QDBusConnection::sessionBus(), screen ? screen->devicePixelRatio() : 1.0);
    DesktopPrivacyPermissionBackend::Options permissionOptions;
    permissionOptions.soundServerSockets = DesktopPrivacyPermissionBackend::standardSoundServerSockets();
    if (ScreenRecordingGrant* grant = options.screenRecordingGrant) {
        permissionOptions.screenRecordingGranted = [grant] { return grant->granted(); };
        permissionOptions.askScreenRecordingConsent = [grant] { return grant->requestConsent(); };
    }
    services.permissions =
        std::make_unique<PrivacyPermissions>(std::make_unique<DesktopPrivacyPermissionBackend>(
            QDBusConnection::sessionBus(), std::move(permissionOptions)));
    // Its own connection: the window redirection it sets up ends with it.
    services.screenCapture =
        std::make_unique<DesktopScreenCaptureSource>(X11Connection::open(options.displayName));
    // Its own connection too: it selects events on the window it minimises.
    const bool waylandSession = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                                qgetenv("XDG_SESSION_TYPE").compare("wayland", Qt::CaseInsensitive) == 0;
    services.windowSnapshots = std::make_unique<DesktopWindowSnapshotter>(
        X11Connection::open(options.displayName), options.displayName, waylandSession);
}

} // namespace

PlatformServices makeDesktopPlatformServices(const DesktopPlatformOptions& options)
{
    const auto x11 = X11Connection::open(options.displayName);
    auto index = std::make_shared<DesktopFileIndex>(options.applicationFolders.isEmpty()
                                                        ? DesktopFileIndex::standardApplicationFolders()
                                                        : options.applicationFolders);
    PlatformServices services{
        std::make_unique<DesktopScreenProvider>(x11),
        std::make_unique<DesktopApplicationMonitor>(
            x11, index,
            std::make_unique<AccessibleActiveFrameReader>(QDBusConnection::sessionBus(), options.clock)),
        std::make_unique<DesktopInputIdleSource>(x11),
        std::make_unique<DesktopModifierKeyMonitor>(x11),
        std::make_unique<DesktopPointerSource>(x11),
        std::make_unique<DesktopAccessibilitySettings>(QDBusConnection::sessionBus()),
        std::make_unique<DesktopWindowManagerHints>(options.clock),
        std::make_unique<DesktopSleepMonitor>(QDBusConnection::systemBus()),
        std::make_unique<DesktopSecretStore>(QString::fromLatin1(DesktopSecretStore::defaultServiceName),
                                             options.secretProfile, options.secretFallback),
        std::make_unique<DesktopAudioOutput>(options.clock),
    };
    services.audioProcesses = std::make_unique<DesktopAudioProcessActivitySource>(index);
    services.processTermination = std::make_unique<DesktopProcessTerminationWatcher>();
    addDesktopSpatialServices(services, options, std::move(index));
    services.screenInactivity = std::make_unique<DesktopScreenInactivityMonitor>(
        QDBusConnection::sessionBus(), QDBusConnection::systemBus());
    services.webAuth = std::make_unique<DesktopWebAuthSession>();
    services.speechPlayer = std::make_unique<DesktopSpeechAudioPlayer>();
    auto audioDevices = std::make_unique<DesktopAudioDeviceInfo>();
    services.audioCapture = std::make_unique<DesktopAudioCapture>(*audioDevices);
    services.audioDevices = std::move(audioDevices);
    services.speechRecognition = makeDesktopSpeechRecognitionEngine();
    services.fileManager = std::make_unique<DesktopFileManagerReveal>(QDBusConnection::sessionBus());
    services.notifications = std::make_unique<DesktopUserNotifications>(QDBusConnection::sessionBus());
    // The calendar and the task list share the calendar service's module, loaded at first use.
    auto calendarModule = std::make_shared<CalendarServiceModule>(CalendarServiceModule::defaultPath());
    services.calendar = std::make_unique<DesktopCalendarStore>(calendarModule);
    services.tasks = std::make_unique<DesktopTaskStore>(std::move(calendarModule));
    services.trayHost = std::make_unique<DesktopTrayHost>(QDBusConnection::sessionBus(), x11);
    services.applicationLauncher = std::make_unique<DesktopApplicationLauncher>();
    services.pasteboard = std::make_unique<DesktopPasteboard>();
    services.shareServices = std::make_unique<DesktopShareServices>(DesktopShareServices::Options{});
    services.mediaPlayers = std::make_unique<DesktopMediaPlayers>(QDBusConnection::sessionBus());
    services.syntheticKeys = std::make_unique<DesktopSyntheticKeys>(x11);
    return services;
}

} // namespace plumora
