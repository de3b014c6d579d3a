#include "PlumoraApp/Rewards/RewardsParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

RewardsParts::RewardsParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;
    RewardLedgerParts& ledger = m_needs.ledger;
    const RewardsContext& context = ledger.context;
    streak = std::make_unique<DailyStreakSession>(context);
    questsSurface = std::make_unique<QuestsSurfaceModel>(
        QuestsSurfaceModel::Sources{.clock = env.clock,
                                    .userState = m_needs.userState,
                                    .settings = m_needs.settings,
                                    .desktopChat = m_needs.desktopChat,
                                    .companionIdentity = m_needs.companionIdentity,
                                    .calendar = context.calendar});
    engagement = std::make_unique<RewardsEngagementLifecycle>(
        context, RewardsEngagementLifecycle::Parts{.grants = *ledger.rewardGrants,
                                                   .reveal = *ledger.rewardReveal,
                                                   .ember = *ledger.ember,
                                                   .streak = *streak,
                                                   .reactions = *m_needs.animationParts.reactions(),
                                                   .desktopResponses = m_needs.desktopResponses,
                                                   .desktopChat = m_needs.desktopChat,
                                                   .stageState = m_needs.stageState});

    // The account tells the engagement what signing in and out needs; the connections end with
    // the engagement.
    RewardsEngagementLifecycle* steps = engagement.get();
    AccountModel* account = &m_needs.account;
    QObject::connect(account, &AccountModel::rewardGrantsDrainRequested, steps,
                     &RewardsEngagementLifecycle::drainRewardGrants);
    QObject::connect(account, &AccountModel::engagementReconcileRequested, steps,
                     &RewardsEngagementLifecycle::reconcileEngagementLifecycle);
    QObject::connect(account, &AccountModel::engagementSignOutResetRequested, steps,
                     &RewardsEngagementLifecycle::resetEngagementForSignOut);
    // Each opening of the panel counts the day as active.
    QObject::connect(&m_needs.menu, &MenuRoutingModel::menuPresentedChanged, streak.get(), [this] {
        if (m_needs.menu.menuPresented())
            streak->recordAppActive(m_needs.env.clock.now());
    });
    // A visit to the quests tab counts for the day's missions.
    QObject::connect(&m_needs.menu, &MenuRoutingModel::activeMenuTabChanged, &m_needs.progression, [this] {
        if (m_needs.menu.activeMenuTab() == PlumoraMenuTab::quests)
            m_needs.progression.recordMissionEvent(
                PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::questsTabOpened));
    });
    // The collection's mission events wait for a later turn, once the grant that earned the part
    // has settled: a claim they complete enqueues grants of its own.
    using Kind = PlumoraMissionEvent::Kind;
    for (const auto& [signal, kind] :
         {std::pair{&CollectionSession::collectionPartEarned, Kind::collectionPartEarned},
          std::pair{&CollectionSession::collectionSetCompleted, Kind::collectionSetCompleted}})
        QObject::connect(
            ledger.collection.get(), signal, &m_needs.progression,
            [progression = &m_needs.progression, kind = kind] {
                progression->recordMissionEvent(PlumoraMissionEvent::plain(kind));
            },
            Qt::QueuedConnection);
    // A reveal belongs to the companion it was earned with.
    QObject::connect(&m_needs.companionSwap, &CompanionSwapChoreography::outgoingCompanionStateCleared,
                     ledger.rewardReveal.get(), &RewardRevealSession::clear);
}

RewardsParts::~RewardsParts() = default;

} // namespace plumora
