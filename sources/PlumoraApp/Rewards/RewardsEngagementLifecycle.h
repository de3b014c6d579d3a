#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Rewards/RewardsContext.h"
#include "PlumoraCore/Models/PlumoraEmberState.h"

#include <QObject>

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
class RewardsEngagementLifecycle final : public QObject, public BootstrapEngagement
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
    // Sends the signed-in user's pending reward grants to the backend.
    void drainRewardGrants();
    // Settles the ember streak for `now`, greets with its warm line when one is waiting, and
    // rebuilds the reward reveals.
    void reconcileEngagementLifecycle(const QDateTime& now);
    // Forgets the runtime state of the user who left; what is stored for them stays.
    void resetEngagementForSignOut();

private:
    // Says the pending warm line unless something holds it back, which keeps it pending.
    void greetWithWarmLineIfPossible();

    RewardsContext m_context;
    Parts m_parts;
};

} // namespace plumora
