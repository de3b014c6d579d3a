#pragma once

#include "PlumoraApp/Reminders/ProactivityConditions.h"

#include <QString>

namespace plumora::DeveloperProactivityReadouts {

// Whole seconds, toward zero, never below 0: "42s" under a minute, else "4m 05s".
QString elapsed(double seconds);
// "4m 05s / 45m ✓"; "never" without a companion message, "--" when the level allows none.
QString gapValue(const ProactivityConditionState& state);
// "12s (need 30s) ✗".
QString inputValue(const ProactivityConditionState& state);
// "1m 20s / 5m ✗", or "away ✗" while the user counts as away.
QString arrivalValue(const ProactivityConditionState& state);
// "6 / 6 today capped".
QString capValue(const ProactivityConditionState& state);
// "desk✓ voice✓ chat✗ sess✓"; `voiceIdle`: no realtime voice session is running.
QString guardsValue(const ProactivityConditionState& state, bool voiceIdle);
// "On · Balanced" or "Off · None".
QString pillTitle(const ProactivityConditionState& state);
QString statusValue(const ProactivityConditionState& state);

} // namespace plumora::DeveloperProactivityReadouts
