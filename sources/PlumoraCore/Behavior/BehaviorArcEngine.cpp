#include "PlumoraCore/Behavior/BehaviorArcEngine.h"

#include "PlumoraAppSupport/RandomChoice.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>

namespace plumora::BehaviorArcEngine {

namespace {

void sortByScore(std::vector<Scored>& scored)
{
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });
}

double relief(const CompanionBehaviorTuning& tuning, double deficit, double advertisement)
{
    // A cost is not a penalty here; only lowering a deficit relieves.
    if (advertisement >= 0)
        return 0;
    return tuning.urgency(deficit) - tuning.urgency(deficit + advertisement);
}

template <typename Key, typename Value> const Value* lookup(const std::map<Key, Value>& map, const Key& key)
{
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

double urgencyRelief(const CompanionNeeds& needs, BehaviorArchetype archetype,
                     const CompanionBehaviorTuning& tuning)
{
    const auto* profile = lookup(tuning.archetypeProfiles, archetype);
    if (!profile)
        return 0;
    const CompanionNeedsVector& a = profile->advertisement;
    return relief(tuning, needs.energyDeficit, a.energy) + relief(tuning, needs.playDeficit, a.play) +
           relief(tuning, needs.curiosityDeficit, a.curiosity) +
           relief(tuning, needs.comfortDeficit, a.comfort);
}

bool continues(const BehaviorCandidate& candidate, CompanionBehaviorLine currentLine)
{
    using A = BehaviorArchetype;
    const A archetype = candidate.archetype;
    switch (currentLine) {
    case CompanionBehaviorLine::settling:
    case CompanionBehaviorLine::windingDown:
        return archetype == A::calmHobby || archetype == A::groomHobby || archetype == A::sit ||
               archetype == A::expressiveHold;
    case CompanionBehaviorLine::resting:
        return archetype == A::restNap;
    case CompanionBehaviorLine::waking:
        return archetype == A::expressiveHold;
    case CompanionBehaviorLine::focusedHobby:
        return archetype == A::focusHobby;
    case CompanionBehaviorLine::playing:
        return archetype == A::playfulHobby || archetype == A::hop;
    case CompanionBehaviorLine::watching:
        return archetype == A::watchHobby || archetype == A::windowPerch || archetype == A::contextExcursion;
    case CompanionBehaviorLine::roaming:
        return archetype == A::shortStroll || archetype == A::freeRoam ||
               candidate.place == BehaviorPlace::nearby || candidate.place == BehaviorPlace::roaming;
    case CompanionBehaviorLine::neutral:
        break;
    }
    return false;
}

std::vector<Scored> rank(const std::vector<BehaviorCandidate>& candidates, const CompanionNeeds& needs,
                         UserPresence presence, TimeOfDayPhase timeOfDay, CompanionBehaviorLine currentLine,
                         std::optional<BehaviorArchetype> lastArchetype, const CooldownPredicate& cooldowns,
                         const CompanionBehaviorTuning& tuning)
{
    std::vector<Scored> result;
    const auto* multipliers = lookup(tuning.presenceMultipliers, presence);
    const auto* weights = lookup(tuning.timeOfDayWeights, timeOfDay);
    const auto* followUps = lastArchetype ? lookup(tuning.followUpMatrix, *lastArchetype) : nullptr;
    for (const BehaviorCandidate& candidate : candidates) {
        if (cooldowns && cooldowns(candidate))
            continue;
        const double* multiplier = multipliers ? lookup(*multipliers, candidate.place) : nullptr;
        if (!multiplier || *multiplier == 0)
            continue;
        const double* weight = weights ? lookup(*weights, candidate.archetype) : nullptr;
        double score =
            *multiplier * urgencyRelief(needs, candidate.archetype, tuning) * (weight ? *weight : 1.0);
        if (continues(candidate, currentLine))
            score += tuning.inertiaMargin;
        if (const double* bonus = followUps ? lookup(*followUps, candidate.archetype) : nullptr)
            score += *bonus;
        result.push_back({candidate, score});
    }
    sortByScore(result);
    return result;
}

std::optional<BehaviorCandidate> select(std::vector<Scored> scored, int topN, RandomSource& rng)
{
    if (scored.empty())
        return std::nullopt;
    sortByScore(scored);
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(0, topN)), scored.size());
    if (n == 0)
        return std::nullopt;
    std::vector<double> weights;
    weights.reserve(n);
    for (std::size_t index = 0; index < n; ++index)
        weights.push_back(scored[index].score);
    // Unlike the shared pick's even fallback, nothing worth doing means no behaviour at all.
    if (std::none_of(weights.begin(), weights.end(), [](double weight) { return weight > 0; }))
        return std::nullopt;
    return scored[*weightedChoiceIndex(weights, rng)].candidate;
}

} // namespace plumora::BehaviorArcEngine
