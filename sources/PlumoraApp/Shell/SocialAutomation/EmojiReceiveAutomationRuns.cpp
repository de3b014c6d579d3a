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
        return m_parts.menu.activeMenuTab() == PlumoraMenuTab::friends && m_parts.roster.menuFriends().size() == 1;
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
            m_parts.transcripts.friendMessageHistory(friendID), QLatin1String(kReceiveSenderCompanionName), emoji);
    }
    bool deliveryActive() const { return m_parts.emojiReceive.activeFriendEmojiReceiveDelivery().has_value(); }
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
QCoro::Task<std::optional<EmittedEmoji>> emitFriendEmoji(const SocialAutomationRun& run, const ReceiveChecks& checks,
                                                         QString symbol, QString catalogMissingReason)
{
    const SharedMenuAutomationParts& parts = run.parts();
    run.requestFriendsTab();
    if (!co_await run.expect(4.0, kReceiveMenuPoll, QStringLiteral("friends_tab_or_roster_timeout"),
                             [&checks] { return checks.rosterReady(); }))
        co_return std::nullopt;
    if (parts.roster.menuFriends().isEmpty()) {
        run.fail(QStringLiteral("friends_roster_missing"));
        co_return std::nullopt;
    }
    const QString friendID = parts.roster.menuFriends().first().id;
    if (!co_await run.expect(3.0, kReceiveFriendPoll, QStringLiteral("friend_presence_timeout"),
                             [&checks] { return checks.friendOnline(); }))
        co_return std::nullopt;

    const std::optional<PlumoraFriendEmoji> emoji = PlumoraFriendEmojiCatalog::emojiWithSymbol(symbol);
    if (!emoji) {
        run.fail(catalogMissingReason);
        co_return std::nullopt;
    }
    run.social().directChat.openFriendChat(friendID);
    run.event(QStringLiteral("friend_chat_open_requested"));
    if (!co_await run.expect(3.0, kReceiveFriendPoll, QStringLiteral("friend_chat_initial_message_timeout"),
                             [&checks, friendID] {
                                 return checks.initialTranscript(friendID, {QStringLiteral("hi")});
                             }))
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
                                       EmittedEmoji emitted)
{
    if (!co_await run.expect(4.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_receive_start_timeout"),
                             [&checks, emitted] {
                                 return checks.deliveryActive() &&
                                        checks.emojiLastOfTwo(emitted.friendID, emitted.emoji);
                             }))
        co_return false;
    run.event(QStringLiteral("friend_emoji_receive_started phase=") + checks.phaseWord());
    co_return true;
}

// The chat closed, the companion tab, the panel closed and "completed".
QCoro::Task<> closeChatAndFinish(const SocialAutomationRun& run, const ReceiveChecks& checks)
{
    run.social().directChat.closeFriendChat();
    if (!co_await run.expect(2.0, kReceiveMenuPoll, QStringLiteral("friend_chat_close_timeout"),
                             [&checks] { return checks.chatClosed(); }))
        co_return;
    run.event(QStringLiteral("friend_chat_closed"));
    co_await run.finish(/*companionTabLine=*/true);
}

} // namespace

QCoro::Task<> runFriendsEmojiReceiveAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const ReceiveChecks checks(run.parts());
    run.begin();
    if (!co_await run.finishPrologue({}))
        co_return;
    const std::optional<EmittedEmoji> emitted = co_await emitFriendEmoji(
        run, checks, QString::fromUtf8(kReceiveFireSymbol), QStringLiteral("emoji_catalog_missing_fire"));
    if (!emitted || !co_await expectReceiveStarted(run, checks, *emitted))
        co_return;
    if (!co_await run.expect(3.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_receive_present_timeout"),
                             [&checks] { return checks.presenting(); }))
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_presenting"));
    if (!co_await run.expect(5.0, kReceiveClearedPoll, QStringLiteral("friend_emoji_receive_complete_timeout"),
                             [&checks] { return checks.deliveryCleared(); }))
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_completed"));
    co_await closeChatAndFinish(run, checks);
}

QCoro::Task<> runFriendsEmojiNotchAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const ReceiveChecks checks(run.parts());
    run.begin();
    if (!co_await run.moveIntoNotch() || !co_await run.finishPrologue({}))
        co_return;
    const std::optional<EmittedEmoji> emitted = co_await emitFriendEmoji(
        run, checks, QString::fromUtf8(kReceiveThumbsUpSymbol), QStringLiteral("emoji_catalog_missing_thumbs_up"));
    if (!emitted)
        co_return;
    // In the notch the emoji joins the transcript and is dropped, neither shown nor queued.
    if (!co_await run.expect(3.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_notch_suppression_timeout"),
                             [&checks, emitted] {
                                 return checks.deliveryCleared() &&
                                        checks.emojiLastOfTwo(emitted->friendID, emitted->emoji);
                             }))
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_suppressed_in_notch"));

    run.social().placement.togglePlacement();
    if (!co_await run.expect(SocialAutomationRun::placementTimeout, kReceiveMenuPoll, QStringLiteral("desktop_return_timeout"),
                             [&run] { return run.companionOnDesktop(); }))
        co_return;
    if (!co_await run.expect(2.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_replayed_after_desktop"),
                             [&checks] { return checks.deliveryCleared(); }))
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_not_replayed"));
    co_await closeChatAndFinish(run, checks);
}

QCoro::Task<> runFriendsEmojiLateBlockerAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const ReceiveChecks checks(run.parts());
    run.begin();
    if (!co_await run.finishPrologue({}))
        co_return;
    const std::optional<EmittedEmoji> emitted = co_await emitFriendEmoji(
        run, checks, QString::fromUtf8(kReceiveFireSymbol), QStringLiteral("emoji_catalog_missing_fire"));
    if (!emitted || !co_await expectReceiveStarted(run, checks, *emitted))
        co_return;

    // The hand-off starts whatever phase the emoji is in; it must be gone while the move runs.
    run.social().placement.togglePlacement();
    const auto droppedAndStillLast = [&checks, emitted] {
        return checks.deliveryCleared() && checks.emojiStillLast(emitted->friendID, emitted->emoji);
    };
    const PlacementModel& placement = run.parts().placement;
    if (!co_await run.expect(SocialAutomationRun::placementTimeout, kReceiveFriendPoll, QStringLiteral("friend_emoji_late_blocker_cancel_timeout"),
                             [&placement, droppedAndStillLast] {
                                 return placement.placementTransition() && droppedAndStillLast();
                             }))
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_canceled_by_notch_handoff"));
    if (!co_await run.expect(SocialAutomationRun::placementTimeout, kReceiveFriendPoll, QStringLiteral("notch_transition_timeout"),
                             [&run] { return run.companionInNotch(); }))
        co_return;
    run.social().placement.togglePlacement();
    if (!co_await run.expect(SocialAutomationRun::placementTimeout, kReceiveFriendPoll, QStringLiteral("desktop_return_timeout"),
                             [&run] { return run.companionOnDesktop(); }))
        co_return;
    if (!co_await run.expect(2.0, kReceiveFriendPoll, QStringLiteral("friend_emoji_replayed_after_desktop"),
                             droppedAndStillLast))
        co_return;
    run.event(QStringLiteral("friend_emoji_receive_not_replayed_after_late_blocker"));
    co_await closeChatAndFinish(run, checks);
}

} // namespace plumora
