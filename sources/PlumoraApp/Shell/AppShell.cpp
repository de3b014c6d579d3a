#include "PlumoraApp/Shell/AppShell.h"

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Settings/SecretStoreFallbackNotice.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/DiagnosticsStartup.h"
#include "PlumoraApp/Shell/ProgramSecretStores.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationScheduler.h"
#include "PlumoraApp/Shell/SingleInstance.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraPlatformKit/SecretStore/SecretStoreFallback.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include <QProcessEnvironment>

namespace plumora {

AppShell::AppShell(Needs needs)
    : m_needs(needs),
      m_automation({.clock = needs.services.clock, .environment = QProcessEnvironment::systemEnvironment()}),
      m_delegate({.services = needs.services,
                  .model = appModelShellParts(needs.model, needs.analytics, needs.diagnostics,
                                              needs.secretStores.pendingWrites()),
                  .overlay = appModelOverlayParts(needs.model)}),
      m_overlayJoined(needs.overlay, m_delegate.desktopOverlay()),
      m_inspector({.engine = m_delegate.qmlEngine(),
                   .clock = needs.services.clock,
                   .screens = *needs.services.platform.screens,
                   .windowManager = *needs.services.platform.windowManager,
                   .menu = *needs.model.menuParts().menu,
                   .model = *needs.model.menuPagesSubsystemParts().developer->inspector,
                   .inspector = *needs.model.companionLifecycleParts().companionInspector}),
      m_sharedMenuAutomation(
          std::make_unique<SharedMenuAutomationScheduler>(appModelSharedMenuAutomationParts(
              needs.model, m_delegate, QProcessEnvironment::systemEnvironment())))
{
    connectOverlayToModel(m_delegate.desktopOverlay(), needs.model);
    // The scenarios an outside runner asks for, once the tray and the overlay are up.
    QObject::connect(&m_delegate, &AppDelegate::launched, &m_delegate, [this] {
        m_automation.scheduleDesktopCameraAutomationIfNeeded();
        m_sharedMenuAutomation->scheduleSharedMenuAutomationIfNeeded();
        m_automation.scheduleDesktopOverlayAutomationIfNeeded();
    });
    QObject::connect(&m_needs.instanceServer, &SingleInstanceServer::linkReceived, &m_delegate,
                     [this](const QString& link) { m_delegate.openIncomingLinks({link}); });
    QObject::connect(&m_needs.instanceServer, &SingleInstanceServer::showMenuPanelRequested, &m_delegate,
                     &AppDelegate::showMenuPanelForSecondLaunch);
}

AppShell::~AppShell() = default;

void AppShell::launch(const QString& openedLink)
{
    m_delegate.applicationDidFinishLaunching();
    connectShellToModel(m_delegate, m_needs.model);
    StatusBarController& statusBar = *m_delegate.statusBarController();
    PlumoraUpdater& updater = m_needs.updater;
    statusBar.setCheckForUpdatesEnabled(updater.canCheckForUpdates());
    QObject::connect(&updater, &PlumoraUpdater::canCheckForUpdatesChanged, &statusBar,
                     &StatusBarController::setCheckForUpdatesEnabled);
    QObject::connect(&statusBar, &StatusBarController::checkForUpdatesRequested, &updater,
                     &PlumoraUpdater::checkForUpdates);
    // The journal's session is open now; what the secret store did before it is told too.
    SecretStoreFallback& secretFallback = *m_needs.secretStores.fallback();
    recordSecretStoreFallback(secretFallback, m_needs.diagnostics, m_needs.services.userDefaults);
    showSecretStoreFallbackNotice(secretFallback, *m_needs.model.settingsParts().status);
    if (!openedLink.isEmpty())
        m_delegate.openIncomingLinks({openedLink});
    m_needs.instanceServer.shellIsReady();
}

} // namespace plumora
