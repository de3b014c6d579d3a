#pragma once

// Authored desktop activities of the companion families (settling onto a couch, reading, a
// short dance): the record of one activity, the clip names each family keeps for its
// activities, and the pack ids of the families whose packs share a table.

#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopCompanionDrag.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// One weighted clip of a phase-2 list, picked with weightedChoice.
struct ReviewedBriskoAnimationOption
{
    QString animationName;
    double weight = 0;
};

// A closed range of seconds.
struct ReviewedBriskoSecondsRange
{
    double lower = 0;
    double upper = 0;
};

// Phased (enter, loops, exit, optional variations), loop-only (loops without enter or exit) or
// one-shot (a single clip, everything else empty).
struct ReviewedBriskoDesktopActivityDescriptor
{
    QString familyID;
    // Relative weight among the family's activities for the category the table was built for.
    double weight = 0;
    QString emote;
    // The companion's display name followed by a fixed predicate.
    QString status;
    std::optional<QString> phase1;
    std::vector<ReviewedBriskoAnimationOption> phase2Loops;
    // One-off clips that interrupt the hold now and then.
    std::vector<ReviewedBriskoAnimationOption> phase2Variations;
    std::optional<QString> phase3;
    std::optional<QString> oneShotAnimationName;
    // The performer turns the companion first when it faces the other way; none means either.
    std::optional<DesktopCompanionFacing> requiredFacing;
    ReviewedBriskoSecondsRange holdRange;
    // The pause between two variation opportunities.
    ReviewedBriskoSecondsRange phase2GapRange;
    double phase2VariationChance = 0;
    // The activity always plays its exit before the companion answers in a conversation.
    bool interruptsForConversationReply = false;

    // Enter, loops, variations, exit, one-shot; repeats kept.
    std::vector<QString> allAnimationNames() const;
    // The clips that show the activity in progress: enter, loops, variations.
    std::vector<QString> restingLoopAnimationNames() const;
};

namespace ReviewedBriskoDesktopActivities {

// Packs of the PebblePals family; each prefixes its clips with its own id.
const QSet<QString>& pebblePalsPackIDs();
// Packs of the snugglets family, which share the "snugglets_" clips.
const QSet<QString>& snuggletsPackIDs();

// Clips a family keeps for its authored activities, out of role-based picks: exact names or
// case-sensitive prefixes.
bool isRestrictedDogeSemanticActivityAnimationName(const QString& name);
bool isRestrictedWaddloSemanticActivityAnimationName(const QString& name);
bool isRestrictedDoruSemanticActivityAnimationName(const QString& name);
bool isRestrictedSnuggletsSemanticActivityAnimationName(const QString& name);
// "peeking" anywhere (any case), or the pack id + "_" + an activity word + "_A_" as prefix.
bool isRestrictedPebblePalsSemanticActivityAnimationName(const QString& name, const QString& packID);

} // namespace ReviewedBriskoDesktopActivities

} // namespace plumora
