#pragma once

#include "PlumoraCore/Behavior/BehaviorArchetype.h"
#include "PlumoraCore/Behavior/CompanionNeeds.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace plumora {

// The one table of numbers behind the behaviour model: how needs grow and where they settle,
// what each archetype does to them, where and when it is welcome, and how the final pick is made.
// `standard()` is the only instance in use; nothing edits it at run time.
struct CompanionBehaviorTuning
{
    struct UrgencyCurvePoint
    {
        double deficit = 0;
        double urgency = 0;
        bool operator==(const UrgencyCurvePoint&) const = default;
    };

    struct ArchetypeProfile
    {
        // What each deficit undergoes when a behaviour of the archetype completes.
        CompanionNeedsVector advertisement;
        bool isCalm = false;
        BehaviorPlace place = BehaviorPlace::inPlace;
        bool operator==(const ArchetypeProfile&) const = default;
    };

    // Deficit points gained per second.
    CompanionNeedsVector growthRates;
    // Added to 50 for the night and the midday set points.
    CompanionNeedsVector nightSetpointDelta;
    CompanionNeedsVector daySetpointDelta;
    // Ascending by deficit.
    std::vector<UrgencyCurvePoint> urgencyCurve;
    std::map<BehaviorArchetype, ArchetypeProfile> archetypeProfiles;
    // Activity family id (exact, case-sensitive) to the archetype of its hobby.
    std::map<QString, BehaviorArchetype> familyArchetypes;
    // Bonus for a candidate following the previous archetype: previous → next → bonus.
    std::map<BehaviorArchetype, std::map<BehaviorArchetype, double>> followUpMatrix;
    // Bonus for a candidate that carries on the current behaviour line.
    double inertiaMargin = 0;
    // Seconds since the last input below which the user is active; at or above the second, away.
    double presenceActiveThreshold = 0;
    double presenceAwayThreshold = 0;
    // Score multiplier by presence and place; a candidate without a positive one is not offered.
    std::map<UserPresence, std::map<BehaviorPlace, double>> presenceMultipliers;
    // Score multiplier by phase and archetype; 1 when absent.
    std::map<TimeOfDayPhase, std::map<BehaviorArchetype, double>> timeOfDayWeights;
    // How many of the best-scored candidates the weighted pick draws from.
    int topN = 0;
    // Factor on a hold drawn from a hobby activity's hold range.
    double activityHoldScale = 1;

    bool operator==(const CompanionBehaviorTuning&) const = default;

    // Built once from constant tables on first use.
    static const CompanionBehaviorTuning& standard();

    // The urgency of a deficit (clamped to 0..100) on the curve, linearly interpolated; 0 for an
    // empty curve.
    double urgency(double deficit) const;
    // The archetype of a hobby activity: its family's, else by its emote word (lower-cased),
    // else calmHobby.
    BehaviorArchetype archetype(const QString& familyID, const std::optional<QString>& emote) const;
    // The presence for the seconds since the user's last input.
    UserPresence presence(double secondsSinceLastInput) const;
    // Where the needs settle in `phase`: 50 in the morning and evening, 50 plus the midday or
    // night delta otherwise, each clamped to 0..100.
    CompanionNeedsVector setPoints(TimeOfDayPhase phase) const;
    // The profile's place for `archetype`; inPlace when it has none.
    BehaviorPlace place(BehaviorArchetype archetype) const;
};

} // namespace plumora
