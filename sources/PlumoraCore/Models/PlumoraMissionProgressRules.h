#pragma once

#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

namespace plumora {

// How events and derived values move one mission's progress, daily or monthly. Each rule answers
// whether it changed anything: the progress, or a `completed` flag that disagreed with it. None
// looks at `claimed`, and none ever clears it.
namespace PlumoraMissionProgressRules {

// Adds `amount` (1 or more; less changes nothing), up to the goal and never below 0.
bool add(PlumoraMissionLedgerEntry& mission, qint64 amount);
// Progress at the goal (0 for a goal below 0), completed.
bool complete(PlumoraMissionLedgerEntry& mission);
// Progress is `value`, up to the goal and never below 0; a derived value may lower it and clear
// `completed` again.
bool setDerived(PlumoraMissionLedgerEntry& mission, qint64 value);

} // namespace PlumoraMissionProgressRules

} // namespace plumora
