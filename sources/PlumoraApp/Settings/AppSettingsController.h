#pragma once

#include "PlumoraApp/Settings/LaunchAtLoginRegistry.h"
#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/Diagnostics/DiagnosticsEvent.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace plumora {

class AppSettingsModel;
class AppStatusModel;
class Clock;
class FileManagerReveal;
class PlumoraDiagnosticsStore;
class PlumoraUpdater;
class PrivacyPermissions;
class UserDefaults;

// The services and parts the settings operations work on; each outlives the controller.
struct AppSettingsParts
{
    Clock& clock;
    UserDefaults& defaults;
    AppSettingsModel& settings;
    AppStatusModel& status;
    // Who may change the settings.
    SettingsAccessGate& gate;
    // The menu whose settings tab spotlights a permission row.
    SettingsMenu& menu;
    // Each may be absent: the operations that need it then do nothing of their own.
    PlumoraDiagnosticsStore* diagnostics = nullptr;
    PlumoraUpdater* updater = nullptr;
    PrivacyPermissions* permissions = nullptr;
    // Shared with the worker that reads it, which may outlive the controller.
    std::shared_ptr<LaunchAtLoginRegistry> launchAtLogin;
    FileManagerReveal* fileManager = nullptr;
};

// The settings page's and the footer's operations: cloud context sharing, launch at login,
// permission fixes and their spotlight, update checks, and the diagnostics folder and archive.
// Each writes its state on the settings part, stores it, and reports on the status line.
// Main thread.
class AppSettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("handed in by the app model")

public:
    static constexpr auto launchAtLoginConfiguredKey = "plumora.launchAtLoginConfigured";
    // How long a permission row stays spotlighted after the last request.
    static constexpr Duration permissionSpotlightDuration = std::chrono::milliseconds(2400);

    explicit AppSettingsController(AppSettingsParts parts, QObject* parent = nullptr);
    ~AppSettingsController() override;

    // Where the settings the page switches directly are kept (the tools' access answers).
    UserDefaults& defaults() const { return m_parts.defaults; }

    Q_INVOKABLE void setCloudContextSharing(bool enabled);

    // Registers or removes the login item when the wish differs from the last known state,
    // then reads the state again (after this call returns).
    Q_INVOKABLE void setLaunchAtLogin(bool enabled);
    // Reads the login item's state off the main thread and publishes it.
    void refreshLaunchAtLoginState();
    // On the first start only: registers the login item unless it already is, then refreshes.
    void registerLaunchAtLoginIfFirstRun();
    // The flags of a status, as the settings part publishes them.
    void applyLaunchAtLoginStatus(LaunchAtLoginStatus status);

    // Grants what can be granted here, else opens the desktop's settings page, and reports.
    Q_INVOKABLE void requestPermissionFix(const QString& permission);
    void requestPermissionFix(PlumoraPrivacyPermission permission);
    // Spotlights the permission's row on the settings tab for a while; `revealMenu` also shows
    // the panel.
    void highlightPermissionSetup(PlumoraPrivacyPermission permission, bool revealMenu);

    // With the panel open the check waits for it to close (menuPanelCloseRequestedBeforeUpdateCheck),
    // so the updater's own window is not hidden behind it.
    Q_INVOKABLE void checkForUpdatesFromMenu();
    // The check itself, once nothing covers the updater's window.
    void checkForUpdatesNow();

    // Creates the journal's folder when missing and shows it in the file manager.
    Q_INVOKABLE void revealDiagnosticsFolder();
    // The name the save dialog proposes ("Fablewisp-Diagnostics-<UTC stamp>.zip").
    Q_INVOKABLE QString defaultDiagnosticsExportName() const;
    // The save dialog's answer: a chosen file, or a cancel (an empty or non-local address). The
    // archive is written off the main thread; the status line reports the outcome when it is done.
    Q_INVOKABLE void exportDiagnosticsBundle(const QUrl& destination);

Q_SIGNALS:
    // The last launch-at-login refresh has been applied (tests and views wait for it).
    void launchAtLoginStateRefreshed();
    // The person switched launch at login on and the state says it is on (a day's mission).
    void launchAtLoginSwitchedOn();
    // The tray's panel should come forward, or close and then call checkForUpdatesNow(); the
    // shell connects both to its panel.
    void menuPanelShowRequested();
    void menuPanelCloseRequestedBeforeUpdateCheck();

private:
    bool gateAllows(const QString& message);
    QCoro::Task<> runPermissionFix(TaskContext context, PlumoraPrivacyPermission permission);
    void refreshPermissionStatuses();
    QCoro::Task<> runDiagnosticsExport(TaskContext context, QString destination);
    void recordDiagnostics(PlumoraDiagnosticsLogLevel level, const QString& message,
                           const std::optional<DiagnosticsMetadata>& metadata = std::nullopt);

    AppSettingsParts m_parts;
    // Declared after the state their routines touch, so they are cancelled first.
    SerialTask m_launchAtLoginRefresh;
    SerialTask m_permissionFix;
    SerialTask m_permissionSpotlightReset;
};

} // namespace plumora
