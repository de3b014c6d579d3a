#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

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

// The floor points (0 to 1, comma-separated) a companion holding still walks between in turn
// instead: PLUMORA_WALK_ROUTE, for measuring the same walks on every run. Unset, empty or with any
// point unreadable or off the floor, none.
std::vector<double> resolveWalkRoute(const QProcessEnvironment& environment);

// The one idle clip a companion holding still plays, by name (PLUMORA_HOLD_IDLE), so that a
// measurement of the idle figure is not left to the random pick. Padding ignored; unset or empty,
// none. A name its pack has no idle of leaves the pick as it was.
std::optional<QString> resolveHeldIdle(const QProcessEnvironment& environment);

} // namespace plumora::DevelopmentSwitch
