#include "PlumoraApp/Settings/SettingsMenuRelay.h"

namespace plumora {

bool SettingsMenuRelay::menuPresented() const
{
    return target() && target()->menuPresented();
}

void SettingsMenuRelay::showSettingsTab()
{
    if (target())
        target()->showSettingsTab();
}

std::optional<PlumoraPrivacyPermission> SettingsMenuRelay::highlightedPermission() const
{
    return target() ? target()->highlightedPermission() : std::nullopt;
}

void SettingsMenuRelay::setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission)
{
    if (target())
        target()->setHighlightedPermission(permission);
}

void SettingsMenuRelay::bumpPermissionSpotlightToken()
{
    if (target())
        target()->bumpPermissionSpotlightToken();
}

} // namespace plumora
