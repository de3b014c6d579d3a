#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationHarness.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Automation/AutomationEnvironment.h"
#include "PlumoraApp/Automation/AutomationStatusFile.h"
#include "PlumoraApp/Automation/AutomationWaits.h"
#include "PlumoraApp/Automation/SharedMenuAutomationProfile.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/DesktopOverlayController.h"
#include "PlumoraApp/Shell/DesktopOverlayWindow.h"
#include "PlumoraApp/Shell/MenuPanelPlacement.h"
#include "PlumoraApp/Shell/MenuPanelWindow.h"
#include "PlumoraApp/Shell/OverlayWindowController.h"
#include "PlumoraApp/Shell/StatusBarController.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRequests.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraApp/Social/Gifts/FriendGiftQueue.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QFile>
#include <QGuiApplication>

namespace plumora {

SharedMenuAutomationHarness::SharedMenuAutomationHarness(SharedMenuAutomationParts parts)
    : m_parts(std::move(parts))
{
}

StatusBarController* SharedMenuAutomationHarness::statusBarController() const
{
    return m_parts.delegate.statusBarController();
}

std::optional<QString> SharedMenuAutomationHarness::statusFile() const
{
    return AutomationEnvironment::sharedMenuStatusFile(m_parts.environment);
}

void SharedMenuAutomationHarness::resetStatusLog() const
{
    if (const auto path = statusFile())
        QFile::remove(*path);
}

void SharedMenuAutomationHarness::appendStatus(const QString& line) const
{
    if (const auto path = statusFile())
        appendAutomationStatus(line, *path);
}

void SharedMenuAutomationHarness::appendEvent(const QString& event) const
{
    appendStatus(event + QLatin1Char(' ') + snapshot());
}

void SharedMenuAutomationHarness::fail(const QString& reason) const
{
    appendStatus(QStringLiteral("failed ") + reason + QLatin1Char(' ') + snapshot());
}

std::optional<QRectF> SharedMenuAutomationHarness::visibleMenuFrame() const
{
    const StatusBarController* statusBar = statusBarController();
    if (!statusBar || !statusBar->isMenuPanelVisible())
        return std::nullopt;
    return QRectF(statusBar->menuPanel().geometry());
}

std::optional<QRectF> SharedMenuAutomationHarness::defaultMenuFrame() const
{
    const StatusBarController* statusBar = statusBarController();
    const std::optional<QRectF> frame = visibleMenuFrame();
    if (!statusBar || !frame)
        return std::nullopt;
    const std::optional<QPointF> anchored = statusBar->frame().anchoredTopLeft(frame->size());
    if (!anchored)
        return std::nullopt;
    return QRectF(*anchored, frame->size());
}

SharedMenuAutomationSnapshot SharedMenuAutomationHarness::snapshotValues() const
{
    SharedMenuAutomationSnapshot values;
    // The frame is read once: both of its coordinates come from the same moment.
    const std::optional<QRectF> menuFrame = visibleMenuFrame();
    values.active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    values.menuPresented = m_parts.menu.menuPresented();
    values.placement = rawValue(m_parts.companionScene.activePlacement());
    if (const auto& transition = m_parts.placement.placementTransition())
        values.transition = transition->direction;
    const PlumoraMenuRoute route = m_parts.menu.activeMenuRoute();
    values.routeIsTab = route.kind == PlumoraMenuRoute::Kind::tab;
    values.routePage = route.name();
    values.tab = rawValue(m_parts.menu.activeMenuTab());

    values.friends = m_parts.roster.menuFriends().size();
    values.addPanel = m_parts.requests.friendsAddPanelPresented();
    const std::optional<QString>& selected = m_parts.selection.selectedFriendChatID();
    values.selectedFriend = selected;
    values.friendUnreadTotal = m_parts.transcripts.totalFriendUnreadMessageCount();
    if (selected) {
        values.selectedFriendUnread =
            m_parts.transcripts.friendUnreadMessageCountByUserID().value(*selected, 0);
        values.transcriptCount = m_parts.transcripts.friendMessageHistory(*selected).size();
    }

    values.pendingGifts = qint64(m_parts.giftQueue.pendingFriendGifts().size());
    if (const auto& delivery = m_parts.giftDelivery.activeFriendGiftDelivery()) {
        values.giftPhase = rawValue(delivery->phase);
        values.giftSender = delivery->gift.senderCompanionID;
    }
    values.giftDefer = m_parts.giftDelivery.pendingFriendGiftDeliveryDeferralReason();
    if (const auto& motion = m_parts.emojiSend.activeFriendEmojiSendMotion())
        values.emojiMotion = rawValue(motion->phase);
    values.emojiMotionQueue = qint64(m_parts.emojiSend.pendingFriendEmojiSendMotions().size());
    values.emojiMotionDefer = m_parts.emojiSend.pendingFriendEmojiSendMotionDeferralReason();
    if (const auto& receive = m_parts.emojiReceive.activeFriendEmojiReceiveDelivery())
        values.emojiReceive = rawValue(receive->phase);
    values.emojiReceiveQueue = m_parts.emojiReceive.pendingFriendEmojiReceiveDeliveries().size();
    values.emojiReceiveDefer =
        m_parts.emojiReceive.friendEmojiReceiveDeliveryBlockerReason(/*includeActiveDelivery=*/true);

    if (const auto& context = m_parts.context.latestBrowserAwarenessRawSnapshot()) {
        values.frontApp = context->frontmostApplicationName;
        values.frontBundle = context->frontmostBundleIdentifier;
        values.frontTitle = context->frontmostWindowTitle;
    }
    const OverlayWindowController* overlay = m_parts.delegate.desktopOverlay().overlayController();
    values.giftHitPassthrough = !overlay || overlay->isHitPassthroughEnabled();
    values.giftOverlayReady = m_parts.delegate.desktopOverlay().overlayGiftInteractionReady();

    if (menuFrame) {
        const auto primary = m_parts.delegate.services().platform.screens->mainScreen();
        values.menuBottomLeft = menuBottomLeftYUp(*menuFrame, primary ? primary->frame : QRectF());
    }
    const StatusBarController* statusBar = statusBarController();
    values.menuCustom = statusBar && statusBar->frame().customTopLeft().has_value();
    values.plumoraID = canonicalPlumoraID(m_parts.access.userProfile());
    values.status = m_parts.status.statusMessage();
    return values;
}

void SharedMenuAutomationHarness::openMenuPanel() const
{
    // Showing the panel asks the window manager to activate it, which is how this program
    // comes to the front; a desktop may refuse, and the runs rest on the menu's own flag.
    if (StatusBarController* statusBar = statusBarController()) {
        statusBar->showMenuPanel();
        statusBar->focusMenuPanelInteraction();
    }
}

void SharedMenuAutomationHarness::closeMenuPanel() const
{
    if (StatusBarController* statusBar = statusBarController())
        statusBar->closeMenuPanel();
}

QCoro::Task<bool> SharedMenuAutomationHarness::waitForSharedMenuPresentation(TaskContext task,
                                                                             bool expectedPresented,
                                                                             double timeoutSeconds) const
{
    const MenuRoutingModel& menu = m_parts.menu;
    co_return co_await waitForAutomationCondition(
        task, timeoutSeconds, presentationPollInterval,
        [&menu, expectedPresented] { return menu.menuPresented() == expectedPresented; });
}

QCoro::Task<bool> SharedMenuAutomationHarness::presentMenu(TaskContext task) const
{
    openMenuPanel();
    appendEvent(QStringLiteral("menu_show_requested"));
    // Each awaited step is named first: GCC 12 mishandles a coroutine call built inside a
    // co_await in a condition.
    auto step1 = waitForSharedMenuPresentation(task, true, presentationTimeout);
    if (!co_await step1) {
        fail(QStringLiteral("menu_present_timeout"));
        co_return false;
    }
    appendEvent(QStringLiteral("menu_presented"));
    co_return true;
}

QCoro::Task<bool> SharedMenuAutomationHarness::returnToCompanionTab(TaskContext task) const
{
    MenuRoutingModel& menu = m_parts.menu;
    menu.setActiveMenuTab(PlumoraMenuTab::companion);
    auto step2 = waitForAutomationCondition(task, companionTabTimeout, presentationPollInterval, [&menu] {
        return menu.activeMenuTab() == PlumoraMenuTab::companion;
    });
    if (!co_await step2) {
        fail(QStringLiteral("companion_tab_timeout"));
        co_return false;
    }
    appendEvent(QStringLiteral("companion_tab_requested"));
    co_return true;
}

QCoro::Task<> SharedMenuAutomationHarness::closeMenuAndComplete(TaskContext task) const
{
    closeMenuPanel();
    auto step3 = waitForSharedMenuPresentation(task, false, presentationTimeout);
    if (!co_await step3) {
        fail(QStringLiteral("menu_close_timeout"));
        co_return;
    }
    appendEvent(QStringLiteral("completed"));
}

void SharedMenuAutomationHarness::installSharedMenuAutomationProfile(bool resetFriendsRuntime) const
{
    const PlumoraUserProfile profile = SharedMenuAutomationProfile::profile(m_parts.clock.now());
    m_parts.access.setUserProfile(profile);
    m_parts.access.setAppAccessState(PlumoraAppAccessState::allowed());
    // The launch left a signed-out program without a companion; the tabs that need one (the
    // friends tab among them) show only once the signed-in user has it, as a sign-in gives it.
    m_parts.companionSelection.loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    m_parts.status.setStatusMessage(QString());
    if (resetFriendsRuntime)
        m_parts.friends.resetFriendsRuntimeState();
    appendEvent(QStringLiteral("automation_profile_ready"));
}

} // namespace plumora
