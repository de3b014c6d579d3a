#pragma once

#include "PlumoraCore/Behavior/BehaviorSecondsRange.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/CompanionTalkativenessLevel.h"

#include <QDateTime>

#include <optional>

namespace plumora {

class RandomSource;

// The pause between two autonomous behaviours: almost nothing right after a landing recovery,
// otherwise a range set by talkativeness and the front application's category, shortened after a
// context switch and lengthened by tiredness, with floors per level.
namespace DesktopBreatherPolicy {

// Within this many seconds of a landing recovery (or while it lies ahead) the landing breather
// applies.
inline constexpr double landingWindowSeconds = 1.25;
inline constexpr BehaviorSecondsRange landingBreather{0.14, 0.32};
// A context switch this recent shortens the breather by `contextShiftFactor`.
inline constexpr double contextShiftWindowSeconds = 18;
inline constexpr double contextShiftFactor = 0.82;

struct Facts
{
    QDateTime now;
    // Invalid: never.
    QDateTime lastLandingRecoveryAt;
    // When the front context last switched; absent when none was recorded.
    std::optional<QDateTime> latestContextShiftAt;
    CompanionTalkativenessLevel talkativeness = CompanionTalkativenessLevel::balanced;
    CompanionContextCategory category = CompanionContextCategory::unknown;
    double energyDeficit = 0;
};

// The closed range the breather is drawn from.
BehaviorSecondsRange breatherRange(const Facts& facts);
// One fresh draw from that range, in seconds.
double nextDesktopBreatherDuration(const Facts& facts, RandomSource& random);

} // namespace DesktopBreatherPolicy

} // namespace plumora
