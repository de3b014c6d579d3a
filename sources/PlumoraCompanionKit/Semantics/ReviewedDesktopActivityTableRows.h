#pragma once

// The constant form of a family's activity tables: one row per activity, and per context
// category the activities of the returned array with their weights. Private to the tables.

#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

namespace plumora::ReviewedDesktopActivityTables {

struct ReviewedActivityOption
{
    const char16_t* animationName;
    double weight;
};

struct ReviewedActivityRow
{
    const char16_t* familyID;
    const char16_t* emote;
    const char16_t* statusAfterName; // begins with a blank
    const char16_t* phase1;          // nullptr: none
    std::vector<ReviewedActivityOption> phase2Loops;
    std::vector<ReviewedActivityOption> phase2Variations;
    const char16_t* phase3;
    const char16_t* oneShotAnimationName;
    ReviewedBriskoSecondsRange holdRange;
    ReviewedBriskoSecondsRange phase2GapRange;
    double phase2VariationChance;
    bool interruptsForConversationReply;
};

struct ReviewedCategoryRow
{
    std::vector<CompanionContextCategory> categories;
    std::vector<ReviewedActivityOption> activities; // family id and weight
};

struct ReviewedActivityTable
{
    std::vector<ReviewedActivityRow> activities;
    std::vector<ReviewedCategoryRow> categories;
};

const ReviewedActivityTable& waddloTable();
const ReviewedActivityTable& zuvaTable();
const ReviewedActivityTable& pebblePalsTable();
const ReviewedActivityTable& dogeTable();
const ReviewedActivityTable& mopwellTable();
const ReviewedActivityTable& doruTable();
const ReviewedActivityTable& snuggletsTable();

// The category's array, built afresh: statuses begin with `companionName`, clip names with
// `clipPrefix` (empty except for the PebblePals family).
std::vector<ReviewedBriskoDesktopActivityDescriptor> build(const ReviewedActivityTable& table,
                                                           CompanionContextCategory category,
                                                           const QString& companionName,
                                                           const QString& clipPrefix = {});

} // namespace plumora::ReviewedDesktopActivityTables
