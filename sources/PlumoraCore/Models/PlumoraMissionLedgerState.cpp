#include "PlumoraCore/Models/PlumoraMissionLedgerState.h"

#include "PlumoraAppSupport/JsonRecord.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include <QLocale>

#include <algorithm>

namespace plumora {

namespace {

constexpr qint64 kJourneyDays = 30;
constexpr qint64 kRewardXPPerMission = 10;
constexpr qint64 kTutorialBonusTokens = 15;

QDate localDate(const QDateTime& instant, const QTimeZone& calendar)
{
    return instant.toTimeZone(calendar).date();
}

bool sameLocalDay(const ReferenceDate& instant, const QDate& day, const QTimeZone& calendar)
{
    return localDate(instant.toDateTime(), calendar) == day;
}

bool sameLocalMonth(const QDateTime& instant, const QDate& day, const QTimeZone& calendar)
{
    const QDate date = localDate(instant, calendar);
    return date.year() == day.year() && date.month() == day.month();
}

// Drawn without chance from the day and the mission, so the same mission on the same day gives
// the same food on every computer.
PlumoraInventoryFood rewardFood(const QString& dayKey, const QString& missionID)
{
    constexpr auto foods = allCases<PlumoraInventoryFood>;
    const std::uint64_t hash = PlumoraMissionLedgerState::stableHash64(dayKey + QLatin1Char('-') + missionID);
    return foods[hash % foods.size()];
}

PlumoraMissionLedgerEntry missionEntry(const PlumoraDailyMissionDefinition& definition, const QString& dayKey,
                                       qint64 acceptedFriendCount, bool friendRosterLoaded)
{
    PlumoraMissionLedgerEntry entry;
    entry.id = definition.id;
    entry.title = definition.title;
    entry.objective = definition.objective;
    entry.specNote = definition.specNote;
    entry.feature = definition.feature;
    entry.goalValue = definition.goalValue.value_or(1);
    entry.rewardXP = kRewardXPPerMission;
    entry.rewardFood = rewardFood(dayKey, definition.id);
    entry.rewardTokens = definition.rewardTokens;
    if (definition.feature == PlumoraV1MissionFeature::friendRosterGoal && friendRosterLoaded)
        entry.rosterBaseline = acceptedFriendCount;
    if (definition.optional)
        entry.optional = true;
    return entry;
}

PlumoraDailyMissionSetState tutorialDaySet(const PlumoraTutorialMissionDay& day, const QDateTime& todayStart,
                                           const QString& dayKey, qint64 acceptedFriendCount,
                                           bool friendRosterLoaded)
{
    PlumoraDailyMissionSetState set;
    set.startOfDay = ReferenceDate(todayStart);
    set.source = PlumoraDailyMissionSource::tutorial;
    set.title = day.title;
    set.tutorialDay = day.day;
    qint64 rewardXP = 0;
    bool grantsPart = false;
    for (const PlumoraDailyMissionDefinition& definition : day.missions) {
        set.missions.push_back(missionEntry(definition, dayKey, acceptedFriendCount, friendRosterLoaded));
        rewardXP += set.missions.back().rewardXP;
        grantsPart = grantsPart || definition.feature == PlumoraV1MissionFeature::collectionPartEarn;
    }
    set.rewardSummary = QStringLiteral("Each mission grants 5 to 20 XP and a random food item.");
    set.allCompleteBonusSummary =
        QStringLiteral("Finish all %1 for the 2x XP bond bonus and a 10% higher chance of rarer daily "
                       "treasure items.")
            .arg(set.missions.size());
    set.allCompleteBonusXP = 2 * rewardXP;
    set.allCompleteBonusClaimed = false;
    set.allCompleteBonusTokens = kTutorialBonusTokens;
    set.allCompleteBonusPart = grantsPart;
    return set;
}

PlumoraDailyMissionSetState journeyCompleteSet(const QDateTime& todayStart)
{
    PlumoraDailyMissionSetState set;
    set.startOfDay = ReferenceDate(todayStart);
    set.source = PlumoraDailyMissionSource::standard;
    set.title = QStringLiteral("Congratulations! You've completed the 30 day quests!");
    set.allCompleteBonusTokens = 0;
    set.allCompleteBonusPart = false;
    set.tutorialJourneyComplete = true;
    return set;
}

bool journeyDayCleared(const PlumoraDailyMissionSetState& set)
{
    return !set.missions.empty() && std::all_of(set.missions.begin(), set.missions.end(),
                                                [](const PlumoraMissionLedgerEntry& mission) {
                                                    return mission.claimed ||
                                                           mission.optional.value_or(false);
                                                });
}

// The same journey day on a new date; a part the day asked for arrives with the day's chest, so
// its mission counts as done.
PlumoraDailyMissionSetState carriedOver(PlumoraDailyMissionSetState set, const QDateTime& todayStart)
{
    set.startOfDay = ReferenceDate(todayStart);
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        if (mission.feature == PlumoraV1MissionFeature::collectionPartEarn && !mission.completed) {
            mission.progressValue = mission.goalValue;
            mission.completed = true;
        }
    }
    return set;
}

} // namespace

PlumoraMissionLedgerState
PlumoraMissionLedgerState::resolved(bool authenticated, const QDateTime& now, const QTimeZone& calendar,
                                    qint64 activeCompanionCare, qint64 activeCompanionLevel,
                                    qint64 activeAcceptedFriendCount, bool friendRosterLoaded) const
{
    if (!authenticated)
        return *this;
    PlumoraMissionLedgerState ledger = *this;
    ledger.tutorialSeedVersion = currentTutorialSeedVersion;
    if (!ledger.tutorialAnchorDate)
        ledger.tutorialAnchorDate = ReferenceDate(localDate(now, calendar).startOfDay(calendar));
    const QDateTime anchor =
        localDate(ledger.tutorialAnchorDate->toDateTime(), calendar).startOfDay(calendar);
    ledger.dailyMissionSet =
        resolveDailyMissionSet(ledger.dailyMissionSet, anchor, now, calendar, activeCompanionCare,
                               activeCompanionLevel, activeAcceptedFriendCount, friendRosterLoaded);
    ledger.monthlyMissionSet =
        resolveMonthlyMissionSet(ledger.monthlyMissionSet, now, calendar, ledger.lastResolvedAt);
    ledger.lastResolvedAt = ReferenceDate(now);
    return ledger;
}

PlumoraDailyMissionSetState PlumoraMissionLedgerState::resolveDailyMissionSet(
    const std::optional<PlumoraDailyMissionSetState>& existing, const QDateTime& tutorialAnchorDate,
    const QDateTime& now, const QTimeZone& calendar, qint64 /*activeCompanionCare*/,
    qint64 /*activeCompanionLevel*/, qint64 activeAcceptedFriendCount, bool friendRosterLoaded)
{
    const QDate today = localDate(now, calendar);
    const QDateTime todayStart = today.startOfDay(calendar);
    if (existing && sameLocalDay(existing->startOfDay, today, calendar))
        return *existing;

    qint64 dayNumber = 1;
    if (existing && existing->source == PlumoraDailyMissionSource::tutorial && existing->tutorialDay) {
        // However many days have passed, the journey moves on by one day, and only once the
        // day's required missions are claimed.
        if (!journeyDayCleared(*existing))
            return carriedOver(*existing, todayStart);
        dayNumber = *existing->tutorialDay + 1;
    } else {
        // Calendar days, not elapsed hours, so a daylight-saving change counts no extra day.
        const QDate anchorDay = localDate(tutorialAnchorDate, calendar);
        const qint64 days = anchorDay.isValid() && today.isValid() ? anchorDay.daysTo(today) : 0;
        dayNumber = std::max<qint64>(days + 1, 1);
    }

    if (dayNumber <= kJourneyDays) {
        if (const std::optional<PlumoraTutorialMissionDay> day =
                PlumoraV1MissionCatalog::tutorialDay(dayNumber))
            return tutorialDaySet(*day, todayStart, localDayKey(now, calendar), activeAcceptedFriendCount,
                                  friendRosterLoaded);
    }
    return journeyCompleteSet(todayStart);
}

std::optional<PlumoraMonthlyMissionSetState> PlumoraMissionLedgerState::resolveMonthlyMissionSet(
    const std::optional<PlumoraMonthlyMissionSetState>& existing, const QDateTime& now,
    const QTimeZone& calendar, const std::optional<ReferenceDate>& lastResolvedAt)
{
    const QDate today = localDate(now, calendar);
    if (!today.isValid())
        return existing;
    const QString monthKey = QString::asprintf("%04d-%02d", today.year(), today.month());
    if (const auto set = PlumoraV1MissionCatalog::monthlySetInEffect(today.year(), today.month())) {
        const bool ownSet = set->id == monthKey;
        // A month without a set of its own runs the latest one again, from the start: the card
        // promises a reset when each month begins. A ledger never resolved before is not reset.
        const bool resolvedThisMonth =
            ownSet || !lastResolvedAt || sameLocalMonth(lastResolvedAt->toDateTime(), today, calendar);
        if (existing && existing->catalogID == set->id &&
            existing->availability == PlumoraMonthlyMissionAvailability::currentMonth && resolvedThisMonth)
            return existing;
        PlumoraMonthlyMissionSetState fresh =
            freshMonthlyMissionSet(*set, PlumoraMonthlyMissionAvailability::currentMonth);
        if (!ownSet)
            fresh.title = QLocale(QLocale::English).toString(today, QStringLiteral("MMMM yyyy"));
        return fresh;
    }

    // Before the first set: preview the first later one.
    std::vector<const PlumoraMonthlyMissionSet*> sets;
    for (const PlumoraMonthlyMissionSet& set : PlumoraV1MissionCatalog::monthlySets())
        sets.push_back(&set);
    std::sort(sets.begin(), sets.end(), [](const auto* a, const auto* b) { return a->id < b->id; });
    const auto next =
        std::find_if(sets.begin(), sets.end(), [&](const auto* set) { return set->id > monthKey; });
    if (next == sets.end())
        return std::nullopt;
    if (existing && existing->catalogID == (*next)->id &&
        existing->availability == PlumoraMonthlyMissionAvailability::upcomingPreview)
        return existing;
    return freshMonthlyMissionSet(**next, PlumoraMonthlyMissionAvailability::upcomingPreview);
}

PlumoraMonthlyMissionSetState
PlumoraMissionLedgerState::freshMonthlyMissionSet(const PlumoraMonthlyMissionSet& set,
                                                  PlumoraMonthlyMissionAvailability availability)
{
    PlumoraMonthlyMissionSetState state;
    state.catalogID = set.id;
    state.title = set.title;
    state.availability = availability;
    state.allCompleteReward = set.allCompleteReward;
    for (const PlumoraMonthlyMissionDefinition& mission : set.missions) {
        PlumoraMissionLedgerEntry entry;
        entry.id = mission.id;
        entry.title = mission.title;
        entry.objective = mission.objective;
        entry.specNote = QStringLiteral("Monthly mystery mission");
        entry.feature = mission.feature;
        entry.goalValue = PlumoraMonthlyMissionProgressContracts::goalValue(mission.progressContract);
        entry.rewardXP = 0;
        entry.rewardTokens = 0;
        state.missions.push_back(std::move(entry));
    }
    return state;
}

QString PlumoraMissionLedgerState::localDayKey(const QDateTime& date, const QTimeZone& calendar)
{
    const QDate day = localDate(date, calendar);
    if (!day.isValid())
        return QStringLiteral("0000-00-00");
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QDateTime PlumoraMissionLedgerState::nextLocalMonthStart(const QDateTime& date, const QTimeZone& calendar)
{
    const QDate day = localDate(date, calendar);
    const QDate firstOfMonth(day.year(), day.month(), 1);
    const QDateTime monthStart =
        firstOfMonth.isValid() ? firstOfMonth.startOfDay(calendar) : day.startOfDay(calendar);
    const QDateTime next = firstOfMonth.addMonths(1).startOfDay(calendar);
    return next.isValid() ? next : monthStart;
}

std::uint64_t PlumoraMissionLedgerState::stableHash64(const QString& text)
{
    return stableHash64(QByteArrayView(text.toUtf8()));
}

} // namespace plumora

PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraMissionLedgerEntry);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraDailyMissionSetState);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraMonthlyMissionSetState);
PLUMORA_JSON_RECORD_INSTANTIATE(plumora::PlumoraMissionLedgerState);
