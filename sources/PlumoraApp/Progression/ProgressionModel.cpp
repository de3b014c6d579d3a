#include "PlumoraApp/Progression/ProgressionModel.h"

#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Progression/XPAwards.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserCalendar.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"
#include "PlumoraCore/Models/PlumoraMonthlyMissionProgress.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include <algorithm>

namespace plumora {

namespace {

using Feature = PlumoraV1MissionFeature;
namespace Matching = PlumoraMissionEventMatching;
using Kind = PlumoraMissionEvent::Kind;

// A claim can raise the level or care a derived mission reads; a longer chain finishes at the
// next recording.
constexpr int kMaximumSettlingPasses = 4;
constexpr qint64 kDefaultAllCompleteTokens = 15;

bool claimedOrOptional(const PlumoraMissionLedgerEntry& mission)
{
    return mission.claimed || mission.optional.value_or(false);
}

// The three kinds of event the month's missions count.
void applyToMonthlySet(const PlumoraMissionEvent& event, PlumoraMonthlyMissionSetState& set,
                       const QDateTime& now, const QTimeZone& calendar)
{
    if (event.kind == Kind::companionMessage)
        PlumoraMonthlyMissionProgress::recordCompanionMessages(set, event.amount, now, calendar);
    else if (event.kind == Kind::friendGift)
        PlumoraMonthlyMissionProgress::recordFriendGifts(set, event.amount);
    else if (event.kind == Kind::mediaShared)
        PlumoraMonthlyMissionProgress::recordMediaShared(set);
}

bool dataHas(const MacAgentToolResult& result, const char* key, const char* value)
{
    const auto found = result.data.find(QString::fromLatin1(key));
    return found != result.data.end() && found->second == QLatin1String(value);
}

constexpr qint64 kFirstJourneyDay = 1;
constexpr qint64 kLastJourneyDay = 30;

// The start of the local day that makes today journey day `day`; none when the calendar has no
// such date.
std::optional<QDateTime> anchorMakingToday(qint64 day, const QDateTime& now, const QTimeZone& calendar)
{
    const QDate anchorDay = now.toTimeZone(calendar).date().addDays(kFirstJourneyDay - day);
    if (!anchorDay.isValid())
        return std::nullopt;
    const QDateTime anchor = anchorDay.startOfDay(calendar);
    return anchor.isValid() ? std::optional(anchor) : std::nullopt;
}

} // namespace

MissionGrantSink::~MissionGrantSink() = default;
MissionEmberStreak::~MissionEmberStreak() = default;

ProgressionModel::ProgressionModel(ProgressionContext context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    connect(&m_context.userState, &UserStateModel::activeProgressionCompanionIDChanged, this,
            &ProgressionModel::activeCompanionIDChanged);
}

ProgressionModel::~ProgressionModel() = default;

QString ProgressionModel::activeCompanionID() const
{
    return m_context.userState.activeProgressionCompanionID();
}

XPFloatEvents* ProgressionModel::floatsForViews()
{
    return &m_context.xp.floats();
}

bool ProgressionModel::enabled(PlumoraFeatureAvailability PlumoraFeatureFlags::*flag) const
{
    return m_context.settings.featureFlags().*flag == PlumoraFeatureAvailability::enabled;
}

// --- Care: actions within their daily caps; the alerts follow the care values themselves.

void ProgressionModel::applyCareAction(PlumoraCareAction action, qint64 units, const QString& companionID,
                                       const QDateTime& now, const QTimeZone& calendar)
{
    const PlumoraCareGainRule& rule = PlumoraV1CareContract::gainRule(action);
    qint64 gain = 0;
    m_context.userState.updateCompanionCareState(companionID, [&](PlumoraCompanionCareState& state) {
        const QString dayPrefix = PlumoraMissionLedgerState::localDayKey(now, calendar) + u'|';
        // Yesterday's usage goes with the first action of a new day, even one that gains nothing.
        std::erase_if(state.dailyActionUsageByDay,
                      [&dayPrefix](const auto& entry) { return !entry.first.startsWith(dayPrefix); });
        if (rule.bypassesDailyCap) {
            gain = rule.pointsPerUnit * units;
        } else {
            const QString key = dayPrefix + rawValue(action);
            const qint64 used =
                state.dailyActionUsageByDay.contains(key) ? state.dailyActionUsageByDay[key] : 0;
            gain = std::min(std::max<qint64>(rule.dailyCap - used, 0), rule.pointsPerUnit * units);
            if (gain > 0)
                state.dailyActionUsageByDay[key] = used + gain;
        }
        if (gain > 0)
            state.care = std::min<qint64>(state.care + gain, 100);
    });
    // A capped action that gained nothing earns no XP; the award reads the raised care.
    const std::optional<qint64> xp = PlumoraV1XPContract::directInteractionXP(action);
    if (gain > 0 && xp && *xp > 0)
        m_context.xp.awardXP(*xp, companionID);
}

void ProgressionModel::applyCareActionToActiveCompanion(PlumoraCareAction action, qint64 units)
{
    applyCareAction(action, units, m_context.userState.activeProgressionCompanionID(), m_context.clock.now(),
                    m_context.calendar.timeZone());
}

// --- Missions: an event advances the day's missions, derived progress is read from care, level
// and settings, and every mission at its goal is claimed with its rewards.
void ProgressionModel::recordMissionEvent(const PlumoraMissionEvent& event, const QDateTime& now,
                                          const QTimeZone& calendar)
{
    if (!enabled(&PlumoraFeatureFlags::quests))
        return;
    const QString companionID = m_context.userState.activeProgressionCompanionID();
    m_context.userState.updateMissionLedgerState(now, calendar, [&](PlumoraMissionLedgerState& ledger) {
        if (ledger.dailyMissionSet) {
            Matching::applyToDailySet(event, *ledger.dailyMissionSet, now, calendar);
            settleDailySet(*ledger.dailyMissionSet, companionID, now, calendar, Claims::paying);
        }
        if (ledger.monthlyMissionSet) {
            applyToMonthlySet(event, *ledger.monthlyMissionSet, now, calendar);
            settleMonthlySet(*ledger.monthlyMissionSet, companionID, now, calendar, Claims::paying);
        }
    });
}

void ProgressionModel::recordMissionEvent(const PlumoraMissionEvent& event)
{
    recordMissionEvent(event, m_context.clock.now(), m_context.calendar.timeZone());
}

void ProgressionModel::setFriendRosterFacts(qint64 acceptedFriendCount, bool loaded)
{
    m_acceptedFriendCount = acceptedFriendCount;
    m_friendRosterLoaded = loaded;
}

void ProgressionModel::reconcileMissionLedgerStateIfNeeded(const QDateTime& now, const QTimeZone& calendar)
{
    if (!enabled(&PlumoraFeatureFlags::quests))
        return;
    const QString companionID = m_context.userState.activeProgressionCompanionID();
    m_context.userState.updateMissionLedgerState(now, calendar, [&](PlumoraMissionLedgerState& ledger) {
        if (ledger.dailyMissionSet)
            settleDailySet(*ledger.dailyMissionSet, companionID, now, calendar, Claims::paying);
        if (ledger.monthlyMissionSet)
            settleMonthlySet(*ledger.monthlyMissionSet, companionID, now, calendar, Claims::paying);
    });
}

void ProgressionModel::settleMonthlySet(PlumoraMonthlyMissionSetState& set, const QString& companionID,
                                        const QDateTime& now, const QTimeZone& calendar, Claims claims)
{
    const PlumoraMonthlyMissionProgress::Settlement settlement =
        PlumoraMonthlyMissionProgress::settle(set, now, calendar);
    // The month's claims pay nothing but the analytics event, and the copy shown sends none.
    if (claims == Claims::markingOnly)
        return;
    for (const QString& missionID : settlement.claimedMissionIDs)
        Q_EMIT questClaimed(companionID, missionID, QStringLiteral("monthly"));
}

void ProgressionModel::settleDailySet(PlumoraDailyMissionSetState& set, const QString& companionID,
                                      const QDateTime& now, const QTimeZone& calendar, Claims claims)
{
    for (int pass = 0; pass < kMaximumSettlingPasses; ++pass) {
        const bool derived = reconcileDailyDerivedProgress(set, companionID);
        const bool claimed = autoClaimCompletedDailyMissions(set, companionID, now, calendar, claims);
        if (!derived && !claimed)
            return;
    }
}

bool ProgressionModel::reconcileDailyDerivedProgress(PlumoraDailyMissionSetState& set,
                                                     const QString& companionID) const
{
    const qint64 care = m_context.userState.companionCareState(companionID).care;
    const qint64 level = m_context.userState.companionProgressionState(companionID).level;
    const bool launchAtLogin = m_context.settings.launchAtLoginEnabled();
    bool changed = false;
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        // Friend-roster missions follow the roster, which this program does not load yet.
        if (mission.feature == Feature::friendRosterGoal)
            continue;
        if (mission.feature == Feature::launchAtLogin) {
            if (launchAtLogin)
                changed |= Matching::complete(mission);
            continue;
        }
        if (mission.id == u"d1-adopt")
            changed |= Matching::complete(mission);
        else if (mission.id == u"raise-care-above-70")
            changed |= Matching::setDerivedProgress(mission, care);
        else if (mission.id == u"reach-level-milestone")
            changed |= Matching::setDerivedProgress(mission, level);
    }
    return changed;
}

bool ProgressionModel::autoClaimCompletedDailyMissions(PlumoraDailyMissionSetState& set,
                                                       const QString& companionID, const QDateTime& now,
                                                       const QTimeZone& calendar, Claims claims)
{
    bool changed = false;
    for (PlumoraMissionLedgerEntry& mission : set.missions) {
        if (mission.progressValue < mission.goalValue)
            continue;
        if (mission.claimed) {
            mission.completed = true;
            continue;
        }
        claimDailyMission(mission, companionID, now, calendar, claims);
        changed = true;
    }

    // Finishing the rest of the day earns the part mission: the day's bonus carries a part.
    if (claims == Claims::paying) {
        const auto part = std::ranges::find_if(set.missions, [](const PlumoraMissionLedgerEntry& mission) {
            return mission.feature == Feature::collectionPartEarn && !mission.claimed;
        });
        if (part != set.missions.end()) {
            const bool restDone =
                std::ranges::all_of(set.missions, [&](const PlumoraMissionLedgerEntry& mission) {
                    return &mission == &*part || claimedOrOptional(mission);
                });
            if (restDone) {
                part->progressValue = part->goalValue;
                claimDailyMission(*part, companionID, now, calendar, claims);
                changed = true;
            }
        }
    }

    if (!set.allCompleteBonusClaimed && !set.missions.empty() &&
        std::ranges::all_of(set.missions, claimedOrOptional)) {
        if (claims == Claims::paying) {
            m_context.xp.awardXP(set.allCompleteBonusXP, companionID);
            if (enabled(&PlumoraFeatureFlags::questRewardBundle)) {
                const qint64 parts =
                    enabled(&PlumoraFeatureFlags::accessoryParts) && set.allCompleteBonusPart.value_or(false)
                        ? 1
                        : 0;
                m_context.grants.enqueueAllCompleteTokens(
                    set.allCompleteBonusTokens.value_or(kDefaultAllCompleteTokens), parts,
                    PlumoraMissionLedgerState::localDayKey(now, calendar));
            }
            applyCareAction(PlumoraCareAction::completeAllDailyMissionsBonus, 1, companionID, now, calendar);
        }
        set.allCompleteBonusClaimed = true;
        changed = true;
    }
    return changed;
}

void ProgressionModel::claimDailyMission(PlumoraMissionLedgerEntry& mission, const QString& companionID,
                                         const QDateTime& now, const QTimeZone& calendar, Claims claims)
{
    mission.completed = true;
    mission.claimed = true;
    // A copy made for showing is thrown away: paying there would pay on every render.
    if (claims == Claims::markingOnly)
        return;
    Q_EMIT questClaimed(companionID, mission.id, QStringLiteral("daily"));
    m_context.xp.awardXP(mission.rewardXP, companionID);
    const QString localDay = PlumoraMissionLedgerState::localDayKey(now, calendar);
    if (enabled(&PlumoraFeatureFlags::questRewardBundle))
        m_context.grants.enqueueMissionTokens(mission.rewardTokens.value_or(0), mission.id, localDay);
    if (enabled(&PlumoraFeatureFlags::emberStreak))
        m_context.ember.noteDailyMissionClaimed(now);
    if (mission.rewardFood)
        grantInventoryFoodReward(*mission.rewardFood, 1);
    applyCareAction(PlumoraCareAction::completeDailyMission, 1, companionID, now, calendar);
}

std::optional<PlumoraQuestChestReward> ProgressionModel::claimMysteryChest(const QDateTime& now,
                                                                           const QTimeZone& calendar)
{
    if (!enabled(&PlumoraFeatureFlags::quests))
        return std::nullopt;
    const PlumoraMissionLedgerState ledger = m_context.userState.resolvedMissionLedgerState(now, calendar);
    if (!ledger.dailyMissionSet)
        return std::nullopt;
    const PlumoraDailyMissionSetState& set = *ledger.dailyMissionSet;
    if (set.source != PlumoraDailyMissionSource::tutorial || !set.tutorialDay || set.missions.empty() ||
        set.mysteryChestClaimed.value_or(false))
        return std::nullopt;
    const std::optional<PlumoraQuestChestReward> chest = PlumoraQuestChestCatalog::chest(*set.tutorialDay);
    // Completed now, not merely claimed once: a derived mission that fell back blocks the chest.
    const bool dayDone = std::ranges::all_of(set.missions, [](const PlumoraMissionLedgerEntry& mission) {
        return mission.completed || mission.optional.value_or(false);
    });
    if (!chest || !dayDone)
        return std::nullopt;

    PlumoraQuestChestReward granted;
    const std::optional<QString> userKey = m_context.userState.stateUserKey();
    if (enabled(&PlumoraFeatureFlags::questRewardBundle) && userKey) {
        const qint64 parts = enabled(&PlumoraFeatureFlags::accessoryParts) ? chest->parts : 0;
        PlumoraPendingGrant grant{
            // The ember milestone of the same length shares the key: the user gets one of them.
            .idempotencyKey = QStringLiteral("ember_milestone|") + QString::number(*set.tutorialDay),
            .event = PlumoraPendingGrant::Event::emberMilestone,
            .localDay = PlumoraMissionLedgerState::localDayKey(now, calendar),
            .createdAt = ReferenceDate(m_context.clock.now()),
            .tokenDelta = chest->tokens,
            .revealPending = true,
            .status = PlumoraPendingGrant::Status::pending};
        if (parts >= 1)
            grant.partDelta = PlumoraPendingGrant::PartDelta{
                .accessoryID = m_context.grants.nextEarnedPartAccessoryID(), .count = parts};
        m_context.grants.submit(grant, *userKey);
        granted = {.tokens = chest->tokens, .parts = parts};
    }
    m_context.userState.updateMissionLedgerState(now, calendar, [](PlumoraMissionLedgerState& stored) {
        if (stored.dailyMissionSet)
            stored.dailyMissionSet->mysteryChestClaimed = true;
    });
    return granted;
}

PlumoraMissionLedgerState
ProgressionModel::settledMissionLedgerPresentationState(const PlumoraMissionLedgerState& ledger,
                                                        const QDateTime& now, const QTimeZone& calendar)
{
    const QString companionID = m_context.userState.activeProgressionCompanionID();
    PlumoraMissionLedgerState settled =
        ledger.resolved(true, now, calendar, m_context.userState.companionCareState(companionID).care,
                        m_context.userState.companionProgressionState(companionID).level,
                        acceptedFriendCount(), friendRosterLoaded());
    if (settled.dailyMissionSet)
        settleDailySet(*settled.dailyMissionSet, companionID, now, calendar, Claims::markingOnly);
    if (settled.monthlyMissionSet)
        settleMonthlySet(*settled.monthlyMissionSet, companionID, now, calendar, Claims::markingOnly);
    return settled;
}

void ProgressionModel::grantInventoryFoodReward(PlumoraInventoryFood food, qint64 quantity)
{
    if (quantity < 1)
        return;
    m_context.userState.updateInventoryLedgerState([food, quantity](PlumoraInventoryLedgerState& ledger) {
        const auto count = ledger.foodCounts.find(food);
        const qint64 before =
            count != ledger.foodCounts.end() ? count->second : PlumoraInventoryFoods::defaultCount(food);
        ledger.foodCounts[food] = before + quantity;
    });
}

// --- What the libraries below report through the interfaces they own: meals, chat tools,
// community messages, settings and accessories (which are care too).
void ProgressionModel::recordFoodFed(PlumoraInventoryFood food)
{
    recordMissionEvent(PlumoraMissionEvent::foodFed(food));
}

void ProgressionModel::recordToolSucceeded(const QString& toolName, const MacAgentToolResult& result)
{
    if (const auto tool = PlumoraCompanionComputerTools::fromToolName(toolName))
        recordMissionEvent(PlumoraMissionEvent::companionToolInvoked(*tool));
    if (dataHas(result, "companion_destination", "tiktok_fablewisp"))
        recordMissionEvent(PlumoraMissionEvent::plain(Kind::companionOpenedTikTokFablewisp));
    if (dataHas(result, "opened_app", "calendar"))
        recordMissionEvent(PlumoraMissionEvent::plain(Kind::companionOpenedCalendarApp));
    if (toolName == u"query_calendar_events")
        recordMissionEvent(PlumoraMissionEvent::plain(Kind::companionReadCalendar));
}

void ProgressionModel::recordGlobalChatMessage()
{
    recordMissionEvent(PlumoraMissionEvent::plain(Kind::globalChatMessage));
}

void ProgressionModel::recordLaunchAtLoginEnabled()
{
    recordMissionEvent(PlumoraMissionEvent::plain(Kind::launchAtLoginEnabled));
}

void ProgressionModel::recordBugReportSubmitted()
{
    recordMissionEvent(PlumoraMissionEvent::plain(Kind::bugReportSubmitted));
}

void ProgressionModel::recordAccessoryEquipped(bool wasPurchased)
{
    // Dressing the companion up is care as well as the day's mission.
    applyCareActionToActiveCompanion(PlumoraCareAction::equipNewAccessory);
    recordMissionEvent(PlumoraMissionEvent::accessoryEquipped(wasPurchased));
}

// --- Naming from chat: what it reads of the signed-in user and the day, and its mission.
bool ProgressionModel::isQuestsFeatureEnabled() const
{
    return enabled(&PlumoraFeatureFlags::quests);
}

std::optional<QString> ProgressionModel::currentStateUserKey() const
{
    return m_context.userState.stateUserKey();
}

std::optional<QString> ProgressionModel::selectedPackID() const
{
    return m_context.userState.selectedPackID();
}

std::optional<std::vector<DailyMissionStatus>> ProgressionModel::dailyMissions(const QDateTime& now) const
{
    const PlumoraMissionLedgerState ledger =
        m_context.userState.resolvedMissionLedgerState(now, m_context.calendar.timeZone());
    if (!ledger.dailyMissionSet)
        return std::nullopt;
    std::vector<DailyMissionStatus> missions;
    for (const PlumoraMissionLedgerEntry& mission : ledger.dailyMissionSet->missions)
        missions.push_back({.id = mission.id, .completed = mission.completed});
    return missions;
}

void ProgressionModel::recordSelfConfirmedMission(const QString& missionID, const QDateTime& now)
{
    recordMissionEvent(PlumoraMissionEvent::selfConfirmed(missionID), now, m_context.calendar.timeZone());
}

// --- The developer tools: jump through the 30-day journey and force missions to their goals.
// Every change settles the ledger as a recorded event does, so forced missions pay their real
// rewards.
void ProgressionModel::devJumpToTutorialDay(qint64 day, const QDateTime& now, const QTimeZone& calendar)
{
    if (!enabled(&PlumoraFeatureFlags::quests))
        return;
    // Forgetting the grants given lets the rebuilt day's mission, bonus and chest grants count again.
    m_context.grants.setActiveGrantLedgerState(PlumoraGrantLedgerState{});
    const qint64 journeyDay = std::clamp(day, kFirstJourneyDay, kLastJourneyDay);
    rebuildTutorialDay(anchorMakingToday(journeyDay, now, calendar), now, calendar);
}

void ProgressionModel::devResetTutorialJourney(const QDateTime& now, const QTimeZone& calendar)
{
    devJumpToTutorialDay(kFirstJourneyDay, now, calendar);
}

void ProgressionModel::rebuildTutorialDay(const std::optional<QDateTime>& anchor, const QDateTime& now,
                                          const QTimeZone& calendar)
{
    const QString companionID = m_context.userState.activeProgressionCompanionID();
    const qint64 care = m_context.userState.companionCareState(companionID).care;
    const qint64 level = m_context.userState.companionProgressionState(companionID).level;
    m_context.userState.updateMissionLedgerState(now, calendar, [&](PlumoraMissionLedgerState& ledger) {
        ledger.tutorialAnchorDate =
            anchor ? std::optional(ReferenceDate(*anchor)) : std::optional<ReferenceDate>();
        // Without a day's set the resolution counts the day from the new anchor.
        ledger.dailyMissionSet.reset();
        ledger =
            ledger.resolved(true, now, calendar, care, level, acceptedFriendCount(), friendRosterLoaded());
        if (ledger.dailyMissionSet)
            settleDailySet(*ledger.dailyMissionSet, companionID, now, calendar, Claims::paying);
        if (ledger.monthlyMissionSet)
            settleMonthlySet(*ledger.monthlyMissionSet, companionID, now, calendar, Claims::paying);
    });
}

void ProgressionModel::devForceCompleteDailyMission(const QString& missionID, const QDateTime& now,
                                                    const QTimeZone& calendar)
{
    forceDailyMissions(
        [&missionID](PlumoraDailyMissionSetState& set) {
            const auto mission = std::ranges::find(set.missions, missionID, &PlumoraMissionLedgerEntry::id);
            if (mission == set.missions.end())
                return false;
            // The claim step sets `completed`.
            mission->progressValue = mission->goalValue;
            return true;
        },
        now, calendar);
}

void ProgressionModel::devForceCompleteDailyMissions(qint64 limit, const QDateTime& now,
                                                     const QTimeZone& calendar)
{
    forceDailyMissions(
        [limit](PlumoraDailyMissionSetState& set) {
            qint64 remaining = limit;
            for (PlumoraMissionLedgerEntry& mission : set.missions) {
                if (remaining <= 0)
                    break;
                if (mission.completed)
                    continue;
                mission.progressValue = mission.goalValue;
                --remaining;
            }
            return true;
        },
        now, calendar);
}

void ProgressionModel::forceDailyMissions(const std::function<bool(PlumoraDailyMissionSetState&)>& force,
                                          const QDateTime& now, const QTimeZone& calendar)
{
    if (!enabled(&PlumoraFeatureFlags::quests))
        return;
    const QString companionID = m_context.userState.activeProgressionCompanionID();
    m_context.userState.updateMissionLedgerState(now, calendar, [&](PlumoraMissionLedgerState& ledger) {
        if (!ledger.dailyMissionSet || !force(*ledger.dailyMissionSet))
            return;
        settleDailySet(*ledger.dailyMissionSet, companionID, now, calendar, Claims::paying);
        if (ledger.monthlyMissionSet)
            settleMonthlySet(*ledger.monthlyMissionSet, companionID, now, calendar, Claims::paying);
    });
}

} // namespace plumora
