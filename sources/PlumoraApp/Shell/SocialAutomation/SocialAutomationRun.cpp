#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRun.h"

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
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

namespace plumora {

namespace {
constexpr double kSocialCompanionTabTimeout = 2.0;
constexpr Duration kSocialSlowChatPolling = std::chrono::seconds(10);
} // namespace

SocialAutomationParts appModelSocialAutomationParts(AppModel& model)
{
    FriendsParts& friends = model.friendsParts();
    GiftsParts& gifts = model.giftsParts();
    return {.friendsService = *friends.service,
            .roster = *friends.roster,
            .selection = *friends.selection,
            .directChat = *friends.directChat,
            .hydration = *friends.hydration,
            .placement = *model.desktopPlacementParts().placement,
            .giftQueue = *gifts.queue,
            .giftDelivery = *gifts.delivery,
            .emojiSending = *model.emojiParts().sending,
            .emojiSend = *model.emojiParts().sendMotion,
            .userState = *model.stateParts().userState};
}

SocialAutomationRun::SocialAutomationRun(const SharedMenuAutomationHarness& harness, TaskContext task)
    : m_harness(harness), m_task(std::move(task))
{
}

QCoro::Task<bool> SocialAutomationRun::expect(double timeoutSeconds, Duration pollInterval, QString reason,
                                              std::function<bool()> condition) const
{
    if (co_await waitForAutomationCondition(m_task, timeoutSeconds, pollInterval, std::move(condition)))
        co_return true;
    fail(reason);
    co_return false;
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
    co_await refresh(prologue.refresh);
    m_harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/false);
    if (prologue.beforeMenu)
        prologue.beforeMenu();
    presentMenuPanel();
    event(QStringLiteral("menu_show_requested"));
    if (!co_await m_harness.waitForSharedMenuPresentation(m_task, true,
                                                          SharedMenuAutomationHarness::presentationTimeout)) {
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
    const auto joinIfRunning = [this](TaskHandle running) -> QCoro::Task<> {
        if (running.isRunning())
            co_await m_task.join(running);
    };
    switch (refresh) {
    case FriendsRefresh::friendships:
        parts().friends.refreshFriendships();
        co_await joinIfRunning(social().roster.friendshipRefreshTask());
        break;
    case FriendsRefresh::friendsSnapshot:
        parts().friends.refreshFriendships();
        parts().friends.refreshFriendRequests();
        social().giftDelivery.refreshPendingFriendGifts();
        co_await joinIfRunning(social().roster.friendshipRefreshTask());
        co_await joinIfRunning(parts().requests.friendRequestRefreshTask());
        co_await joinIfRunning(social().giftQueue.friendGiftRefreshTask());
        break;
    case FriendsRefresh::pendingGifts:
        social().giftDelivery.refreshPendingFriendGifts();
        co_await joinIfRunning(social().giftQueue.friendGiftRefreshTask());
        break;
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
    if (!co_await expect(kSocialCompanionTabTimeout, menuPoll, QStringLiteral("companion_tab_timeout"),
                         [&menu] { return menu.activeMenuTab() == PlumoraMenuTab::companion; }))
        co_return false;
    if (companionTabLine)
        event(QStringLiteral("companion_tab_requested"));
    m_harness.closeMenuPanel();
    if (!co_await m_harness.waitForSharedMenuPresentation(m_task, false,
                                                          SharedMenuAutomationHarness::presentationTimeout)) {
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
        if (!co_await expect(placementTimeout, pollInterval, QStringLiteral("notch_transition_timeout"),
                             [this] { return companionInNotch(); }))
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
