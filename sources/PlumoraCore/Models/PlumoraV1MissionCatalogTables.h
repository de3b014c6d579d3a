#pragma once

// The rows of the compiled-in mission content, as written in PlumoraV1MissionCatalogTables.cpp.
// Only the catalog reads them; it turns them into its values once.

#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

#include <span>

namespace plumora::PlumoraV1MissionTables {

// Where a text names the product's web site, "%1" stands for its host.
struct LibraryQuestRow
{
    const char* id;
    const char* title;
    PlumoraV1MissionFeature feature;
    int tokens;
    bool optional;
    int spendCost; // 0: none
    int goalValue; // 0: none (a goal of 1)
    const char* specNote;
    const char* objective;
    const char* helpNote;
};

struct JourneyDayRow
{
    int day;
    const char* title;
};

// One mission of a journey day, in order within its day.
struct JourneyReferenceRow
{
    int day;
    const char* questID;
    int tokenOverride;            // 0: the quest's tokens
    const char* specNoteOverride; // nullptr: the quest's note
};

enum class MonthlyContractKind { giftCount, dailyConversationStreak, socialShareAny };

struct MonthlySetRow
{
    const char* id;
    const char* title;
    const char* allCompleteReward;
};

struct MonthlyMissionRow
{
    const char* setID;
    const char* id;
    const char* title;
    const char* objective;
    MonthlyContractKind contract;
    int first;  // the gift total, or the streak's days
    int second; // the streak's minimum messages per day
    PlumoraV1MissionFeature feature;
};

struct ChestRow
{
    int day;
    int tokens;
    int parts;
};

std::span<const LibraryQuestRow> libraryQuests();
std::span<const JourneyDayRow> journeyDays();
std::span<const JourneyReferenceRow> journeyReferences();
std::span<const MonthlySetRow> monthlySets();
std::span<const MonthlyMissionRow> monthlyMissions();
std::span<const int> sealedChestEarnDays();
std::span<const ChestRow> chests();

} // namespace plumora::PlumoraV1MissionTables
