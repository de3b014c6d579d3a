#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"
#include "PlumoraApp/Automation/SocialAutomationRules.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRun.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRuns.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiReceive.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

namespace {
// The companion the fixture friend's emoji arrives with.
constexpr auto kReceiveSenderCompanionID = "vavad";
constexpr auto kReceiveSenderCompanionName = "Vavad";
constexpr auto kReceiveFireSymbol = "\U0001F525";
constexpr auto kReceiveThumbsUpSymbol = "\U0001F44D";

constexpr Duration kReceiveFriendPoll = std::chrono::milliseconds(40);
constexpr Duration kReceiveClearedPoll = std::chrono::milliseconds(60);
constexpr Duration kReceiveMenuPoll = SocialAutomationRun::menuPoll;

// The reads every receive run's waits make of the model, each at one moment.
class ReceiveChecks
{
public:
    explicit ReceiveChecks(const SharedMenuAutomationParts& parts) : m_parts(parts) {}

    // The friends tab shows a roster of exactly one row.
    bool rosterReady() const
    {
        return m_parts.menu.activeMenuTab() == PlumoraMenuTab::friends &&
               m_parts.roster.menuFriends().size() == 1;
    }
    bool friendOnline() const
    {
        const QList<PlumoraMenuFriend>& rows = m_parts.roster.menuFriends();
        return !rows.isEmpty() && rows.first().availability == PlumoraMenuFriendAvailability::online;
    }
    // The friend's chat is open and shows exactly these bodies, in order.
    bool initialTranscript(const QString& friendID, const QStringList& bodies) const
    {
        if (m_parts.selection.selectedFriendChatID() != friendID)
            return false;
        QStringList shown;
        for (const PlumoraMenuDirectChatMessage& message : m_parts.transcripts.friendMessageHistory(friendID))
            shown.append(message.payload.body());
        return shown == bodies;
    }
    // The friend's emoji is the second and last message of the transcript.
    bool emojiLastOfTwo(const QString& friendID, const PlumoraFriendEmoji& emoji) const
    {
        const FriendTranscripts::Transcript transcript = m_parts.transcripts.friendMessageHistory(friendID);
        return transcript.size() == 2 && emojiStillLast(friendID, emoji);
    }
    bool emojiStillLast(const QString& friendID, const PlumoraFriendEmoji& emoji) const
    {
        return SocialAutomationRules::transcriptHasExpectedIncomingEmoji(
            m_parts.transcripts.friendMessageHistory(friendID), QLatin1String(kReceiveSenderCompanionName),
            emoji);
    }
    bool deliveryActive() const
    {
        return m_parts.emojiReceive.activeFriendEmojiReceiveDelivery().has_value();
    }
    bool presenting() const
    {
        const auto& active = m_parts.emojiReceive.activeFriendEmojiReceiveDelivery();
        return active && active->phase == PlumoraFriendEmojiReceivePhase::presenting;
    }
    // Nothing on screen and nothing queued.
    bool deliveryCleared() const
    {
        return !deliveryActive() && m_parts.emojiReceive.pendingFriendEmojiReceiveDeliveries().isEmpty();
    }
    // No chat open, and so no transcript shown.
    bool chatClosed() const { return !m_parts.selection.selectedFriendChatID(); }
    // The phase of the delivery on screen, as a status line prints it.
    QString phaseWord() const
    {
        const auto& active = m_parts.emojiReceive.activeFriendEmojiReceiveDelivery();
        return active ? cleanedSnapshotText(rawValue(active->phase)) : QStringLiteral("nil");
    }

private:
    const SharedMenuAutomationParts& m_parts;
};

struct EmittedEmoji
{
    QString friendID;
    PlumoraFriendEmoji emoji;
};

// From the friends tab to the fixture friend's emoji sent on the live channel: the one online
// friend, the emoji from the catalogue, the chat showing only "hi", the in-memory service. None
// after a failure line.
QCoro::Task<std::optional<EmittedEmoji>> emitFriendEmoji(const SocialAutomationRun& run,
                                                         const ReceiveChecks& checks, QString symbol,
                                                         QString catalogMissingReason)
{
    const SharedMenuAutomationParts& parts = run.parts();
    run.requestFriendsTab();
    auto step1 = run.expect(4.0, kReceiveMenuPoll, QStringLiteral("friends_tab_or_roster_timeout"),
                            [&checks] { return checks.rosterReady(); });
    const bool ok1 = co_await step1;
    if (!ok1)
        co_return std::nullopt;
    if (parts.roster.menuFriends().isEmpty()) {
        run.fail(QStringLiteral("friends_roster_missing"));
        co_return std::nullopt;
    }
    const QString friendID = parts.roster.menuFriends().first().id;
    auto step2 = run.expect(3.0, kReceiveFriendPoll, QStringLiteral("friend_presence_timeout"),
                            [&checks] { return checks.friendOnline(); });
    const bool ok2 = co_await step2;
    if (!ok2)
        co_return std::nullopt;

    const std::optional<PlumoraFriendEmoji> emoji = PlumoraFriendEmojiCatalog::emojiWithSymbol(symbol);
    if (!emoji) {
        run.fail(catalogMissingReason);
        co_return std::nullopt;
    }
    run.social().directChat.openFriendChat(friendID);
    run.event(QStringLiteral("friend_chat_open_requested"));
    auto step3 = run.expect(
        3.0, kReceiveFriendPoll, QStringLiteral("friend_chat_initial_message_timeout"),
        [&checks, friendID] { return checks.initialTranscript(friendID, {QStringLiteral("hi")}); });
    const bool ok3 = co_await step3;
    if (!ok3)
        co_return std::nullopt;
    run.event(QStringLiteral("friend_chat_initial_message_visible"));

    PlumoraAutomationFriendsService* service = run.automationService();
    if (!service) {
        run.fail(QStringLiteral("automation_service_missing"));
        co_return std::nullopt;
    }
    service->emitLiveEmojiDelivery(std::nullopt, *emoji, QLatin1String(kReceiveSenderCompanionID),
                                   QLatin1String(kReceiveSenderCompanionName), parts.clock.now());
    run.event(QStringLiteral("friend_emoji_receive_emitted"));
    run.bringMenuPanelForward();
    co_return EmittedEmoji{friendID, *emoji};
}

// The friend's emoji on screen, and the line saying in which phase it was first seen.
QCoro::Task<bool> expectReceiveStarted(const SocialAutomationRun& run, const ReceiveChecks& checks,
                                       const EmittedEmoji& emitted)
{
    auto step4 = run.expect(
        4.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_receive_start_timeout"), [&checks, &emitted] {
            return checks.deliveryActive() && checks.emojiLastOfTwo(emitted.friendID, emitted.emoji);
        });
    const bool ok4 = co_await step4;
    if (!ok4)
        co_return false;
    run.event(QStringLiteral("friend_emoji_receive_started phase=") + checks.phaseWord());
    co_return true;
}

// The chat closed, the companion tab, the panel closed and "completed".
QCoro::Task<> closeChatAndFinish(const SocialAutomationRun& run, const ReceiveChecks& checks)
{
    run.social().directChat.closeFriendChat();
    auto step5 = run.expect(2.0, kReceiveMenuPoll, QStringLiteral("friend_chat_close_timeout"),
                            [&checks] { return checks.chatClosed(); });
    const bool ok5 = co_await step5;
    if (!ok5)
        co_return;
    run.event(QStringLiteral("friend_chat_closed"));
    auto step6 = run.finish(/*companionTabLine=*/true);
    co_await step6;
}

} // namespace

QCoro::Task<> runFriendsEmojiReceiveAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const ReceiveChecks checks(run.parts());
    run.begin();
    auto step7 = run.finishPrologue({});
    const bool ok6 = co_await step7;
    if (!ok6)
        co_return;
    auto step9 = emitFriendEmoji(run, checks, QString::fromUtf8(kReceiveFireSymbol),
                                 QStringLiteral("emoji_catalog_missing_fire"));
    const std::optional<EmittedEmoji> emitted = co_await step9;
    if (!emitted)
        co_return;
    auto step10 = expectReceiveStarted(run, checks, *emitted);
    const bool ok7 = co_await step10;
    if (!ok7)
        co_return;
    auto step11 = run.expect(3.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_receive_present_timeout"),
                             [&checks] { return checks.presenting(); });
    const bool ok8 = co_await step11;
    if (!ok8)
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_presenting"));
    auto step12 =
        run.expect(5.0, kReceiveClearedPoll, QStringLiteral("friend_emoji_receive_complete_timeout"),
                   [&checks] { return checks.deliveryCleared(); });
    const bool ok9 = co_await step12;
    if (!ok9)
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_completed"));
    auto step13 = closeChatAndFinish(run, checks);
    co_await step13;
}

QCoro::Task<> runFriendsEmojiNotchAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const ReceiveChecks checks(run.parts());
    run.begin();
    // Each await stands alone: the compiler mishandles one inside a short-circuit test.
    auto step14 = run.moveIntoNotch();
    const bool ok10 = co_await step14;
    if (!ok10)
        co_return;
    auto step15 = run.finishPrologue({});
    const bool ok11 = co_await step15;
    if (!ok11)
        co_return;
    auto step16 = emitFriendEmoji(run, checks, QString::fromUtf8(kReceiveThumbsUpSymbol),
                                  QStringLiteral("emoji_catalog_missing_thumbs_up"));
    const std::optional<EmittedEmoji> emitted = co_await step16;
    if (!emitted)
        co_return;
    // In the notch the emoji joins the transcript and is dropped, neither shown nor queued.
    auto step17 = run.expect(3.0, kReceiveFriendPoll,
                             QStringLiteral("friend_emoji_notch_suppression_timeout"), [&checks, &emitted] {
                                 return checks.deliveryCleared() &&
                                        checks.emojiLastOfTwo(emitted->friendID, emitted->emoji);
                             });
    const bool ok12 = co_await step17;
    if (!ok12)
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_suppressed_in_notch"));

    run.social().placement.togglePlacement();
    auto step18 =
        run.expect(SocialAutomationRun::placementTimeout, kReceiveMenuPoll,
                   QStringLiteral("desktop_return_timeout"), [&run] { return run.companionOnDesktop(); });
    const bool ok13 = co_await step18;
    if (!ok13)
        co_return;
    auto step19 = run.expect(2.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_replayed_after_desktop"),
                             [&checks] { return checks.deliveryCleared(); });
    const bool ok14 = co_await step19;
    if (!ok14)
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_not_replayed"));
    auto step20 = closeChatAndFinish(run, checks);
    co_await step20;
}

QCoro::Task<> runFriendsEmojiLateBlockerAutomation(const SharedMenuAutomationHarness& harness,
                                                   TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const ReceiveChecks checks(run.parts());
    run.begin();
    auto step21 = run.finishPrologue({});
    const bool ok15 = co_await step21;
    if (!ok15)
        co_return;
    auto step22 = emitFriendEmoji(run, checks, QString::fromUtf8(kReceiveFireSymbol),
                                  QStringLiteral("emoji_catalog_missing_fire"));
    const std::optional<EmittedEmoji> emitted = co_await step22;
    if (!emitted)
        co_return;
    auto step23 = expectReceiveStarted(run, checks, *emitted);
    const bool ok16 = co_await step23;
    if (!ok16)
        co_return;

    // The hand-off starts whatever phase the emoji is in; it must be gone while the move runs.
    run.social().placement.togglePlacement();
    const auto droppedAndStillLast = [&checks, &emitted] {
        return checks.deliveryCleared() && checks.emojiStillLast(emitted->friendID, emitted->emoji);
    };
    const PlacementModel& placement = run.parts().placement;
    auto step24 = run.expect(SocialAutomationRun::placementTimeout, kReceiveFriendPoll,
                             QStringLiteral("friend_emoji_late_blocker_cancel_timeout"),
                             [&placement, droppedAndStillLast] {
                                 return placement.placementTransition() && droppedAndStillLast();
                             });
    const bool ok17 = co_await step24;
    if (!ok17)
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_canceled_by_notch_handoff"));
    auto step25 =
        run.expect(SocialAutomationRun::placementTimeout, kReceiveFriendPoll,
                   QStringLiteral("notch_transition_timeout"), [&run] { return run.companionInNotch(); });
    const bool ok18 = co_await step25;
    if (!ok18)
        co_return;
    run.social().placement.togglePlacement();
    auto step26 =
        run.expect(SocialAutomationRun::placementTimeout, kReceiveFriendPoll,
                   QStringLiteral("desktop_return_timeout"), [&run] { return run.companionOnDesktop(); });
    const bool ok19 = co_await step26;
    if (!ok19)
        co_return;
    auto step27 = run.expect(2.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_replayed_after_desktop"),
                             droppedAndStillLast);
    const bool ok20 = co_await step27;
    if (!ok20)
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_not_replayed_after_late_blocker"));
    auto step28 = closeChatAndFinish(run, checks);
    co_await step28;
}

} // namespace plumora
