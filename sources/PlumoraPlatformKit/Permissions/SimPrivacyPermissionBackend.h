#pragma once

#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

namespace plumora {

// States and answers a test sets; records the settings pages it was asked to open.
class SimPrivacyPermissionBackend final : public PrivacyPermissionBackend
{
public:
    SystemPermissionStatus status(PlumoraPrivacyPermission permission) const override;
    QCoro::Task<> refresh() override;
    QCoro::Task<bool> prompt(PlumoraPrivacyPermission permission) override;
    QCoro::Task<bool> switchOn(PlumoraPrivacyPermission permission) override;
    bool launch(const SettingsPanel& panel) override;

    void setStatus(PlumoraPrivacyPermission permission, SystemPermissionStatus status);
    // What the user answers to a prompt.
    void setPromptAnswer(PlumoraPrivacyPermission permission, bool grant);
    // Whether switching on works (accessibility on the desktop).
    void setCanSwitchOn(PlumoraPrivacyPermission permission, bool can);
    // Programs treated as installed.
    void setInstalledPrograms(QStringList programs) { m_installed = std::move(programs); }

    const std::vector<SettingsPanel>& launched() const { return m_launched; }
    int prompts() const { return m_prompts; }

private:
    std::map<PlumoraPrivacyPermission, SystemPermissionStatus> m_statuses;
    std::map<PlumoraPrivacyPermission, bool> m_answers;
    std::map<PlumoraPrivacyPermission, bool> m_switchable;
    QStringList m_installed;
    std::vector<SettingsPanel> m_launched;
    int m_prompts = 0;
};

} // namespace plumora
