#include "PlumoraPlatformKit/Permissions/SimPrivacyPermissionBackend.h"

namespace plumora {

SystemPermissionStatus SimPrivacyPermissionBackend::status(PlumoraPrivacyPermission permission) const
{
    const auto found = m_statuses.find(permission);
    return found == m_statuses.end() ? SystemPermissionStatus::notDetermined : found->second;
}

QCoro::Task<> SimPrivacyPermissionBackend::refresh()
{
    co_return;
}

QCoro::Task<bool> SimPrivacyPermissionBackend::prompt(PlumoraPrivacyPermission permission)
{
    ++m_prompts;
    const bool grant = m_answers[permission];
    m_statuses[permission] = grant ? SystemPermissionStatus::granted : SystemPermissionStatus::denied;
    co_return grant;
}

QCoro::Task<bool> SimPrivacyPermissionBackend::switchOn(PlumoraPrivacyPermission permission)
{
    if (!m_switchable[permission])
        co_return false;
    m_statuses[permission] = SystemPermissionStatus::granted;
    co_return true;
}

bool SimPrivacyPermissionBackend::launch(const SettingsPanel& panel)
{
    if (!m_installed.contains(panel.program))
        return false;
    m_launched.push_back(panel);
    return true;
}

void SimPrivacyPermissionBackend::setStatus(PlumoraPrivacyPermission permission,
                                            SystemPermissionStatus status)
{
    m_statuses[permission] = status;
}

void SimPrivacyPermissionBackend::setPromptAnswer(PlumoraPrivacyPermission permission, bool grant)
{
    m_answers[permission] = grant;
}

void SimPrivacyPermissionBackend::setCanSwitchOn(PlumoraPrivacyPermission permission, bool can)
{
    m_switchable[permission] = can;
}

} // namespace plumora
