#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRun.h"

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Social/Emoji/EmojiParts.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendThreadHydration.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "PlumoraApp/Social/Gifts/GiftsParts.h"
#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"

#include <vector>

namespace plumora {

namespace {
constexpr double kSocialCompanionTabTimeout = 2.0;
constexpr Duration kSocialSlowChatPolling = std::chrono::seconds(10);
} // namespace

SocialAutomationParts appModelSocialAutomationParts(AppModel& model)
{
    FriendsParts& friends = *model.socialSubsystemParts().friends;
    GiftsParts& gifts = *model.socialSubsystemParts().gifts;
    return {.friendsService = *friends.service,
            .roster = *friends.roster,
            .selection = *friends.selection,
            .directChat = *friends.directChat,
            .hydration = *friends.hydration,
            .placement = *model.desktopSubsystemParts().placement->placement,
            .giftQueue = *gifts.queue,
            .giftDelivery = *gifts.delivery,
            .emojiSending = *model.socialSubsystemParts().emoji->sending,
            .emojiSend = *model.socialSubsystemParts().emoji->sendMotion,
            .userState = *model.stateParts().userState};
}

SocialAutomationRun::SocialAutomationRun(const SharedMenuAutomationHarness& harness, TaskContext task)
    : m_harness(harness), m_task(std::move(task))
{
}

QCoro::Task<bool> SocialAutomationRun::expect(double timeoutSeconds, Duration pollInterval, QString reason,
                                              std::function<bool()> condition) const
{
    // Awaited as a named task: a temporary task awaited inside a coroutine corrupts the heap with
    // this compiler once the wait times out.
    QCoro::Task<bool> waiting =
        waitForAutomationCondition(m_task, timeoutSeconds, pollInterval, std::move(condition));
    const bool held = co_await waiting;
    if (!held)
        fail(reason);
    co_return held;
}

void SocialAutomationRun::begin() const
{
    m_harness.appendStatus(QStringLiteral("starting"));
    m_harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);
}

QCoro::Task<bool> SocialAutomationRun::finishPrologue(Prologue prologue) const
{
    if (prologue.slowChatPolling)
        social().hydration.setFriendMessagePollingInterval(kSocialSlowChatPolling);
    auto step1 = refresh(prologue.refresh);
    co_await step1;
    m_harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/false);
    if (prologue.beforeMenu)
        prologue.beforeMenu();
    presentMenuPanel();
    event(QStringLiteral("menu_show_requested"));
    auto step2 = m_harness.waitForSharedMenuPresentation(m_task, true,
                                                         SharedMenuAutomationHarness::presentationTimeout);
    const bool ok1 = co_await step2;
    if (!ok1) {
        fail(QStringLiteral("menu_present_timeout"));
        co_return false;
    }
    if (prologue.beforeMenu)
        prologue.beforeMenu();
    event(QStringLiteral("menu_presented"));
    co_return true;
}

QCoro::Task<> SocialAutomationRun::refresh(FriendsRefresh refresh) const
{
    // Each reload is awaited only while it runs; a signed-out profile starts none.
    std::vector<std::function<TaskHandle()>> reloads;
    if (refresh != FriendsRefresh::pendingGifts) {
        parts().friends.refreshFriendships();
        reloads.emplace_back([this] { return social().roster.friendshipRefreshTask(); });
    }
    if (refresh == FriendsRefresh::friendsSnapshot) {
        parts().friends.refreshFriendRequests();
        reloads.emplace_back([this] { return parts().requests.friendRequestRefreshTask(); });
    }
    if (refresh != FriendsRefresh::friendships) {
        social().giftDelivery.refreshPendingFriendGifts();
        reloads.emplace_back([this] { return social().giftQueue.friendGiftRefreshTask(); });
    }
    // Each task is read afresh once the one before it has ended.
    for (const std::function<TaskHandle()>& reload : reloads) {
        const TaskHandle running = reload();
        if (running.isRunning())
            co_await m_task.join(running);
    }
}

void SocialAutomationRun::presentMenuPanel() const
{
    m_harness.openMenuPanel();
}

void SocialAutomationRun::bringMenuPanelForward() const
{
    if (StatusBarController* statusBar = m_harness.statusBarController())
        statusBar->focusMenuPanelInteraction();
}

void SocialAutomationRun::requestFriendsTab() const
{
    parts().menu.setActiveMenuTab(PlumoraMenuTab::friends);
    event(QStringLiteral("friends_tab_requested"));
}

QCoro::Task<bool> SocialAutomationRun::finish(bool companionTabLine) const
{
    MenuRoutingModel& menu = parts().menu;
    menu.setActiveMenuTab(PlumoraMenuTab::companion);
    auto step8 = expect(kSocialCompanionTabTimeout, menuPoll, QStringLiteral("companion_tab_timeout"),
                        [&menu] { return menu.activeMenuTab() == PlumoraMenuTab::companion; });
    const bool ok2 = co_await step8;
    if (!ok2)
        co_return false;
    if (companionTabLine)
        event(QStringLiteral("companion_tab_requested"));
    m_harness.closeMenuPanel();
    auto step9 = m_harness.waitForSharedMenuPresentation(m_task, false,
                                                         SharedMenuAutomationHarness::presentationTimeout);
    const bool ok3 = co_await step9;
    if (!ok3) {
        fail(QStringLiteral("menu_close_timeout"));
        co_return false;
    }
    event(QStringLiteral("completed"));
    co_return true;
}

bool SocialAutomationRun::companionInNotch() const
{
    return parts().companionScene.activePlacement() == CompanionPlacement::notch &&
           !parts().placement.placementTransition();
}

bool SocialAutomationRun::companionOnDesktop() const
{
    return parts().companionScene.activePlacement() == CompanionPlacement::desktop &&
           !parts().placement.placementTransition();
}

QCoro::Task<bool> SocialAutomationRun::moveIntoNotch(Duration pollInterval) const
{
    // A companion already up there counts, even while a move is still settling.
    if (parts().companionScene.activePlacement() != CompanionPlacement::notch) {
        social().placement.togglePlacement();
        auto step10 = expect(placementTimeout, pollInterval, QStringLiteral("notch_transition_timeout"),
                             [this] { return companionInNotch(); });
        const bool ok4 = co_await step10;
        if (!ok4)
            co_return false;
    }
    event(QStringLiteral("notch_ready"));
    co_return true;
}

PlumoraAutomationFriendsService* SocialAutomationRun::automationService() const
{
    return dynamic_cast<PlumoraAutomationFriendsService*>(&social().friendsService);
}

} // namespace plumora
