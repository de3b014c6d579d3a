#include "PlumoraApp/Nook/NookActivityBeatRules.h"

#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <algorithm>
#include <map>

namespace plumora::NookActivityBeatRules {

namespace {

// Clips that walk about or lean on a wall do not fit a seat in a room.
bool movesAway(const QString& name)
{
    const QString lower = name.toLower();
    return lower.contains(QLatin1String("wall")) || lower.contains(QLatin1String("walk"));
}

const std::map<QString, double>& nookVariantWeightBySuffix()
{
    static const std::map<QString, double> weights{
        {QStringLiteral("look_user"), 1.0}, {QStringLiteral("look_up"), 1.0},
        {QStringLiteral("flip"), 1.0},      {QStringLiteral("scratch"), 1.0},
        {QStringLiteral("thinking"), 1.0},  {QStringLiteral("stare"), 1.0},
        {QStringLiteral("look_down"), 1.0}, {QStringLiteral("dropping"), 18.0},
    };
    return weights;
}

} // namespace

double clipWaitSeconds(std::optional<double> sceneDuration, const ClipWait& wait)
{
    if (!sceneDuration)
        return wait.withoutScene;
    return std::clamp(*sceneDuration, wait.low, wait.high);
}

double uniformClosed(RandomSource& random, double low, double high)
{
    // nextUnit() gives k / 2^53; stretching by 2^53 / (2^53 - 1) makes the top draw exactly 1.
    constexpr double steps = 9007199254740992.0;
    const double unit = std::min(1.0, random.nextUnit() * (steps / (steps - 1)));
    return low + (high - low) * unit;
}

double nookVariantWeight(const QString& variantName)
{
    static const QString marker = QStringLiteral("_phase2_");
    const qsizetype at = variantName.indexOf(marker);
    if (at < 0)
        return 1.0;
    const auto& weights = nookVariantWeightBySuffix();
    const auto found = weights.find(variantName.mid(at + marker.size()));
    return found == weights.end() ? 1.0 : found->second;
}

std::optional<NotchActivityResolved> nookActivity(const ReviewedBriskoDesktopActivityDescriptor& descriptor,
                                                  RandomSource& random)
{
    std::vector<ReviewedBriskoAnimationOption> loops;
    for (const ReviewedBriskoAnimationOption& option : descriptor.phase2Loops)
        if (!movesAway(option.animationName))
            loops.push_back(option);
    const auto loop = weightedChoice(
        loops, [](const ReviewedBriskoAnimationOption& option) { return option.weight; }, random);
    if (!loop)
        return std::nullopt;

    NotchActivityResolved activity;
    activity.kind = fromRawValue<NotchActivityKind>(descriptor.familyID).value_or(NotchActivityKind::playing);
    activity.enter = descriptor.phase1;
    activity.loop = loop->animationName;
    for (const ReviewedBriskoAnimationOption& variation : descriptor.phase2Variations)
        if (!movesAway(variation.animationName))
            activity.variants.push_back(variation.animationName);
    activity.exit = descriptor.phase3;
    return activity;
}

} // namespace plumora::NookActivityBeatRules
