#pragma once

#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"
#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QString>

#include <optional>

namespace plumora {

class RandomSource;

// The timings and choices of the companion's beats in its nook: how long each clip is waited
// for, how long the loop is held, how variations are weighed and how an authored desktop
// activity becomes a nook activity.
namespace NookActivityBeatRules {

// How long a clip is waited for: its length in the desktop scene within [low, high], or
// `withoutScene` when there is no desktop scene.
struct ClipWait
{
    double low = 0;
    double high = 0;
    double withoutScene = 0;
};

inline constexpr ClipWait entryWait{0.4, 5.0, 1.2};
inline constexpr ClipWait enterWait{0.4, 4.0, 1.0};
inline constexpr ClipWait variationWait{0.4, 5.0, 1.2};
inline constexpr ClipWait exitWait{0.4, 4.0, 1.0};

// While the beats may not run, they look again after this long.
inline constexpr double pollSeconds = 1.0;
// A rest without any activity, and one hold of an activity's loop: closed ranges.
inline constexpr double holdLowSeconds = 5.5;
inline constexpr double holdHighSeconds = 9.0;
// The holds and variations of one activity stop once this much has been spent.
inline constexpr double activityBudgetSeconds = 180.0;
// After a hold, a variation is tried when a draw from [0, 1] is at most this.
inline constexpr double variationChance = 0.5;

// `sceneDuration` is the clip's length in the desktop scene (0 for a clip it lacks), none
// without a desktop scene.
double clipWaitSeconds(std::optional<double> sceneDuration, const ClipWait& wait);

// A draw from the closed range [low, high]: the top unit gives exactly `high`.
double uniformClosed(RandomSource& random, double low, double high);

// The weight of a variation by the text after its first "_phase2_": "dropping" weighs 18, the
// other known suffixes and everything else 1.
double nookVariantWeight(const QString& variantName);

// The authored activity as the nook plays it: a loop chosen by weight among those that neither
// walk nor touch a wall, the enter and exit clips, and the variations that stay put. None when
// no loop is left.
std::optional<NotchActivityResolved> nookActivity(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                                  RandomSource& random);

} // namespace NookActivityBeatRules

} // namespace plumora
