#include "PlumoraCompanionKit/Semantics/CompanionOverlayChoices.h"

#include "PlumoraCompanionKit/Semantics/CompanionSemanticChoice.h"

#include <QSet>

#include <algorithm>

namespace plumora::CompanionOverlayChoices {

namespace {

const std::vector<CompanionWeightedAnimationManifest>&
moodList(const CompanionOverlayExpressionTrackManifest& track, CompanionOverlayMood mood)
{
    switch (mood) {
    case CompanionOverlayMood::happy:
        return track.happy;
    case CompanionOverlayMood::sad:
        return track.sad;
    case CompanionOverlayMood::angry:
        return track.angry;
    case CompanionOverlayMood::normal:
        break;
    }
    return track.normal;
}

std::optional<QString> weightedAvoiding(const std::vector<CompanionWeightedAnimationManifest>& entries,
                                        const std::optional<QString>& avoided, RandomSource& random)
{
    std::vector<CompanionWeightedAnimationManifest> pool;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(pool),
                 [&](const auto& entry) { return !avoided || entry.animation != *avoided; });
    if (pool.empty())
        pool = entries;
    const auto chosen = weightedChoice(
        pool, [](const auto& entry) { return entry.weight; }, random);
    return chosen ? std::optional<QString>(chosen->animation) : std::nullopt;
}

} // namespace

std::vector<CompanionWeightedAnimationManifest>
overlayCandidates(const CompanionOverlayExpressionTrackManifest& track, CompanionOverlayMood mood)
{
    std::vector<CompanionWeightedAnimationManifest> candidates;
    QSet<QString> seen;
    const auto take = [&](const std::vector<CompanionWeightedAnimationManifest>& list) {
        for (const auto& entry : list)
            if (!seen.contains(entry.animation)) {
                seen.insert(entry.animation);
                candidates.push_back(entry);
            }
    };
    if (mood != CompanionOverlayMood::normal)
        take(moodList(track, mood));
    take(track.normal);
    return candidates;
}

CompanionOverlayBlinkSplit
mixedOverlaySplitBlink(const std::vector<CompanionWeightedAnimationManifest>& entries,
                       const CompanionAnimationSemanticCatalog* catalog)
{
    CompanionOverlayBlinkSplit split;
    for (const auto& entry : entries) {
        const auto roles =
            catalog ? catalog->roles(entry.animation) : std::vector<CompanionAnimationSemanticRole>{};
        const bool blinks =
            std::find(roles.begin(), roles.end(), CompanionAnimationSemanticRole::blink) != roles.end();
        (blinks ? split.blink : split.other).push_back(entry);
    }
    return split;
}

std::optional<QString>
mixedOverlayTrack3Choice(const std::vector<CompanionWeightedAnimationManifest>& entries,
                         const std::optional<QString>& last, RandomSource& random)
{
    if (entries.empty())
        return std::nullopt;
    if (entries.size() == 1)
        return entries.front().animation;
    return weightedAvoiding(entries, last, random);
}

std::optional<QString> mixedOverlayBlinkChoice(const std::vector<CompanionWeightedAnimationManifest>& entries,
                                               const std::optional<QString>& previous, RandomSource& random)
{
    if (entries.empty())
        return std::nullopt;
    if (entries.size() == 1)
        return previous ? std::nullopt : std::optional<QString>(entries.front().animation);
    return weightedAvoiding(entries, previous, random);
}

} // namespace plumora::CompanionOverlayChoices
