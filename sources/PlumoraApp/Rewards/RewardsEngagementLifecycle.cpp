#include "PlumoraApp/Rewards/RewardsEngagementLifecycle.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionReactionPlaybacks.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponseController.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Rewards/DailyStreakSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

namespace {
// Below this care the companion is too low to greet anyone warmly.
constexpr qint64 kGreetingCareFloor = 20;
constexpr double kGreetingHoldSeconds = 5.0;
} // namespace

QString RewardsEngagementLifecycle::warmLinePresence(PlumoraEmberState::WarmLine line)
{
    return line == PlumoraEmberState::WarmLine::keptWarm
               ? QStringLiteral("I kept the ember warm while you were away.")
               : QStringLiteral("Every day with you is day one.");
}

RewardsEngagementLifecycle::RewardsEngagementLifecycle(const RewardsContext& context, const Parts& parts)
    : m_context(context), m_parts(parts)
{
}

void RewardsEngagementLifecycle::recordAppActive(const QDateTime& now)
{
    m_parts.streak.recordAppActive(now);
}

void RewardsEngagementLifecycle::drainRewardGrants()
{
    m_parts.grants.drain();
}

void RewardsEngagementLifecycle::reconcileEngagementLifecycle(const QDateTime& now)
{
    if (m_context.enabled(&PlumoraFeatureFlags::emberStreak)) {
        m_parts.ember.reconcile(now);
        greetWithWarmLineIfPossible();
    }
    if (m_context.enabled(&PlumoraFeatureFlags::rewardRevealV2))
        m_parts.reveal.rebuildPendingReveals();
}

void RewardsEngagementLifecycle::resetEngagementForSignOut()
{
    m_parts.grants.resetRuntimeForSignOut();
    m_parts.ember.resetForSignOut();
    m_parts.reveal.clear();
}

void RewardsEngagementLifecycle::greetWithWarmLineIfPossible()
{
    const std::optional<PlumoraEmberState::WarmLine> line = m_parts.ember.pendingWarmLine();
    if (!line)
        return;
    const UserStateModel& userState = m_context.userState;
    if (userState.companionCareState(userState.activeProgressionCompanionID()).care < kGreetingCareFloor)
        return;
    // A voice conversation or the onboarding has the companion's attention; the greeting waits
    // for the next reconcile.
    if (m_parts.stageState.facts().liveConversationHoldsCompanion)
        return;
    if (m_parts.stageState.facts().companionAttentionHeld)
        return;

    std::optional<CompanionAnimationPlayback> playback;
    for (const CompanionReactionIntent intent :
         {CompanionReactionIntent::cozy, CompanionReactionIntent::comfort,
          CompanionReactionIntent::affection}) {
        playback = m_parts.reactions.preferredReactionPlayback(intent);
        if (playback)
            break;
    }
    if (!playback)
        playback = m_parts.reactions.genericReactPlayback(
            CompanionReactionCatalog::definition(CompanionReactionIntent::affection).emote);
    m_parts.desktopResponses.triggerDesktopResponse(
        *playback, m_parts.desktopChat.companionName() + QStringLiteral(" is happy to see you"),
        warmLinePresence(*line), kGreetingHoldSeconds, true);
    m_parts.ember.setPendingWarmLine(std::nullopt);
}

} // namespace plumora
