#pragma once

#include "PlumoraCore/Behavior/BehaviorCandidate.h"
#include "PlumoraCore/Behavior/CompanionBehaviorLine.h"
#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"
#include "PlumoraCore/Behavior/CompanionNeeds.h"

#include <functional>
#include <optional>
#include <vector>

namespace plumora {

class RandomSource;

// Scores the behaviour candidates of one pass and draws one of the best: relief of the current
// needs, welcome at this time of day and for the user's presence, and a bonus for carrying on the
// current behaviour line or following the last behaviour, which gives the companion's day its
// arcs. Pure: everything comes in as arguments.
namespace BehaviorArcEngine {

struct Scored
{
    BehaviorCandidate candidate;
    // No unit; may be zero or negative.
    double score = 0;
    bool operator==(const Scored&) const = default;
};

// True while the candidate is still cooling down; asked once per candidate, not kept.
using CooldownPredicate = std::function<bool(const BehaviorCandidate&)>;

// Drops candidates on cooldown and those whose presence multiplier for their place is missing or
// 0; scores the rest and sorts them highest first (stable: equal scores keep the given order).
std::vector<Scored> rank(const std::vector<BehaviorCandidate>& candidates, const CompanionNeeds& needs,
                         UserPresence presence, TimeOfDayPhase timeOfDay, CompanionBehaviorLine currentLine,
                         std::optional<BehaviorArchetype> lastArchetype, const CooldownPredicate& cooldowns,
                         const CompanionBehaviorTuning& tuning);

// Draws among the first `topN` (negative counts as 0) by weight max(0, score). Nothing for an
// empty list, topN 0, or when none of those scores is positive.
std::optional<BehaviorCandidate> select(std::vector<Scored> scored, int topN, RandomSource& rng);

// The drop in urgency the archetype's relieving advertisements bring; costs count 0.
double urgencyRelief(const CompanionNeeds& needs, BehaviorArchetype archetype,
                     const CompanionBehaviorTuning& tuning);

// Whether the candidate carries on `currentLine` (by archetype, or for roaming also by place).
bool continues(const BehaviorCandidate& candidate, CompanionBehaviorLine currentLine);

} // namespace BehaviorArcEngine

} // namespace plumora
