#pragma once

#include "PlumoraCore/Models/PlumoraV1MissionFeature.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace plumora {

// One mission of a journey day.
struct PlumoraDailyMissionDefinition
{
    // "d" + day + "-" + library quest ID: "d1-adopt".
    QString id;
    QString title;
    QString objective;
    QString specNote;
    PlumoraV1MissionFeature feature = PlumoraV1MissionFeature::selfConfirm;
    qint64 rewardTokens = 0;
    std::optional<QString> helpNote;
    // Tokens the user is expected to spend in the shop to finish it.
    std::optional<qint64> spendCost;
    // Progress needed; absent means 1.
    std::optional<qint64> goalValue;
    // Does not hold the journey back.
    bool optional = false;

    bool operator==(const PlumoraDailyMissionDefinition&) const = default;
};

// One of the 30 days of the tutorial journey.
struct PlumoraTutorialMissionDay
{
    qint64 day = 0;
    QString title;
    std::vector<PlumoraDailyMissionDefinition> missions;

    bool operator==(const PlumoraTutorialMissionDay&) const = default;
};

// How a monthly mission's progress is counted (goal in brackets).
struct PlumoraMonthlyGiftCount
{
    qint64 total = 0; // [total]
    bool operator==(const PlumoraMonthlyGiftCount&) const = default;
};
struct PlumoraMonthlyConversationStreak
{
    qint64 days = 0; // [days]
    qint64 minimumMessagesPerDay = 0;
    bool operator==(const PlumoraMonthlyConversationStreak&) const = default;
};
struct PlumoraMonthlySocialShareAny // [1]
{
    bool operator==(const PlumoraMonthlySocialShareAny&) const = default;
};
using PlumoraMonthlyMissionProgressContract =
    std::variant<PlumoraMonthlyGiftCount, PlumoraMonthlyConversationStreak, PlumoraMonthlySocialShareAny>;

namespace PlumoraMonthlyMissionProgressContracts {
qint64 goalValue(const PlumoraMonthlyMissionProgressContract& contract);
} // namespace PlumoraMonthlyMissionProgressContracts

struct PlumoraMonthlyMissionDefinition
{
    QString id;
    QString title;
    QString objective;
    PlumoraMonthlyMissionProgressContract progressContract;
    PlumoraV1MissionFeature feature = PlumoraV1MissionFeature::selfConfirm;

    bool operator==(const PlumoraMonthlyMissionDefinition&) const = default;
};

struct PlumoraMonthlyMissionSet
{
    // The month key: "2026-05".
    QString id;
    QString title;
    std::vector<PlumoraMonthlyMissionDefinition> missions;
    QString allCompleteReward;

    bool operator==(const PlumoraMonthlyMissionSet&) const = default;
};

// The mission content compiled into the program: the library of tutorial quests arranged into
// the 30-day journey, and the monthly sets. Built once on first use.
namespace PlumoraV1MissionCatalog {

// The host the quest of visiting the product's web site names.
inline constexpr auto defaultProductSiteHost = "fablewisp.app";
// Sets that host (a blank one keeps the default); it takes effect only before the catalog's
// first use (start-up sets it from the runtime configuration). False when the journey was
// already built with another host.
bool setProductSiteHost(const QString& host);
QString productSiteHost();

// The 30 days in day order.
const std::vector<PlumoraTutorialMissionDay>& tutorialWeek();
// None for a number outside 1 to 30.
std::optional<PlumoraTutorialMissionDay> tutorialDay(qint64 day);
const std::vector<PlumoraMonthlyMissionSet>& monthlySets();
// The set whose ID is the month key "%04d-%02d", or none.
std::optional<PlumoraMonthlyMissionSet> monthlySet(int year, int month);
// The month's own set, else the latest set of an earlier month; none before the first set.
std::optional<PlumoraMonthlyMissionSet> monthlySetInEffect(int year, int month);

} // namespace PlumoraV1MissionCatalog

struct PlumoraQuestChestReward
{
    qint64 tokens = 0;
    qint64 parts = 0;
    bool operator==(const PlumoraQuestChestReward&) const = default;
};

// The mystery chests some journey days offer.
namespace PlumoraQuestChestCatalog {

// Days whose completion seals the chest that opens with the next day's quests.
const std::set<qint64>& sealedChestEarnDays();
const std::map<qint64, PlumoraQuestChestReward>& chestsByDay();
bool sealsChestForNextDay(qint64 tutorialDay);
std::optional<PlumoraQuestChestReward> chest(qint64 tutorialDay);

} // namespace PlumoraQuestChestCatalog

} // namespace plumora
