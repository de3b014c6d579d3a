#pragma once

#include "PlumoraPlatformKit/Permissions/PrivacyPermissions.h"

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace plumora {

// What the settings operations ask of parts other features own. Each may be absent; the calls
// that need it are then skipped and its queries answer as noted.

// Who may change the settings (absent: everyone, and no sign-in sheet).
class SettingsAccessGate
{
public:
    virtual ~SettingsAccessGate();
    virtual bool companionFeaturesUnlocked() const = 0;
    // Opens the sign-in sheet in create-account mode with `message`, revealing the menu.
    virtual void presentRegistrationSheet(const QString& message) = 0;
};

// The menu, whose settings tab spotlights a permission row (absent: the menu counts as closed,
// no tab changes and no row is shown spotlighted).
class SettingsMenu
{
public:
    virtual ~SettingsMenu();
    // The panel is open.
    virtual bool menuPresented() const = 0;
    // Selects the settings tab through the menu's tab rules.
    virtual void showSettingsTab() = 0;
    // The spotlighted permission row; none when no row is.
    virtual std::optional<PlumoraPrivacyPermission> highlightedPermission() const = 0;
    virtual void setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission) = 0;
    // Bumps the spotlight token, so the row is spotlighted again even when it already was.
    virtual void bumpPermissionSpotlightToken() = 0;
};

} // namespace plumora
