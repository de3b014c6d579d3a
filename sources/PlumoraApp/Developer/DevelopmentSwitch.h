#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace plumora::DevelopmentSwitch {

// "1", "true", "yes", "on" and "0", "false", "no", "off", any case, padding ignored; anything
// else (the empty text too) is none.
std::optional<bool> parseDevModeBool(const QString& text);

// The developer tab is offered when a launch argument is "--dev", "-dev" or "--dev-mode" (any
// case, padded), else when PLUMORA_DEV_MODE says so, else when PLUMORA_DEV_TAB_ENABLED says so.
// An argument only switches it on; a set but unreadable PLUMORA_DEV_MODE counts as off and hides
// the older variable.
bool resolveDevTabEnabled(const QProcessEnvironment& environment, const QStringList& arguments);

// Whether the desktop companion stands breathing where it is instead of starting ambient
// behaviours (walks, hops, sits): PLUMORA_HOLD_STILL, for measuring what the idle figure costs.
bool resolveHoldsStill(const QProcessEnvironment& environment);

} // namespace plumora::DevelopmentSwitch
