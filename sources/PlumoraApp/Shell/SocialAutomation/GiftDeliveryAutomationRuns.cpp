#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/SocialAutomationRules.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRun.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRuns.h"
#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "PlumoraApp/UserState/UserStateModel.h"

#include <algorithm>

namespace plumora {

namespace {
// The fixture's two gifts: the accepted one from a friend's companion, then a stranger's.
constexpr auto kGiftFirstSender = "vavad";
constexpr auto kGiftSecondSender = "zuva";
constexpr Duration kGiftPoll = SocialAutomationRun::menuPoll;

// A received gift's delivery on the overlay, as far as the gift runs read it.
class GiftChecks
{
public:
    explicit GiftChecks(const SocialAutomationRun& run) : m_run(run), m_parts(run.parts()) {}

    const std::optional<PlumoraFriendGiftDeliveryState>& active() const
    {
        return m_parts.giftDelivery.activeFriendGiftDelivery();
    }
    qsizetype pending() const { return qsizetype(m_parts.giftQueue.pendingFriendGifts().size()); }
    // The overlay shows and presents the delivery, so it can be clicked.
    bool overlayReady() const { return m_parts.delegate.desktopOverlay().overlayGiftInteractionReady(); }
    // The delivery of `sender`'s gift shows in `phase`.
    bool showing(PlumoraFriendGiftDeliveryPhase phase, const char* sender) const
    {
        const auto& delivery = active();
        return delivery && delivery->phase == phase &&
               delivery->gift.senderCompanionID == QLatin1String(sender);
    }
    // `sender`'s gift opened: its food granted and its reveal on the overlay.
    bool revealed(const char* sender) const
    {
        return showing(PlumoraFriendGiftDeliveryPhase::revealing, sender) &&
               active()->gift.inventoryGrantedAt.has_value() && overlayReady();
    }
    double revealTimeout() const
    {
        const auto& delivery = active();
        return SocialAutomationRules::giftRevealTimeout(delivery ? std::optional(delivery->deliveryDuration)
                                                                 : std::nullopt);
    }
    // How many of `food` the user holds: the in-memory backend's count (a gift adds exactly one
    // there), else the inventory's (a gift adds at least one).
    struct FoodCount
    {
        qint64 count = 0;
        bool fromFixture = false;
    };
    FoodCount foodCount(PlumoraInventoryFood food) const
    {
        if (const PlumoraAutomationFriendsService* service = m_run.automationService())
            return {service->inventoryFoodCount(food), true};
        return {m_run.social().userState.inventoryFoodQuantity(food), false};
    }
    static bool granted(const FoodCount& before, const FoodCount& after)
    {
        return after.fromFixture ? after.count == before.count + 1 : after.count > before.count;
    }

private:
    const SocialAutomationRun& m_run;
    const SharedMenuAutomationParts& m_parts;
};

// The controller's own resumption, then the seeding of whatever it left unstaged.
void resumeAndSeed(const SocialAutomationRun& run)
{
    run.social().giftDelivery.resumePendingFriendGiftDeliveryIfPossible();
    seedPendingGiftDeliveryIfNeeded(run.parts());
}

// The reveal's or card's backend action, until it has answered.
QCoro::Task<> awaitGiftMutation(const SocialAutomationRun& run)
{
    const TaskHandle mutation = run.social().giftDelivery.latestFriendGiftMutation();
    if (mutation.isRunning())
        co_await run.task().join(mutation);
}

} // namespace

void seedPendingGiftDeliveryIfNeeded(const SharedMenuAutomationParts& parts)
{
    FriendGiftDeliveryFlow& delivery = parts.social.giftDelivery;
    if (delivery.activeFriendGiftDelivery())
        return;
    const std::vector<PlumoraFriendGift>& queue = parts.giftQueue.pendingFriendGifts();
    const auto next = std::find_if(queue.begin(), queue.end(),
                                   [](const PlumoraFriendGift& gift) { return !gift.revealedAt; });
    if (next == queue.end())
        return;
    delivery.setActiveFriendGiftDelivery(
        delivery.makeFriendGiftDeliveryState(*next, friendGiftResumePhase(*next)));
    DesktopOverlayController& overlay = parts.delegate.desktopOverlay();
    overlay.syncOverlayInteractionMode();
    overlay.focusOverlayForDesktopInteraction();
}

QCoro::Task<> runFriendsGiftDeliveryAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const GiftChecks checks(run);
    const MenuRoutingModel& menu = run.parts().menu;
    FriendGiftDeliveryFlow& delivery = run.social().giftDelivery;
    // A wait the closed panel explains better than its own reason.
    const auto expectWithPanel = [&run, &menu](double timeout, QString reason,
                                               std::function<bool()> condition) -> QCoro::Task<bool> {
        auto waiting = waitForAutomationCondition(run.task(), timeout, kGiftPoll, std::move(condition));
        if (co_await waiting)
            co_return true;
        run.fail(menu.menuPresented() ? reason : QStringLiteral("menu_dismissed_during_gift_delivery"));
        co_return false;
    };

    run.begin();
    auto step1 = run.finishPrologue({.refresh = SocialAutomationRun::FriendsRefresh::pendingGifts,
                                     .slowChatPolling = false,
                                     .beforeMenu = [&run] { resumeAndSeed(run); }});
    const bool ok1 = co_await step1;
    if (!ok1)
        co_return;
    run.parts().menu.setActiveMenuTab(PlumoraMenuTab::friends);
    resumeAndSeed(run);
    run.event(QStringLiteral("friends_tab_requested"));

    // The accepted gift walks in and opens by itself.
    const GiftChecks::FoodCount apples = checks.foodCount(PlumoraInventoryFood::apple);
    auto step2 = run.expect(checks.revealTimeout(), kGiftPoll, QStringLiteral("first_reveal_timeout"), [&] {
        return menu.activeMenuTab() == PlumoraMenuTab::friends && checks.pending() == 2 &&
               checks.revealed(kGiftFirstSender);
    });
    const bool ok2 = co_await step2;
    if (!ok2)
        co_return;
    if (!GiftChecks::granted(apples, checks.foodCount(PlumoraInventoryFood::apple))) {
        run.fail(QStringLiteral("apple_grant_missing"));
        co_return;
    }
    run.event(QStringLiteral("first_reveal_visible"));
    delivery.dismissActiveFriendGiftReveal();
    auto step3 = awaitGiftMutation(run);
    co_await step3;
    resumeAndSeed(run);

    // The second gift waits on its card until it is accepted.
    auto step4 = expectWithPanel(3.0, QStringLiteral("second_notification_timeout"), [&] {
        return checks.showing(PlumoraFriendGiftDeliveryPhase::notification, kGiftSecondSender) &&
               checks.pending() == 1 && menu.menuPresented() && checks.overlayReady();
    });
    const bool ok3 = co_await step4;
    if (!ok3)
        co_return;
    run.event(QStringLiteral("second_notification_visible"));
    const GiftChecks::FoodCount cookies = checks.foodCount(PlumoraInventoryFood::cookie);
    delivery.acceptActiveFriendGift();
    auto step5 = awaitGiftMutation(run);
    co_await step5;
    auto step6 = expectWithPanel(checks.revealTimeout(), QStringLiteral("delivery_animation_timeout"),
                                 [&] { return checks.revealed(kGiftSecondSender) && menu.menuPresented(); });
    const bool ok4 = co_await step6;
    if (!ok4)
        co_return;
    run.event(QStringLiteral("second_reveal_visible"));
    if (!GiftChecks::granted(cookies, checks.foodCount(PlumoraInventoryFood::cookie))) {
        run.fail(QStringLiteral("cookie_grant_missing"));
        co_return;
    }
    delivery.dismissActiveFriendGiftReveal();
    auto step7 = awaitGiftMutation(run);
    co_await step7;
    resumeAndSeed(run);
    auto step8 = expectWithPanel(3.0, QStringLiteral("queue_drain_timeout"), [&] {
        return !checks.active() && checks.pending() == 0 && menu.menuPresented();
    });
    const bool ok5 = co_await step8;
    if (!ok5)
        co_return;
    run.event(QStringLiteral("queue_drained"));
    auto step9 = run.finish(/*companionTabLine=*/false);
    co_await step9;
}

QCoro::Task<> runFriendsGiftNotchAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const GiftChecks checks(run);
    run.begin();
    // Signing in fetched the gifts and sends the first one's courier on its way once they are in,
    // which holds the companion on the desktop. The move up begins first, past that hold when a
    // delivery already shows, and only then is the delivery set aside: while the move runs the
    // flow defers a new one (set aside before it, the flow would present it again at once). So
    // the gifts meet the companion in the notch, as a person's would after a launch there.
    if (const TaskHandle fetching = run.social().giftQueue.friendGiftRefreshTask(); fetching.isRunning())
        co_await run.task().join(fetching);
    FriendGiftDeliveryFlow& delivery = run.social().giftDelivery;
    if (run.parts().companionScene.activePlacement() != CompanionPlacement::notch) {
        if (delivery.friendGiftDeliveryPresented())
            run.social().placement.sendDesktopCompanionToNotch();
        else
            run.social().placement.togglePlacement();
    }
    delivery.reset();
    auto step10 =
        run.expect(SocialAutomationRun::placementTimeout, kGiftPoll,
                   QStringLiteral("notch_transition_timeout"), [&run] { return run.companionInNotch(); });
    const bool ok6 = co_await step10;
    if (!ok6)
        co_return;
    run.event(QStringLiteral("notch_ready"));
    auto step11 = run.refresh(SocialAutomationRun::FriendsRefresh::pendingGifts);
    co_await step11;
    // In the notch both gifts wait: nothing on stage, nothing on the overlay.
    if (checks.pending() != 2 || checks.active() || checks.overlayReady()) {
        run.fail(QStringLiteral("gift_not_deferred_in_notch"));
        co_return;
    }
    run.event(QStringLiteral("delivery_deferred_in_notch"));

    run.social().placement.togglePlacement();
    auto step12 =
        run.expect(SocialAutomationRun::placementTimeout, kGiftPoll, QStringLiteral("desktop_return_timeout"),
                   [&run] { return run.companionOnDesktop(); });
    const bool ok7 = co_await step12;
    if (!ok7)
        co_return;
    // The landing asked for the delivery in the same step, so its walk is known now.
    auto step13 =
        run.expect(checks.revealTimeout(), kGiftPoll, QStringLiteral("gift_not_resumed_after_desktop"),
                   [&checks] { return checks.revealed(kGiftFirstSender); });
    const bool ok8 = co_await step13;
    if (!ok8)
        co_return;
    run.event(QStringLiteral("gift_resumed_after_desktop"));
    run.event(QStringLiteral("reveal_visible"));
    run.event(QStringLiteral("completed"));
}

} // namespace plumora
