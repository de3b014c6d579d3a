#include "PlumoraCore/Behavior/DesktopBreatherPolicy.h"

#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>
#include <array>

namespace plumora::DesktopBreatherPolicy {

namespace {

// Base range by talkativeness level, quietest first.
constexpr std::array<BehaviorSecondsRange, 5> kBreatherBaseRanges{
    {{40, 60}, {24, 34}, {14, 22}, {8, 14}, {4, 7}}};

// Tiredness: the energy deficit scaled by this, clamped, lengthens the breather beyond a threshold.
constexpr double kEnergyScale = 0.064;
constexpr double kEnergyCap = 6.4;
constexpr double kEnergyThreshold = 1.2;
constexpr double kEnergySlope = 0.12;
constexpr double kEnergyExtraCap = 0.6;

double breatherCategoryFactor(CompanionContextCategory category)
{
    switch (category) {
    case CompanionContextCategory::music:
        return 0.84;
    case CompanionContextCategory::video:
        return 0.9;
    case CompanionContextCategory::interactive:
        return 0.8;
    case CompanionContextCategory::document:
    case CompanionContextCategory::coding:
        return 1.08;
    case CompanionContextCategory::messaging:
        return 0.92;
    case CompanionContextCategory::browser:
        return 0.96;
    case CompanionContextCategory::focus:
        return 1.12;
    case CompanionContextCategory::meeting:
        return 1.18;
    case CompanionContextCategory::unknown:
        break;
    }
    return 1.0;
}

double secondsSince(const QDateTime& then, const QDateTime& now)
{
    return static_cast<double>(then.msecsTo(now)) / 1000.0;
}

bool withinLandingWindow(const Facts& facts)
{
    // A recovery that lies ahead counts too.
    return facts.lastLandingRecoveryAt.isValid() &&
           secondsSince(facts.lastLandingRecoveryAt, facts.now) < landingWindowSeconds;
}

} // namespace

BehaviorSecondsRange breatherRange(const Facts& facts)
{
    if (withinLandingWindow(facts))
        return landingBreather;

    const auto level = static_cast<std::size_t>(facts.talkativeness);
    const double factor = breatherCategoryFactor(facts.category);
    double lower = kBreatherBaseRanges[level].lower * factor;
    double upper = kBreatherBaseRanges[level].upper * factor;

    const bool recentShift = facts.latestContextShiftAt &&
                             secondsSince(*facts.latestContextShiftAt, facts.now) < contextShiftWindowSeconds;
    if (recentShift) {
        lower *= contextShiftFactor;
        upper *= contextShiftFactor;
    }

    const double energy = std::clamp(facts.energyDeficit * kEnergyScale, 0.0, kEnergyCap);
    if (energy > kEnergyThreshold) {
        const double tiredness = 1 + std::min(kEnergyExtraCap, (energy - kEnergyThreshold) * kEnergySlope);
        lower *= tiredness;
        upper *= tiredness;
    }

    switch (facts.talkativeness) {
    case CompanionTalkativenessLevel::none:
        lower = std::max(lower, 68.0);
        return {lower, std::max({upper, 92.0, lower + 2})};
    case CompanionTalkativenessLevel::slow:
        lower = std::max(lower, 40.0);
        return {lower, std::max({upper, 60.0, lower + 2})};
    default:
        lower = std::max(lower, 5.0);
        return {lower, std::max(upper, lower + 2)};
    }
}

double nextDesktopBreatherDuration(const Facts& facts, RandomSource& random)
{
    const BehaviorSecondsRange range = breatherRange(facts);
    return random.uniform(range.lower, range.upper);
}

} // namespace plumora::DesktopBreatherPolicy
