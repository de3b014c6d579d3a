// Mission events and claims: an event advances the day's missions, derived progress is read
// from care, level and settings, and every mission at its goal is claimed with its rewards.
#include "PlumoraApp/Progression/MissionRewardSinks.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/PlumoraGrantLedgerState.h"
#include "PlumoraCore/Models/PlumoraMonthlyMissionProgress.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"

#include <algorithm>

namespace plumora {

namespace {

using Feature = PlumoraV1MissionFeature;
namespace Matching = PlumoraMissionEventMatching;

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
    using Kind = PlumoraMissionEvent::Kind;
    if (event.kind == Kind::companionMessage)
        PlumoraMonthlyMissionProgress::recordCompanionMessages(set, event.amount, now, calendar);
    else if (event.kind == Kind::friendGift)
        PlumoraMonthlyMissionProgress::recordFriendGifts(set, event.amount);
    else if (event.kind == Kind::mediaShared)
        PlumoraMonthlyMissionProgress::recordMediaShared(set);
}

} // namespace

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
    recordMissionEvent(event, m_context.clock.now(), m_context.calendar());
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
    if (claims == Claims::markingOnly || !m_context.captureQuestClaimed)
        return;
    for (const QString& missionID : settlement.claimedMissionIDs)
        m_context.captureQuestClaimed(companionID, missionID, QStringLiteral("monthly"));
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

void ProgressionModel::settleMonthlySet(PlumoraMonthlyMissionSetState& set, const QString& companionID,
                                        const QDateTime& now, const QTimeZone& calendar)
{
    const PlumoraMonthlyMissionProgress::Settlement settlement =
        PlumoraMonthlyMissionProgress::settle(set, now, calendar);
    if (!m_context.captureQuestClaimed)
        return;
    for (const QString& missionID : settlement.claimedMissionIDs)
        m_context.captureQuestClaimed(companionID, missionID, QStringLiteral("monthly"));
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
            awardXP(set.allCompleteBonusXP, companionID);
            if (enabled(&PlumoraFeatureFlags::questRewardBundle) && m_grants) {
                const qint64 parts =
                    enabled(&PlumoraFeatureFlags::accessoryParts) && set.allCompleteBonusPart.value_or(false)
                        ? 1
                        : 0;
                m_grants->enqueueAllCompleteTokens(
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
    if (m_context.captureQuestClaimed)
        m_context.captureQuestClaimed(companionID, mission.id, QStringLiteral("daily"));
    awardXP(mission.rewardXP, companionID);
    const QString localDay = PlumoraMissionLedgerState::localDayKey(now, calendar);
    if (enabled(&PlumoraFeatureFlags::questRewardBundle) && m_grants)
        m_grants->enqueueMissionTokens(mission.rewardTokens.value_or(0), mission.id, localDay);
    if (enabled(&PlumoraFeatureFlags::emberStreak) && m_ember)
        m_ember->noteDailyMissionClaimed(now);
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
    if (enabled(&PlumoraFeatureFlags::questRewardBundle) && userKey && m_grants) {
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
                .accessoryID = m_grants->nextEarnedPartAccessoryID(), .count = parts};
        m_grants->submit(grant, *userKey);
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

} // namespace plumora
