#include "PlumoraCore/Behavior/CompanionBehaviorTuning.h"

#include <algorithm>

namespace plumora {

namespace {

using A = BehaviorArchetype;
using P = BehaviorPlace;

std::map<BehaviorArchetype, CompanionBehaviorTuning::ArchetypeProfile> standardProfiles()
{
    return {
        {A::restNap, {{-28, 0, 0, -10}, true, P::inPlace}},
        {A::calmHobby, {{-12, 0, -2, -18}, true, P::inPlace}},
        {A::focusHobby, {{-4, 0, -10, -12}, true, P::inPlace}},
        {A::playfulHobby, {{14, -24, -4, 8}, false, P::inPlace}},
        {A::watchHobby, {{-2, 0, -20, -6}, true, P::inPlace}},
        {A::groomHobby, {{2, -4, -6, -10}, true, P::inPlace}},
        {A::idleVariant, {{0, -2, -2, -2}, true, P::inPlace}},
        {A::sit, {{-19, 0, 0, -16}, true, P::inPlace}},
        {A::hop, {{25, -16, 0, 4}, false, P::inPlace}},
        {A::expressiveHold, {{4, -8, -4, 2}, true, P::inPlace}},
        {A::shortStroll, {{4, -4, -6, 2}, false, P::nearby}},
        {A::freeRoam, {{11, -8, -16, 6}, false, P::roaming}},
        {A::windowPerch, {{28, 0, -18, -2}, false, P::windowPerch}},
        {A::contextExcursion, {{17, -4, -18, 4}, false, P::perch}},
        {A::specialEvent, {{4, -10, -10, 2}, false, P::inPlace}},
    };
}

std::map<QString, BehaviorArchetype> standardFamilyArchetypes()
{
    std::map<QString, BehaviorArchetype> result;
    const auto add = [&](BehaviorArchetype archetype, std::initializer_list<const char*> families) {
        for (const char* family : families)
            result.emplace(QString::fromLatin1(family), archetype);
    };
    add(A::focusHobby, {"reading", "working", "drawing"});
    add(A::restNap, {"napping", "sleeping", "bed"});
    add(A::calmHobby, {"popcorn", "relaxing", "couch_sitting"});
    add(A::playfulHobby, {"playing", "videogame", "scrolling", "fishing", "digging", "music", "dancing_A",
                          "dancing_B", "backflip", "spin", "happy_jump", "gives_paw"});
    add(A::groomHobby, {"cleaning", "chef"});
    return result;
}

std::map<TimeOfDayPhase, std::map<BehaviorArchetype, double>> standardTimeOfDayWeights()
{
    // Columns: morning, midday, evening, night.
    struct Row
    {
        BehaviorArchetype archetype;
        double weights[4];
    };
    static constexpr Row rows[] = {
        {A::restNap, {0.9, 0.6, 1.3, 3.0}},      {A::calmHobby, {1.1, 0.9, 1.3, 1.6}},
        {A::focusHobby, {1.2, 1.1, 1.0, 1.0}},   {A::playfulHobby, {1.1, 1.4, 0.9, 0.35}},
        {A::watchHobby, {1.0, 1.0, 1.3, 1.2}},   {A::groomHobby, {1.2, 1.0, 0.9, 0.7}},
        {A::idleVariant, {0.4, 0.4, 0.4, 0.5}},  {A::sit, {0.4, 0.32, 0.5, 1.4}},
        {A::hop, {1.0, 1.4, 0.8, 0.3}},          {A::expressiveHold, {1.0, 1.1, 1.0, 0.9}},
        {A::shortStroll, {1.1, 1.2, 0.9, 0.4}},  {A::freeRoam, {0.9, 1.1, 0.8, 0.4}},
        {A::windowPerch, {1.0, 1.0, 0.9, 0.5}},  {A::contextExcursion, {1.0, 1.2, 0.9, 0.5}},
        {A::specialEvent, {0.9, 1.2, 1.0, 0.3}},
    };
    std::map<TimeOfDayPhase, std::map<BehaviorArchetype, double>> result;
    const auto phases = allCases<TimeOfDayPhase>;
    for (const Row& row : rows)
        for (std::size_t column = 0; column < phases.size(); ++column)
            result[phases[column]][row.archetype] = row.weights[column];
    return result;
}

CompanionBehaviorTuning makeStandard()
{
    CompanionBehaviorTuning tuning;
    tuning.growthRates = {0.03, 0.045, 0.038, 0.03};
    tuning.nightSetpointDelta = {20, -10, -5, -5};
    tuning.daySetpointDelta = {-10, 10, 5, 0};
    tuning.urgencyCurve = {{0, 0}, {20, 3}, {40, 9}, {60, 20}, {80, 40}, {100, 72}};
    tuning.archetypeProfiles = standardProfiles();
    tuning.familyArchetypes = standardFamilyArchetypes();
    tuning.followUpMatrix = {
        {A::restNap, {{A::expressiveHold, 8}, {A::sit, 6}, {A::calmHobby, 6}, {A::idleVariant, 3}}},
        {A::playfulHobby, {{A::sit, 8}, {A::calmHobby, 6}, {A::expressiveHold, 5}, {A::restNap, 4}}},
        {A::hop, {{A::sit, 6}, {A::calmHobby, 5}, {A::expressiveHold, 4}}},
    };
    tuning.inertiaMargin = 6.0;
    tuning.presenceActiveThreshold = 45.0;
    tuning.presenceAwayThreshold = 300.0;
    tuning.presenceMultipliers = {
        {UserPresence::active,
         {{P::inPlace, 1.0}, {P::nearby, 0.18}, {P::roaming, 0}, {P::perch, 0}, {P::windowPerch, 0}}},
        {UserPresence::idle,
         {{P::inPlace, 1.0}, {P::nearby, 0.7}, {P::roaming, 0.45}, {P::perch, 0.6}, {P::windowPerch, 0.6}}},
        {UserPresence::away,
         {{P::inPlace, 1.0}, {P::nearby, 1.0}, {P::roaming, 1.0}, {P::perch, 1.0}, {P::windowPerch, 1.0}}},
    };
    tuning.timeOfDayWeights = standardTimeOfDayWeights();
    tuning.topN = 3;
    tuning.activityHoldScale = 4.0;
    return tuning;
}

} // namespace

const CompanionBehaviorTuning& CompanionBehaviorTuning::standard()
{
    static const CompanionBehaviorTuning tuning = makeStandard();
    return tuning;
}

double CompanionBehaviorTuning::urgency(double deficit) const
{
    if (urgencyCurve.empty())
        return 0;
    const double x = std::clamp(deficit, 0.0, 100.0);
    if (urgencyCurve.front().deficit >= x)
        return urgencyCurve.front().urgency;
    for (std::size_t index = 1; index < urgencyCurve.size(); ++index) {
        const UrgencyCurvePoint& upper = urgencyCurve[index];
        if (upper.deficit < x)
            continue;
        const UrgencyCurvePoint& lower = urgencyCurve[index - 1];
        const double span = upper.deficit - lower.deficit;
        if (span > 0)
            return lower.urgency + (upper.urgency - lower.urgency) * (x - lower.deficit) / span;
        return upper.urgency;
    }
    return urgencyCurve.back().urgency;
}

BehaviorArchetype CompanionBehaviorTuning::archetype(const QString& familyID,
                                                     const std::optional<QString>& emote) const
{
    if (const auto found = familyArchetypes.find(familyID); found != familyArchetypes.end())
        return found->second;
    if (!emote)
        return A::calmHobby;
    const QString word = emote->toLower();
    if (word == QLatin1String("tired"))
        return A::restNap;
    if (word == QLatin1String("cozy"))
        return A::calmHobby;
    if (word == QLatin1String("playful") || word == QLatin1String("happy"))
        return A::playfulHobby;
    if (word == QLatin1String("focused"))
        return A::focusHobby;
    if (word == QLatin1String("watch"))
        return A::watchHobby;
    return A::calmHobby;
}

UserPresence CompanionBehaviorTuning::presence(double secondsSinceLastInput) const
{
    if (secondsSinceLastInput < presenceActiveThreshold)
        return UserPresence::active;
    if (secondsSinceLastInput < presenceAwayThreshold)
        return UserPresence::idle;
    return UserPresence::away;
}

CompanionNeedsVector CompanionBehaviorTuning::setPoints(TimeOfDayPhase phase) const
{
    CompanionNeedsVector delta;
    if (phase == TimeOfDayPhase::midday)
        delta = daySetpointDelta;
    else if (phase == TimeOfDayPhase::night)
        delta = nightSetpointDelta;
    const auto point = [](double change) { return std::clamp(50 + change, 0.0, 100.0); };
    return {point(delta.energy), point(delta.play), point(delta.curiosity), point(delta.comfort)};
}

BehaviorPlace CompanionBehaviorTuning::place(BehaviorArchetype archetype) const
{
    const auto found = archetypeProfiles.find(archetype);
    return found == archetypeProfiles.end() ? P::inPlace : found->second.place;
}

} // namespace plumora
