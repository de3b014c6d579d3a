#include "PlumoraCore/Models/PlumoraMonthlyMissionProgress.h"

#include "PlumoraCore/Models/PlumoraMissionProgressRules.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include <QStringList>

#include <algorithm>

namespace plumora::PlumoraMonthlyMissionProgress {

namespace {

constexpr int kMaximumSettlingPasses = 4;

bool hasID(const PlumoraMissionLedgerEntry& mission, const char* id)
{
    return mission.id == QLatin1String(id);
}

QDate calendarDate(const QDateTime& instant, const QTimeZone& calendar)
{
    return instant.toTimeZone(calendar).date();
}

// Two or more calendar days since the last qualified day: the streak is over. A key that does
// not parse leaves it standing.
bool breakStreakIfLapsed(PlumoraMonthlyMissionSetState& set, const QString& todayKey, const QDate& today,
                         const QTimeZone& calendar)
{
    if (!set.lastQualifiedConversationDayKey || *set.lastQualifiedConversationDayKey == todayKey)
        return false;
    const auto last = localDate(*set.lastQualifiedConversationDayKey, calendar);
    if (!last || calendarDate(*last, calendar).daysTo(today) < 2 || set.qualifiedConversationStreak == 0)
        return false;
    set.qualifiedConversationStreak = 0;
    return true;
}

bool todayQualifies(const PlumoraMonthlyMissionSetState& set, const QString& todayKey, qint64 minimum)
{
    const auto count = set.companionConversationMessageCountsByLocalDay.find(todayKey);
    if (count == set.companionConversationMessageCountsByLocalDay.end())
        return minimum < 1;
    return count->second >= minimum;
}

// A qualified today continues a streak whose last day was yesterday, else starts one.
bool advanceStreak(PlumoraMonthlyMissionSetState& set, const QString& todayKey, const QDate& today,
                   const QTimeZone& calendar)
{
    if (set.lastQualifiedConversationDayKey == todayKey)
        return false;
    const auto last = set.lastQualifiedConversationDayKey
                          ? localDate(*set.lastQualifiedConversationDayKey, calendar)
                          : std::nullopt;
    const bool continues = last && calendarDate(*last, calendar).addDays(1) == today;
    const qint64 streak = continues ? set.qualifiedConversationStreak + 1 : 1;
    const bool changed = streak != set.qualifiedConversationStreak;
    set.qualifiedConversationStreak = streak;
    set.lastQualifiedConversationDayKey = todayKey;
    return changed;
}

bool claimMissionsAtGoal(PlumoraMonthlyMissionSetState& set, std::vector<QString>& claimed)
{
    bool changed = false;
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        if (mission.progressValue < mission.goalValue)
            continue;
        mission.completed = true;
        if (mission.claimed)
            continue;
        mission.claimed = true;
        claimed.push_back(mission.id);
        changed = true;
    }
    return changed;
}

bool markAllComplete(PlumoraMonthlyMissionSetState& set)
{
    const bool allClaimed =
        std::all_of(set.missions.begin(), set.missions.end(),
                    [](const PlumoraMissionLedgerEntry& mission) { return mission.claimed; });
    if (set.allCompleteRewardClaimed || set.missions.empty() || !allClaimed)
        return false;
    set.allCompleteRewardClaimed = true;
    return true;
}

} // namespace

void recordCompanionMessages(PlumoraMonthlyMissionSetState& set, qint64 count, const QDateTime& now,
                             const QTimeZone& calendar)
{
    if (count < 1)
        return;
    const QString today = PlumoraMissionLedgerState::localDayKey(now, calendar);
    for (const PlumoraMissionLedgerEntry& mission : set.missions) {
        if (hasID(mission, bestFriendsForeverID))
            set.companionConversationMessageCountsByLocalDay[today] += count;
    }
}

void recordFriendGifts(PlumoraMonthlyMissionSetState& set, qint64 count)
{
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        if (hasID(mission, theGenerousOneID))
            PlumoraMissionProgressRules::add(mission, count);
    }
}

void recordMediaShared(PlumoraMonthlyMissionSetState& set)
{
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        if (hasID(mission, showMeToTheWorldID))
            PlumoraMissionProgressRules::complete(mission);
    }
}

std::optional<QDateTime> localDate(const QString& dayKey, const QTimeZone& calendar)
{
    const QStringList pieces = dayKey.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    int numbers[3] = {};
    for (int index = 0; index < 3; ++index) {
        bool decimal = false;
        numbers[index] = pieces.at(index).toInt(&decimal, 10);
        if (!decimal)
            return std::nullopt;
    }
    const QDate date(numbers[0], numbers[1], numbers[2]);
    if (!date.isValid())
        return std::nullopt;
    return date.startOfDay(calendar);
}

std::optional<qint64> conversationMinimumMessages(const QString& missionID)
{
    for (const PlumoraMonthlyMissionSet& set : PlumoraV1MissionCatalog::monthlySets()) {
        for (const PlumoraMonthlyMissionDefinition& mission : set.missions) {
            if (mission.id != missionID)
                continue;
            if (const auto* streak = std::get_if<PlumoraMonthlyConversationStreak>(&mission.progressContract))
                return streak->minimumMessagesPerDay;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool reconcileDerivedProgress(PlumoraMonthlyMissionSetState& set, const QDateTime& now,
                              const QTimeZone& calendar)
{
    const QString todayKey = PlumoraMissionLedgerState::localDayKey(now, calendar);
    const QDate today = calendarDate(now, calendar);
    bool changed = breakStreakIfLapsed(set, todayKey, today, calendar);
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        if (!hasID(mission, bestFriendsForeverID))
            continue;
        const qint64 minimum =
            conversationMinimumMessages(mission.id).value_or(fallbackMinimumMessagesPerDay);
        if (todayQualifies(set, todayKey, minimum))
            changed = advanceStreak(set, todayKey, today, calendar) || changed;
        changed =
            PlumoraMissionProgressRules::setDerived(mission, set.qualifiedConversationStreak) || changed;
    }
    return changed;
}

Settlement settle(PlumoraMonthlyMissionSetState& set, const QDateTime& now, const QTimeZone& calendar)
{
    Settlement settlement;
    for (int pass = 0; pass < kMaximumSettlingPasses; ++pass) {
        bool changed = reconcileDerivedProgress(set, now, calendar);
        changed = claimMissionsAtGoal(set, settlement.claimedMissionIDs) || changed;
        changed = markAllComplete(set) || changed;
        if (!changed)
            break;
        settlement.changed = true;
    }
    return settlement;
}

} // namespace plumora::PlumoraMonthlyMissionProgress
