#pragma once

#include "PlumoraApp/Settings/SettingsPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The menu as the settings operations hold it from their construction on. The menu is built
// after the settings: the settings' composition makes the relay first and hands it to the
// operations, and the menu's composition joins the menu for its lifetime (Joined). Until one
// joins, and after it leaves, the menu counts as closed, no tab changes and no row is shown
// spotlighted. Main thread.
class SettingsMenuRelay final : public SettingsMenu, public JoinedRelay<SettingsMenu>
{
public:
    bool menuPresented() const override;
    void showSettingsTab() override;
    std::optional<PlumoraPrivacyPermission> highlightedPermission() const override;
    void setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission) override;
    void bumpPermissionSpotlightToken() override;
};

} // namespace plumora
