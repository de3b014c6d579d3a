#include "PlumoraApp/Settings/AppSettingsController.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/Worker.h"
#include "PlumoraPlatformKit/FileManager/FileManagerReveal.h"
#include "PlumoraServices/Updater/PlumoraUpdater.h"

#include <QDir>

namespace plumora {

namespace {

struct PermissionFixLines
{
    const char* ready;
    const char* unfinished;
};

PermissionFixLines permissionFixLines(PlumoraPrivacyPermission permission)
{
    switch (permission) {
    case PlumoraPrivacyPermission::accessibility:
        return {"Accessibility ready", "Finish Accessibility in Settings"};
    case PlumoraPrivacyPermission::microphone:
        return {"Microphone ready", "Finish Microphone in Settings"};
    case PlumoraPrivacyPermission::speechRecognition:
        return {"Speech ready", "Finish Speech in Settings"};
    case PlumoraPrivacyPermission::screenRecording:
        return {"Screen capture ready", "Finish Screen Recording in Settings"};
    }
    return {"", ""};
}

} // namespace

SettingsAccessGate::~SettingsAccessGate() = default;
SettingsMenu::~SettingsMenu() = default;

AppSettingsController::AppSettingsController(AppSettingsParts parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_launchAtLoginRefresh(parts.clock, this, QStringLiteral("launchAtLoginRefresh")),
      m_permissionFix(parts.clock, this, QStringLiteral("permissionFix")),
      m_permissionSpotlightReset(parts.clock, this, QStringLiteral("permissionSpotlightReset"))
{
}

AppSettingsController::~AppSettingsController() = default;

bool AppSettingsController::gateAllows(const QString& message)
{
    if (m_parts.gate.companionFeaturesUnlocked())
        return true;
    m_parts.gate.presentRegistrationSheet(message);
    return false;
}

void AppSettingsController::recordDiagnostics(PlumoraDiagnosticsLogLevel level, const QString& message,
                                              const std::optional<DiagnosticsMetadata>& metadata)
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, QStringLiteral("diagnostics"), message, metadata);
}

void AppSettingsController::setCloudContextSharing(bool enabled)
{
    if (!gateAllows(QStringLiteral("Create an account to change context-aware replies.")))
        return;
    m_parts.settings.setCloudContextSharingEnabled(enabled);
    m_parts.defaults.setBoolean(QString::fromUtf8(AppSettingsKeys::cloudContextSharingEnabled), enabled);
    m_parts.status.setStatusMessage(
        enabled ? QStringLiteral("Fablewisp can use your visible context in cloud replies")
                : QStringLiteral("Fablewisp will keep cloud replies context-blind"));
}

// --- Launch at login

void AppSettingsController::applyLaunchAtLoginStatus(LaunchAtLoginStatus status)
{
    m_parts.settings.setLaunchAtLoginEnabled(status == LaunchAtLoginStatus::enabled ||
                                             status == LaunchAtLoginStatus::requiresApproval);
    m_parts.settings.setLaunchAtLoginNeedsApproval(status == LaunchAtLoginStatus::requiresApproval);
}

void AppSettingsController::refreshLaunchAtLoginState()
{
    std::shared_ptr<LaunchAtLoginRegistry> registry = m_parts.launchAtLogin;
    if (!registry)
        return;
    // The worker keeps its own reference: it may still be reading when the part goes, and the
    // task, which ends with the part, then applies nothing.
    m_launchAtLoginRefresh.start([this, registry](TaskContext context) -> QCoro::Task<> {
        auto read = [registry] { return registry->status(); };
        const LaunchAtLoginStatus status = co_await runOnWorker(std::move(read));
        context.checkCancellation();
        applyLaunchAtLoginStatus(status);
        Q_EMIT launchAtLoginStateRefreshed();
    });
}

void AppSettingsController::registerLaunchAtLoginIfFirstRun()
{
    const QString key = QString::fromUtf8(launchAtLoginConfiguredKey);
    // Any stored value marks the first run as done: a false or a foreign value must not
    // register the login item again at every start, after the person turned it off.
    if (!m_parts.launchAtLogin || m_parts.defaults.contains(key))
        return;
    const LaunchAtLoginStatus status = m_parts.launchAtLogin->status();
    // A run that is not installed leaves the first run to the installed program.
    if (status == LaunchAtLoginStatus::notFound)
        return;
    m_parts.defaults.setBoolean(key, true);
    try {
        if (status == LaunchAtLoginStatus::notRegistered)
            m_parts.launchAtLogin->registerLoginItem();
    } catch (const IoError&) {
        // The first-run registration is a convenience: the settings toggle reports failures.
    }
    refreshLaunchAtLoginState();
}

void AppSettingsController::setLaunchAtLogin(bool enabled)
{
    if (!gateAllows(QStringLiteral("Create an account to manage Fablewisp settings.")))
        return;
    if (!m_parts.launchAtLogin)
        return;
    if (enabled != m_parts.settings.launchAtLoginEnabled()) {
        try {
            if (enabled)
                m_parts.launchAtLogin->registerLoginItem();
            else
                m_parts.launchAtLogin->unregisterLoginItem();
        } catch (const IoError& error) {
            refreshLaunchAtLoginState();
            m_parts.status.setStatusMessage(QStringLiteral("Launch at login failed: ") +
                                            QString::fromUtf8(error.what()));
            return;
        }
    }
    // The flags read below are those of the last finished refresh; the one started here lands
    // after this call has returned.
    refreshLaunchAtLoginState();
    if (!enabled) {
        m_parts.status.setStatusMessage(QStringLiteral("Launch at login turned off"));
        return;
    }
    m_parts.status.setStatusMessage(
        m_parts.settings.launchAtLoginNeedsApproval()
            ? QStringLiteral("Launch at login pending approval in your session settings")
            : QStringLiteral("Fablewisp will launch when you sign in"));
    // The flag is the last finished refresh's: a first registration counts once it has landed,
    // through the mission's derived progress.
    if (m_parts.settings.launchAtLoginEnabled())
        Q_EMIT launchAtLoginSwitchedOn();
}

// --- Permission fixes and their spotlight

void AppSettingsController::refreshPermissionStatuses()
{
    if (m_parts.permissions)
        m_parts.settings.setPermissionStatuses(m_parts.permissions->statuses());
}

void AppSettingsController::requestPermissionFix(const QString& permission)
{
    if (const auto value = fromRawValue<PlumoraPrivacyPermission>(permission))
        requestPermissionFix(*value);
}

void AppSettingsController::requestPermissionFix(PlumoraPrivacyPermission permission)
{
    if (!gateAllows(QStringLiteral("Create an account to manage Fablewisp permissions.")))
        return;
    m_permissionFix.start(
        [this, permission](TaskContext context) { return runPermissionFix(context, permission); });
}

QCoro::Task<> AppSettingsController::runPermissionFix(TaskContext context,
                                                      PlumoraPrivacyPermission permission)
{
    highlightPermissionSetup(permission, false);
    bool granted = false;
    if (m_parts.permissions) {
        granted = co_await m_parts.permissions->requestOrOpenSettingsIfNeeded(permission);
        context.checkCancellation();
    }
    refreshPermissionStatuses();
    // Accessibility counts what the desktop reports once asked, not the answer of the request.
    if (permission == PlumoraPrivacyPermission::accessibility) {
        const auto& statuses = m_parts.settings.permissionStatuses();
        const auto found = statuses.find(permission);
        granted = found != statuses.end() && found->second == SystemPermissionStatus::granted;
    }
    const PermissionFixLines lines = permissionFixLines(permission);
    m_parts.status.setStatusMessage(QString::fromUtf8(granted ? lines.ready : lines.unfinished));
}

void AppSettingsController::highlightPermissionSetup(PlumoraPrivacyPermission permission, bool revealMenu)
{
    refreshPermissionStatuses();
    SettingsMenu& menu = m_parts.menu;
    menu.showSettingsTab();
    menu.setHighlightedPermission(permission);
    menu.bumpPermissionSpotlightToken();
    // Only the latest spotlight is cleared: an older timer finds another row highlighted.
    m_permissionSpotlightReset.start([&menu, permission](TaskContext context) -> QCoro::Task<> {
        co_await context.sleep(permissionSpotlightDuration);
        if (menu.highlightedPermission() == permission)
            menu.setHighlightedPermission(std::nullopt);
    });
    if (revealMenu)
        Q_EMIT menuPanelShowRequested();
}

// --- Update checks, and the diagnostics folder and archive

void AppSettingsController::checkForUpdatesFromMenu()
{
    if (!m_parts.updater)
        return;
    if (m_parts.menu.menuPresented()) {
        Q_EMIT menuPanelCloseRequestedBeforeUpdateCheck();
        return;
    }
    checkForUpdatesNow();
}

void AppSettingsController::checkForUpdatesNow()
{
    PlumoraUpdater* updater = m_parts.updater;
    if (!updater)
        return;
    m_parts.status.setStatusMessage(QStringLiteral("Checking for updates…"));
    updater->checkForUpdates();
}

void AppSettingsController::revealDiagnosticsFolder()
{
    if (!m_parts.diagnostics)
        return;
    const QString root = m_parts.diagnostics->diagnosticsRootURL();
    if (!QDir().mkpath(root)) {
        recordDiagnostics(PlumoraDiagnosticsLogLevel::error,
                          QStringLiteral("Failed to reveal diagnostics folder"),
                          DiagnosticsMetadata{
                              {QStringLiteral("error"), QStringLiteral("The folder could not be created")}});
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp couldn't reveal the diagnostics folder"));
        return;
    }
    if (m_parts.fileManager)
        m_parts.fileManager->revealItems({root});
    recordDiagnostics(PlumoraDiagnosticsLogLevel::info, QStringLiteral("Revealed diagnostics folder"),
                      DiagnosticsMetadata{{QStringLiteral("path"), root}});
    m_parts.status.setStatusMessage(QStringLiteral("Revealed diagnostics folder"));
}

QString AppSettingsController::defaultDiagnosticsExportName() const
{
    return m_parts.diagnostics ? m_parts.diagnostics->defaultExportArchiveName() : QString();
}

void AppSettingsController::exportDiagnosticsBundle(const QUrl& destination)
{
    if (!destination.isLocalFile() || destination.toLocalFile().isEmpty()) {
        recordDiagnostics(PlumoraDiagnosticsLogLevel::info, QStringLiteral("Cancelled diagnostics export"));
        m_parts.status.setStatusMessage(QStringLiteral("Diagnostics export cancelled"));
        return;
    }
    // Each export reports its own outcome; a second one started meanwhile queues behind it on
    // the store's thread.
    startTask(m_parts.clock, this, QStringLiteral("diagnostics export"),
              [this, path = destination.toLocalFile()](TaskContext context) {
                  return runDiagnosticsExport(context, path);
              });
}

QCoro::Task<> AppSettingsController::runDiagnosticsExport(TaskContext context, QString destination)
{
    std::optional<QString> archive;
    QString failure;
    try {
        if (!m_parts.diagnostics)
            throw IoError(destination, QStringLiteral("No diagnostics journal"));
        // The archive is written on the journal's own thread, after everything recorded so far.
        archive = co_await m_parts.diagnostics->exportBundleArchiveInBackground(destination);
    } catch (const IoError& error) {
        failure = QString::fromUtf8(error.what());
    }
    context.checkCancellation();
    if (!archive) {
        recordDiagnostics(PlumoraDiagnosticsLogLevel::error,
                          QStringLiteral("Failed to export diagnostics bundle"),
                          DiagnosticsMetadata{{QStringLiteral("error"), failure}});
        m_parts.status.setStatusMessage(QStringLiteral("Fablewisp couldn't export the diagnostics bundle"));
        co_return;
    }
    recordDiagnostics(PlumoraDiagnosticsLogLevel::info, QStringLiteral("Exported diagnostics bundle"),
                      DiagnosticsMetadata{{QStringLiteral("path"), *archive}});
    if (m_parts.fileManager)
        m_parts.fileManager->revealItems({*archive});
    m_parts.status.setStatusMessage(QStringLiteral("Exported diagnostics bundle"));
}

} // namespace plumora
