#pragma once

// The constant form of a family's activity tables: one row per activity, and per context
// category the activities of the returned array with their weights. Private to the tables.

#include "PlumoraCompanionKit/Semantics/ReviewedBriskoDesktopActivity.h"

namespace plumora::ReviewedDesktopActivityTables {

struct ReviewedActivityOptionSpec
{
    const char16_t* animationName;
    double weight;
};

struct ReviewedActivityRowSpec
{
    const char16_t* familyID;
    const char16_t* emote;
    const char16_t* statusAfterName; // begins with a blank
    const char16_t* phase1;          // nullptr: none
    std::vector<ReviewedActivityOptionSpec> phase2Loops;
    std::vector<ReviewedActivityOptionSpec> phase2Variations;
    const char16_t* phase3;
    const char16_t* oneShotAnimationName;
    ReviewedBriskoSecondsRange holdRange;
    ReviewedBriskoSecondsRange phase2GapRange;
    double phase2VariationChance;
    bool interruptsForConversationReply;
};

struct ReviewedCategoryRowSpec
{
    std::vector<CompanionContextCategory> categories;
    std::vector<ReviewedActivityOptionSpec> activities; // family id and weight
};

struct ReviewedActivityTableSpec
{
    std::vector<ReviewedActivityRowSpec> activities;
    std::vector<ReviewedCategoryRowSpec> categories;
};

const ReviewedActivityTableSpec& waddloTable();
const ReviewedActivityTableSpec& zuvaTable();
const ReviewedActivityTableSpec& pebblePalsTable();
const ReviewedActivityTableSpec& dogeTable();
const ReviewedActivityTableSpec& mopwellTable();
const ReviewedActivityTableSpec& doruTable();
const ReviewedActivityTableSpec& snuggletsTable();

// The category's array, built afresh: statuses begin with `companionName`, clip names with
// `clipPrefix` (empty except for the PebblePals family).
std::vector<ReviewedBriskoDesktopActivityDescriptor> build(const ReviewedActivityTableSpec& table,
                                                           CompanionContextCategory category,
                                                           const QString& companionName,
                                                           const QString& clipPrefix = {});

} // namespace plumora::ReviewedDesktopActivityTables
