#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

namespace plumora {

namespace PlumoraPrivacyPermissions {

QString title(PlumoraPrivacyPermission permission)
{
    switch (permission) {
    case PlumoraPrivacyPermission::accessibility:
        return QStringLiteral("Accessibility");
    case PlumoraPrivacyPermission::microphone:
        return QStringLiteral("Microphone");
    case PlumoraPrivacyPermission::speechRecognition:
        return QStringLiteral("Speech Recognition");
    case PlumoraPrivacyPermission::screenRecording:
        return QStringLiteral("Screen Recording");
    }
    return {};
}

std::vector<SettingsPanel> settingsCandidates(PlumoraPrivacyPermission permission)
{
    switch (permission) {
    case PlumoraPrivacyPermission::accessibility:
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("universal-access")}},
                {QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}},
                {QStringLiteral("xfce4-accessibility-settings"), {}},
                {QStringLiteral("mate-at-properties"), {}}};
    case PlumoraPrivacyPermission::microphone:
        return {{QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
                {QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
                {QStringLiteral("pavucontrol"), {QStringLiteral("--tab=4")}}};
    case PlumoraPrivacyPermission::speechRecognition:
    case PlumoraPrivacyPermission::screenRecording:
        break;
    }
    return {};
}

} // namespace PlumoraPrivacyPermissions

PrivacyPermissions::PrivacyPermissions(std::unique_ptr<PrivacyPermissionBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend))
{
}

PrivacyPermissions::~PrivacyPermissions() = default;

SystemPermissionStatus PrivacyPermissions::status(PlumoraPrivacyPermission permission) const
{
    return m_backend->status(permission);
}

bool PrivacyPermissions::isGranted(PlumoraPrivacyPermission permission) const
{
    return status(permission) == SystemPermissionStatus::granted;
}

std::map<PlumoraPrivacyPermission, SystemPermissionStatus> PrivacyPermissions::statuses() const
{
    std::map<PlumoraPrivacyPermission, SystemPermissionStatus> result;
    for (const PlumoraPrivacyPermission permission : allCases<PlumoraPrivacyPermission>)
        result.emplace(permission, status(permission));
    return result;
}

QCoro::Task<> PrivacyPermissions::refresh()
{
    const auto before = statuses();
    co_await m_backend->refresh();
    if (statuses() != before)
        emit statusesChanged();
}

QCoro::Task<bool> PrivacyPermissions::requestAccess(PlumoraPrivacyPermission permission, bool allowPrompt)
{
    const SystemPermissionStatus current = status(permission);
    if (current == SystemPermissionStatus::granted)
        co_return true;
    if (current != SystemPermissionStatus::notDetermined || !allowPrompt)
        co_return false;
    const bool granted = co_await m_backend->prompt(permission);
    emit statusesChanged();
    co_return granted;
}

bool PrivacyPermissions::openSettings(PlumoraPrivacyPermission permission)
{
    for (const SettingsPanel& panel : PlumoraPrivacyPermissions::settingsCandidates(permission)) {
        if (m_backend->launch(panel))
            return true;
    }
    return false;
}

QCoro::Task<bool> PrivacyPermissions::requestOrOpenSettingsIfNeeded(PlumoraPrivacyPermission permission)
{
    switch (status(permission)) {
    case SystemPermissionStatus::granted:
        co_return true;
    case SystemPermissionStatus::notDetermined: {
        const bool granted = co_await requestAccess(permission, true);
        if (!granted)
            openSettings(permission);
        co_return granted;
    }
    case SystemPermissionStatus::denied:
        break;
    }
    // Named first: GCC 12 mishandles a coroutine call built inside a co_await in a condition.
    QCoro::Task<bool> switching = m_backend->switchOn(permission);
    if (co_await std::move(switching)) {
        co_await refresh();
        if (isGranted(permission))
            co_return true;
    }
    openSettings(permission);
    co_return false;
}

} // namespace plumora
