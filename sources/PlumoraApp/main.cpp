// The process entry: builds the production services and hands them to the application shell.

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/Browser/BrowserWebModule.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/DesignSystem/PlumoraAccessibility.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineSceneGraphBackend.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/AppShell.h"
#include "PlumoraApp/Shell/BackendStartup.h"
#include "PlumoraApp/Shell/DeveloperClockJumps.h"
#include "PlumoraApp/Shell/DiagnosticsStartup.h"
#include "PlumoraApp/Shell/MainLoopStallLog.h"
#include "PlumoraApp/Shell/ProgramSecretStores.h"
#include "PlumoraApp/Shell/QtPlatformChoice.h"
#include "PlumoraApp/Shell/ReportingServices.h"
#include "PlumoraApp/Shell/ScreenRecordingConsentDialog.h"
#include "PlumoraApp/Shell/SingleInstance.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/DesktopPlatformServices.h"
#include "PlumoraPlatformKit/Permissions/ScreenRecordingGrant.h"
#include "PlumoraPlatformKit/Power/SleepMonitor.h"
#include "PlumoraPlatformKit/ProcessExit.h"
#include "PlumoraPlatformKit/ProcessMemory.h"
#include "PlumoraPlatformKit/Screens/DisplaySendBuffer.h"
#include "PlumoraPlatformKit/SecretStore/BoundedSecretStore.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/PlumoraSupabaseSessionStorage.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"
#include "PlumoraServices/Updater/UpdaterStartup.h"

#include <QApplication>
#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QProcessEnvironment>
#include <QScopeGuard>

#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {

// How long the local backend's callers may wait at launch for the companion's first frame; a
// start that draws none serves them after it.
constexpr plumora::Duration localRequestsHeldAtLaunch = std::chrono::seconds(10);

int runFablewisp(int argc, char** argv)
{
    // A later launch hands its link (or a request for the panel) to the running instance and
    // ends, before it opens a display or touches anything the running instance owns.
    QStringList commandLine;
    for (int i = 0; i < argc; ++i)
        commandLine.append(QString::fromLocal8Bit(argv[i]));
    const QString openedLink = plumora::SingleInstance::linkArgument(commandLine);
    const QString instanceSocket = plumora::SingleInstance::defaultSocketPath();
    plumora::SingleInstanceLock instanceLock(instanceSocket);
    const plumora::SingleInstanceLock::Outcome instance = instanceLock.tryLock();
    if (instance == plumora::SingleInstanceLock::Outcome::alreadyRunning) {
        if (plumora::SingleInstance::handOff(instanceSocket, openedLink, std::chrono::seconds(5)))
            return 0;
        std::fputs(qPrintable(plumora::SingleInstance::notAnsweringMessage(instanceLock.holderProcessId())),
                   stderr);
        return 1;
    }

    plumora::NativeSpineSceneGraphBackend::prepareBeforeApplication();
    if (const auto platform = plumora::qtPlatformBeforeApplication(QProcessEnvironment::systemEnvironment()))
        qputenv("QT_QPA_PLATFORM", *platform);
    // The browser workspace's web views share the application's graphics contexts; WebEngine
    // itself loads when the workspace first opens.
    plumora::BrowserWebModule::prepareBeforeApplication();
    QApplication application(argc, argv);
    plumora::AppDelegate::configureApplication();
    // The journeys' log then says when this thread sleeps through its own deadlines.
    const std::unique_ptr<plumora::MainLoopStallLog> mainLoopStalls =
        plumora::MainLoopStallLog::startIfEnabled();
    QApplication::setApplicationVersion(QStringLiteral(PLUMORA_APP_VERSION));
    // Without a GPU the windows use the software scene graph rather than failing to open; its
    // frames then travel to the X server as image data.
    if (plumora::NativeSpineSceneGraphBackend::chooseBeforeFirstWindow()) {
        plumora::widenDisplaySendBuffer();
        // The browser workspace's pages then draw without a GPU too; read at its first page.
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    }

    plumora::RealClock clock;
    // Later launches are answered from here on; what they ask waits until the shell is ready.
    plumora::SingleInstanceServer instanceServer(clock, instanceSocket);
    if (instance == plumora::SingleInstanceLock::Outcome::running)
        instanceServer.listen();
    // Off unless a developer's environment asks to drive the program's time from outside; only
    // the one running instance listens, as its socket is the runtime folder's one.
    const std::unique_ptr<plumora::DeveloperClockJumps> clockJumps =
        instance == plumora::SingleInstanceLock::Outcome::running
            ? plumora::DeveloperClockJumps::startIfEnabled(clock, QProcessEnvironment::systemEnvironment())
            : nullptr;
    plumora::SystemRandomSource random;
    const plumora::AppPaths paths = plumora::AppPaths::fromEnvironment();

    // The configuration is resolved once, before the key move, so this run still has a key the
    // user's file held; the move waits a bounded time for the secret service before start-up goes on.
    const QStringList arguments = QCoreApplication::arguments();
    const plumora::PlumoraApplicationBundle bundle = plumora::PlumoraApplicationBundle::main();
    plumora::PlumoraAppConfiguration configuration = plumora::PlumoraAppConfiguration::load(
        QProcessEnvironment::systemEnvironment(), arguments, paths, bundle);
    plumora::ReportingServices reporting({.configuration = configuration, .clock = clock});

    // The journal's session spans the whole run; every event it records also reaches error
    // reporting, which is destroyed after it.
    const QString crashNotes = paths.applicationSupport() + QStringLiteral("/CrashNotes");
    plumora::PlumoraDiagnosticsStore diagnostics(
        paths, &reporting.errorReporting(),
        {.bundleProvider = &plumora::diagnosticsAppInfo, .crashReportDirectories = {crashNotes}});
    plumora::installFatalSignalNote(crashNotes);
    // The model's start-up starts the updater, once it can tell the updater when the user is busy.
    plumora::UpdaterStartup updates({.clock = clock, .journal = &diagnostics});
    const auto userDefaults = plumora::UserDefaults::openFile(paths.userDefaultsFile(), clock);

    // Every secret store of the program keeps its secrets in one owner-only file when the
    // desktop has no Secret Service to take them.
    plumora::ProgramSecretStores secretStores(paths.applicationSupport(), QDBusConnection::sessionBus(),
                                              clock);
    // X11 asks nobody before a program captures the screen, so the program asks once itself.
    plumora::ScreenRecordingConsentDialog screenRecordingConsent;
    plumora::ScreenRecordingGrant screenRecordingGrant(
        {.defaults = *userDefaults, .consent = screenRecordingConsent});
    plumora::DesktopPlatformOptions platformOptions = secretStores.platformOptions();
    platformOptions.screenRecordingGrant = &screenRecordingGrant;
    plumora::PlatformServices platform = plumora::makeDesktopPlatformServices(platformOptions);
    // Qt's timers stand still while the computer sleeps; the clock's deadlines do not.
    QObject::connect(platform.sleep.get(), &plumora::SleepMonitor::preparingForSleepChanged, &clock,
                     [&clock](bool preparingForSleep) {
                         if (!preparingForSleep)
                             clock.resumeAfterSleep();
                     });

    // Every view follows the desktop's reduce-motion and reduce-transparency settings.
    plumora::PlumoraAccessibility::follow(platform.accessibility.get());

    plumora::recordSecretStoreUnavailability(*platform.secrets, diagnostics, *userDefaults);
    // Start-up's reads wait a bounded time: past it this run keeps secrets in the fallback file.
    const std::unique_ptr<plumora::BoundedSecretStore> startUpSecrets =
        secretStores.boundedPlatformStore(*platform.secrets);
    QCoro::waitFor(plumora::moveLegacySecretsAtStartUp(arguments, paths, bundle, *startUpSecrets));

    // Without a hosted project the local backend runs in this process and the configuration
    // points at it; one that cannot start leaves no backend, and the sign-in page says why.
    QNetworkAccessManager network;
    plumora::InstallKeyLoading installKeys;
    plumora::InstallPortListening installPort;
    plumora::DesktopSpeechRecognitionEngineFactory speechRecognition;
    const std::unique_ptr<plumora::BackendStartup> backend = QCoro::waitFor(plumora::BackendStartup::start(
        configuration.runtimeConfig,
        {.clock = clock,
         .paths = paths,
         .secrets = *startUpSecrets,
         .keys = installKeys,
         .listening = installPort,
         .speechRecognition = speechRecognition,
         .chatModelDiscovery = plumora::LocalChatModelSettings::usualLocalServers(),
         .localRequestsHeldUpTo = localRequestsHeldAtLaunch},
        clock.jumped()));
    configuration.runtimeConfig = backend->runtimeConfig();
    // The local backend's clock, on its thread, follows this one through a developer's jumps and
    // the computer's sleeps. Cleared before the backend goes.
    clock.setFollower([&backend](plumora::Duration by) { backend->programClockMoved(by); });
    const auto stopFollowing = qScopeGuard([&clock] { clock.setFollower({}); });

    // One backend session for every client; without an address or key no client is made and
    // nothing calls the network. The stored session is read before the model's bootstrap shows it.
    plumora::PlumoraSupabaseClientFactory backendClients(
        plumora::BackendConfiguration::from(configuration.runtimeConfig), network, clock);
    if (backendClients.session()) {
        backendClients.useSessionStorage(plumora::PlumoraSupabaseSessionStorage::make(
            plumora::PlumoraSupabaseSessionStorage::resolvedMode(QProcessEnvironment::systemEnvironment()),
            paths.applicationSupport(), secretStores.makeSessionStore(), clock));
        // An unreadable store leaves the user signed out; waitFor never returns from a throw.
        const auto restore = [&backendClients]() -> QCoro::Task<> {
            try {
                co_await backendClients.restoreSession();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "The stored sign-in could not be read: %s\n", error.what());
            }
        };
        QCoro::waitFor(restore());
    }

    const plumora::AppServices services{clock, random, paths, *userDefaults, platform, configuration};
    // The model's parts drive the overlay from their construction on; the shell's window joins.
    plumora::OverlayHostRelay overlay;
    // The one model, made before the shell so the overlay's companion view never outlives it; its
    // bootstrap (diagnostics session, updater, packs, the first companion) runs once the tray
    // icon exists.
    plumora::AppModel model({.clock = clock,
                             .random = random,
                             .paths = paths,
                             .defaults = *userDefaults,
                             .platform = platform,
                             .configuration = configuration,
                             .overlay = overlay,
                             .arguments = arguments,
                             .diagnostics = &diagnostics,
                             .errorReporting = &reporting.errorReporting(),
                             .analytics = &reporting.analytics(),
                             .updater = &updates.updater(),
                             .backendClients = &backendClients,
                             .chatHistorySecrets = &secretStores.chatHistory(),
                             .backend = backend->choice()});
    // The local backend takes its callers in once the companion is first drawn (after that frame
    // has gone out, not inside it): the program's own requests before that frame wait for it, and
    // none of them is answered before it anyway. A start that draws no companion yet (signed out,
    // the features locked) opens the panel for the sign-in instead, and the person's requests
    // there must not wait for the hold's bound.
    plumora::CompanionSceneModel& companionScene = *model.companionParts().companionScene;
    QObject::connect(
        &companionScene, &plumora::CompanionSceneModel::desktopCompanionShown, &companionScene,
        [&backend] { backend->serveLocalRequests(); }, Qt::QueuedConnection);
    plumora::MenuRoutingModel& menuRouting = *model.menuParts().menu;
    QObject::connect(&menuRouting, &plumora::MenuRoutingModel::menuPresentedChanged, &menuRouting,
                     [&backend, &menuRouting] {
                         if (menuRouting.menuPresented())
                             backend->serveLocalRequests();
                     });
    plumora::AppShell shell({.services = services,
                             .model = model,
                             .overlay = overlay,
                             .secretStores = secretStores,
                             .updater = updates.updater(),
                             .instanceServer = instanceServer,
                             .analytics = reporting.analytics(),
                             .diagnostics = diagnostics});
    shell.launch(openedLink);
    const int status = application.exec();
    // Harmless after the shell has finished the session on quitting; covers the loop ending otherwise.
    diagnostics.finishSession(QStringLiteral("applicationWillTerminate"));
    updates.finishAtExit(QCoreApplication::arguments());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    plumora::limitAllocatorArenas();
    plumora::interpretRegularExpressions();
    // Everything the run made is gone when it returns, the single-instance lock included.
    plumora::exitSkippingLibraryTeardown(runFablewisp(argc, argv));
}
