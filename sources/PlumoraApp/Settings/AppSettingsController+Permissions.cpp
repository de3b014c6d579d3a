#include "PlumoraApp/Settings/AppSettingsController.h"

#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"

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
    SettingsMenu* menu = m_ports.menu;
    if (menu) {
        menu->showSettingsTab();
        menu->setHighlightedPermission(permission);
        menu->bumpPermissionSpotlightToken();
        // Only the latest spotlight is cleared: an older timer finds another row highlighted.
        m_permissionSpotlightReset.start([menu, permission](TaskContext context) -> QCoro::Task<> {
            co_await context.sleep(permissionSpotlightDuration);
            if (menu->highlightedPermission() == permission)
                menu->setHighlightedPermission(std::nullopt);
        });
    }
    if (revealMenu)
        Q_EMIT menuPanelShowRequested();
}

} // namespace plumora
