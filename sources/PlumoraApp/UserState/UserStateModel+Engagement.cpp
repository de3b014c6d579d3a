// The read side of the engagement loop for the current user: the mission ledger as features and
// the quests surface read it, food counts, and the welcome after a signed-in profile is applied.
#include "PlumoraApp/UserState/UserStateModel.h"

#include <algorithm>
#include <array>

namespace plumora {

Json UserStateModel::resolvedMissionLedgerState(const QDateTime& now, const QTimeZone& calendar)
{
    if (!featureEnabled(m_featureFlags.quests))
        return Json::object();
    refreshMissionLedgerStateIfNeeded(now, calendar);
    const QString companionID = activeProgressionCompanionID();
    updateMissionLedgerState(now, calendar, [&](Json& ledger) {
        if (m_progression)
            ledger = m_progression->reconciledMissionLedger(ledger, companionID, now, calendar);
    });
    if (!m_stateUserKey)
        return Json::object();
    const auto stored = m_missionLedgerStateByUserKey.find(*m_stateUserKey);
    return stored == m_missionLedgerStateByUserKey.end() ? Json::object() : stored->second;
}

Json UserStateModel::missionLedgerPresentationState(const QDateTime& now, const QTimeZone& calendar) const
{
    if (!featureEnabled(m_featureFlags.quests) || !m_stateUserKey)
        return Json::object();
    const auto stored = m_missionLedgerStateByUserKey.find(*m_stateUserKey);
    const Json ledger = stored == m_missionLedgerStateByUserKey.end() ? Json::object() : stored->second;
    if (!m_progression)
        return ledger;
    return m_progression->settledMissionLedgerPresentation(ledger, missionLedgerContext(now, calendar));
}

qint64 UserStateModel::inventoryFoodQuantity(PlumoraInventoryFood food) const
{
    const auto& counts = m_stateUserKey ? inventoryLedgerState(*m_stateUserKey).foodCounts
                                        : PlumoraInventoryFoods::defaultCounts();
    const auto found = counts.find(food);
    return found != counts.end() ? found->second : PlumoraInventoryFoods::defaultCount(food);
}

void UserStateModel::reconcileEngagementLifecycle(const QDateTime& now)
{
    if (featureEnabled(m_featureFlags.emberStreak) && m_engagementSessions) {
        m_engagementSessions->reconcileEmber(now);
        greetWithWarmLineIfPossible();
    }
    if (featureEnabled(m_featureFlags.rewardRevealV2) && m_engagementSessions)
        m_engagementSessions->rebuildPendingReveals();
}

namespace {
// Onboarding phases in which the companion is busy presenting; the warm line waits for them.
constexpr std::array<const char*, 8> kOnboardingPhasesHoldingTheWarmLine = {
    "preparing",   "entrance",         "openRadialMenu",  "radialTour",
    "chatHandoff", "preAuthWakeIntro", "extendedArrival", "extendedWake"};

bool onboardingHoldsTheWarmLine(const QString& phase)
{
    return std::any_of(kOnboardingPhasesHoldingTheWarmLine.begin(), kOnboardingPhasesHoldingTheWarmLine.end(),
                       [&](const char* held) { return phase == QLatin1String(held); });
}
} // namespace

// A line that is held back stays pending and is tried again the next time a profile is applied.
void UserStateModel::greetWithWarmLineIfPossible()
{
    const std::optional<EmberWarmLine> line = m_engagementSessions->pendingWarmLine();
    if (!line || !m_greetingHost)
        return;
    if (companionCareState(activeProgressionCompanionID()).care < 20)
        return;
    if (m_greetingHost->realtimeVoiceSessionActive())
        return;
    if (onboardingHoldsTheWarmLine(m_greetingHost->onboardingPresentationPhase()))
        return;

    CompanionReactionIntent intent = CompanionReactionIntent::affection;
    for (const CompanionReactionIntent candidate :
         {CompanionReactionIntent::cozy, CompanionReactionIntent::comfort,
          CompanionReactionIntent::affection}) {
        if (m_greetingHost->activePackSupports(candidate)) {
            intent = candidate;
            break;
        }
    }
    const QString presence = *line == EmberWarmLine::keptWarm
                                 ? QStringLiteral("I kept the ember warm while you were away.")
                                 : QStringLiteral("Every day with you is day one.");
    m_greetingHost->triggerReactionResponse(
        intent, CompanionReactionCatalog::definition(intent).emote,
        m_greetingHost->companionName() + QStringLiteral(" is happy to see you"), presence, 5.0, true);
    m_engagementSessions->clearPendingWarmLine();
}

} // namespace plumora
