#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraCore/Models/PlumoraEmberState.h"

namespace plumora {

class CompanionReactionPlaybacks;
class DailyStreakSession;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopResponseController;
class EmberSession;
class RewardGrantQueue;
class RewardRevealSession;

// The rewards' steps when an account arrives or leaves, at launch and when the program becomes
// active: the daily streak, the grant drain, the ember's reconcile with its warm greeting, the
// reveals rebuilt from the grants, and the runtime resets at sign-out.
class RewardsEngagementLifecycle final : public AccountEngagementSteps, public BootstrapEngagement
{
public:
    // The sessions and the desktop parts the greeting plays on; all outlive this part.
    struct Parts
    {
        RewardGrantQueue& grants;
        RewardRevealSession& reveal;
        EmberSession& ember;
        DailyStreakSession& streak;
        CompanionReactionPlaybacks& reactions;
        DesktopResponseController& desktopResponses;
        DesktopChatModel& desktopChat;
        // A voice conversation or an onboarding that shows keeps the warm line pending.
        const DesktopCompanionStageState& stageState;
    };

    // The greeting's presence line for a warm line.
    static QString warmLinePresence(PlumoraEmberState::WarmLine line);

    RewardsEngagementLifecycle(const RewardsContext& context, const Parts& parts);

    void recordAppActive(const QDateTime& now) override;
    void drainRewardGrants() override;
    void reconcileEngagementLifecycle(const QDateTime& now) override;
    void resetEngagementForSignOut() override;

private:
    // Says the pending warm line unless something holds it back, which keeps it pending.
    void greetWithWarmLineIfPossible();

    RewardsContext m_context;
    Parts m_parts;
};

} // namespace plumora
