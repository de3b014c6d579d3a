#include "PlumoraApp/Settings/AppSettingsController.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/UserDefaults.h"

namespace plumora {

SettingsAccessGate::~SettingsAccessGate() = default;
SettingsMenu::~SettingsMenu() = default;
SettingsMissionEvents::~SettingsMissionEvents() = default;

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
    if (!m_ports.gate || m_ports.gate->companionFeaturesUnlocked())
        return true;
    m_ports.gate->presentRegistrationSheet(message);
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

} // namespace plumora
