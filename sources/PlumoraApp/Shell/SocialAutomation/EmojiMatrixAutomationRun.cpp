#include "PlumoraApp/Automation/FriendsAutomationChecks.h"
#include "PlumoraApp/Automation/SharedMenuAutomationSnapshot.h"
#include "PlumoraApp/Automation/SocialAutomationRules.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRun.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRuns.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSending.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

namespace {
constexpr auto kMatrixHeartSymbol = "\u2764\uFE0F";
constexpr auto kMatrixFireSymbol = "\U0001F525";
constexpr Duration kMatrixPoll = std::chrono::milliseconds(40);

// The four fixture rows and what each must show: a request still pending, an offline friend and
// two online ones.
struct MatrixRow
{
    const char* id;
    PlumoraMenuFriendAvailability availability;
    bool sendable;
};
constexpr MatrixRow kMatrixFern{"fern#4004", PlumoraMenuFriendAvailability::pending, false};
constexpr MatrixRow kMatrixSorrel{"sorrel#3003", PlumoraMenuFriendAvailability::offline, false};
constexpr MatrixRow kMatrixBasil{"basil#1001", PlumoraMenuFriendAvailability::online, true};
constexpr MatrixRow kMatrixClover{"clover#2002", PlumoraMenuFriendAvailability::online, true};
constexpr MatrixRow kMatrixRows[] = {kMatrixFern, kMatrixSorrel, kMatrixBasil, kMatrixClover};

// The copies the pending and offline friends must be told, byte for byte.
const QString kMatrixPendingHelp = QStringLiteral("You can send emoji once Fern accepts");
const QString kMatrixOfflineHelp = QStringLiteral("User must be online to send emoji");

// The reads the matrix's waits make of the roster, the sends and their motions.
class MatrixChecks
{
public:
    explicit MatrixChecks(const SocialAutomationRun& run)
        : m_parts(run.parts()), m_sending(run.social().emojiSending), m_motion(run.social().emojiSend)
    {
    }

    std::optional<PlumoraMenuFriend> row(const char* id) const
    {
        return m_parts.roster.row(QLatin1String(id));
    }
    // Exactly the four fixture rows, each as available as it must be.
    bool rosterIsReady() const
    {
        if (m_parts.roster.menuFriends().size() != 4)
            return false;
        for (const MatrixRow& expected : kMatrixRows) {
            const std::optional<PlumoraMenuFriend> found = row(expected.id);
            if (!found || found->availability != expected.availability)
                return false;
        }
        return true;
    }
    double remaining(const PlumoraMenuFriend& row) const
    {
        return m_sending.friendEmojiCooldownRemaining(row.id, m_parts.clock.now());
    }
    bool coolingDown(const PlumoraMenuFriend& row) const
    {
        return m_sending.isFriendEmojiCoolingDown(row.id, m_parts.clock.now());
    }
    // The user's own `emoji` sends in the friend's transcript, by the companion of the moment.
    qsizetype sentCount(const PlumoraMenuFriend& row, const PlumoraFriendEmoji& emoji) const
    {
        return SocialAutomationRules::currentUserEmojiCount(m_parts.transcripts.friendMessageHistory(row.id),
                                                            m_parts.placement.companionName(), emoji);
    }
    qsizetype queued() const { return qsizetype(m_motion.pendingFriendEmojiSendMotions().size()); }
    // No motion plays and the queue waits for the notch.
    bool heldInNotch() const
    {
        return !m_motion.activeFriendEmojiSendMotion() &&
               m_motion.pendingFriendEmojiSendMotionDeferralReason() == QStringLiteral("notch");
    }
    bool playing(const PlumoraFriendEmoji& emoji) const
    {
        const auto& active = m_motion.activeFriendEmojiSendMotion();
        return active && active->request.emoji == emoji;
    }
    QString phaseWord() const
    {
        const auto& active = m_motion.activeFriendEmojiSendMotion();
        return active ? cleanedSnapshotText(rawValue(active->phase)) : QStringLiteral("nil");
    }
    QString remainingFields(const PlumoraMenuFriend& basil,
                            const std::optional<PlumoraMenuFriend>& clover) const
    {
        QString fields = QStringLiteral(" remainingBasil=") +
                         QString::number(FriendsAutomationChecks::remainingSecondsCeiling(remaining(basil)));
        if (clover)
            fields += QStringLiteral(" remainingClover=") +
                      QString::number(FriendsAutomationChecks::remainingSecondsCeiling(remaining(*clover)));
        return fields;
    }

private:
    const SharedMenuAutomationParts& m_parts;
    const FriendEmojiSending& m_sending;
    const FriendEmojiSendMotion& m_motion;
};

// The chat of `row` selected and `emoji` sent to it, as the picker does.
void sendMatrixEmoji(const SocialAutomationRun& run, const PlumoraMenuFriend& row,
                     const PlumoraFriendEmoji& emoji)
{
    run.social().selection.setSelectedFriendChatID(row.id);
    run.social().emojiSending.sendFriendEmoji(emoji);
}

// The backend's answer to the last send, which queues its motion.
QCoro::Task<> awaitMatrixSend(const SocialAutomationRun& run)
{
    const TaskHandle sending = run.social().emojiSending.latestSendTask();
    if (sending.isRunning())
        co_await run.task().join(sending);
}

// The motion on screen ends here, not by its own phases; the next queued one may begin.
void finishMatrixMotion(const SocialAutomationRun& run)
{
    FriendEmojiSendMotion& motion = run.social().emojiSend;
    if (const auto& active = motion.activeFriendEmojiSendMotion())
        motion.completeActiveFriendEmojiSendMotion(active->id);
}

} // namespace

QCoro::Task<> runFriendsEmojiMatrixAutomation(const SharedMenuAutomationHarness& harness, TaskContext task)
{
    const SocialAutomationRun run(harness, task);
    const SharedMenuAutomationParts& parts = run.parts();
    const MatrixChecks checks(run);
    const FriendEmojiSending& sending = run.social().emojiSending;

    harness.appendStatus(QStringLiteral("starting"));
    const std::optional<PlumoraFriendEmoji> heart =
        PlumoraFriendEmojiCatalog::emojiWithSymbol(QString::fromUtf8(kMatrixHeartSymbol));
    const std::optional<PlumoraFriendEmoji> fire =
        PlumoraFriendEmojiCatalog::emojiWithSymbol(QString::fromUtf8(kMatrixFireSymbol));
    if (!heart || !fire) {
        run.fail(QStringLiteral("emoji_catalog_missing"));
        co_return;
    }
    harness.installSharedMenuAutomationProfile(/*resetFriendsRuntime=*/true);
    auto step1 = run.finishPrologue({.refresh = SocialAutomationRun::FriendsRefresh::friendsSnapshot});
    const bool ok1 = co_await step1;
    if (!ok1)
        co_return;

    // The roster and its gates.
    run.requestFriendsTab();
    auto step2 = run.expect(4.0, kMatrixPoll, QStringLiteral("friends_matrix_roster_timeout"), [&] {
        return parts.menu.activeMenuTab() == PlumoraMenuTab::friends && checks.rosterIsReady();
    });
    const bool ok2 = co_await step2;
    if (!ok2)
        co_return;
    const std::optional<PlumoraMenuFriend> fern = checks.row(kMatrixFern.id);
    const std::optional<PlumoraMenuFriend> sorrel = checks.row(kMatrixSorrel.id);
    const std::optional<PlumoraMenuFriend> basil = checks.row(kMatrixBasil.id);
    const std::optional<PlumoraMenuFriend> clover = checks.row(kMatrixClover.id);
    if (!fern || !sorrel || !basil || !clover) {
        run.fail(QStringLiteral("friends_matrix_rows_missing"));
        co_return;
    }
    const std::optional<QString> pendingHelp = sending.friendEmojiPickerHelp(*fern, parts.clock.now());
    const std::optional<QString> offlineHelp = sending.friendEmojiPickerHelp(*sorrel, parts.clock.now());
    if (pendingHelp != kMatrixPendingHelp) {
        run.fail(QStringLiteral("pending_help_copy_mismatch"));
        co_return;
    }
    if (offlineHelp != kMatrixOfflineHelp) {
        run.fail(QStringLiteral("offline_help_copy_mismatch"));
        co_return;
    }
    for (const MatrixRow& expected : kMatrixRows) {
        if (sending.isFriendEmojiSendEnabled(QLatin1String(expected.id), parts.clock.now()) !=
            expected.sendable) {
            run.fail(QStringLiteral("friends_matrix_sendability_mismatch"));
            co_return;
        }
    }
    run.event(QStringLiteral("friend_emoji_gating_ready pendingHelp=") + cleanedSnapshotText(*pendingHelp) +
              QStringLiteral(" offlineHelp=") + cleanedSnapshotText(*offlineHelp));

    // Refused sends say why and start no cooldown.
    sendMatrixEmoji(run, *fern, *heart);
    auto step3 = run.expect(2.0, kMatrixPoll, QStringLiteral("pending_gate_timeout"), [&] {
        return parts.status.statusMessage() == kMatrixPendingHelp && !checks.coolingDown(*fern);
    });
    const bool ok3 = co_await step3;
    if (!ok3)
        co_return;
    sendMatrixEmoji(run, *sorrel, *heart);
    auto step4 = run.expect(2.0, kMatrixPoll, QStringLiteral("offline_gate_timeout"), [&] {
        return parts.status.statusMessage() == kMatrixOfflineHelp && !checks.coolingDown(*sorrel);
    });
    const bool ok4 = co_await step4;
    if (!ok4)
        co_return;
    run.event(QStringLiteral("friend_emoji_gating_verified"));
    auto step5 = run.moveIntoNotch(kMatrixPoll);
    const bool ok5 = co_await step5;
    if (!ok5)
        co_return;

    // Sends in the notch are recorded at once and their motions wait.
    sendMatrixEmoji(run, *basil, *heart);
    auto step6 = awaitMatrixSend(run);
    co_await step6;
    auto step7 = run.expect(3.0, kMatrixPoll, QStringLiteral("basil_queued_send_timeout"), [&] {
        return checks.remaining(*basil) > 0 && !(checks.remaining(*clover) > 0) &&
               checks.sentCount(*basil, *heart) == 1 && checks.queued() == 1 && checks.heldInNotch();
    });
    const bool ok6 = co_await step7;
    if (!ok6)
        co_return;
    run.event(QStringLiteral("friend_emoji_first_queued") + checks.remainingFields(*basil, std::nullopt));

    sendMatrixEmoji(run, *clover, *fire);
    auto step8 = awaitMatrixSend(run);
    co_await step8;
    auto step9 = run.expect(3.0, kMatrixPoll, QStringLiteral("clover_queued_send_timeout"), [&] {
        return checks.remaining(*basil) > 0 && checks.remaining(*clover) > 0 &&
               checks.sentCount(*basil, *heart) == 1 && checks.sentCount(*clover, *fire) == 1 &&
               checks.queued() == 2 && checks.heldInNotch();
    });
    const bool ok7 = co_await step9;
    if (!ok7)
        co_return;
    run.event(QStringLiteral("friend_emoji_second_queued") + checks.remainingFields(*basil, clover));

    // A second heart to the first friend meets its cooldown and changes nothing.
    const qsizetype basilHearts = checks.sentCount(*basil, *heart);
    sendMatrixEmoji(run, *basil, *heart);
    const QString coolingDown = QStringLiteral("Emoji delivery is cooling down for ") + basil->displayName;
    auto step10 = run.expect(2.0, kMatrixPoll, QStringLiteral("per_friend_cooldown_timeout"), [&] {
        return parts.status.statusMessage() == coolingDown &&
               checks.sentCount(*basil, *heart) == basilHearts && checks.queued() == 2;
    });
    const bool ok8 = co_await step10;
    if (!ok8)
        co_return;
    run.event(QStringLiteral("friend_emoji_independent_cooldowns_verified"));

    // A friends reset loses neither the queue nor the cooldowns.
    parts.friends.resetFriendsRuntimeState();
    run.event(QStringLiteral("friend_emoji_runtime_reset"));
    auto step11 = run.refresh(SocialAutomationRun::FriendsRefresh::friendsSnapshot);
    co_await step11;
    auto step12 = run.expect(4.0, kMatrixPoll, QStringLiteral("cooldown_rehydrate_timeout"), [&] {
        return checks.rosterIsReady() && checks.remaining(*basil) > 0 && checks.remaining(*clover) > 0 &&
               checks.queued() == 2 && checks.heldInNotch();
    });
    const bool ok9 = co_await step12;
    if (!ok9)
        co_return;
    run.event(QStringLiteral("friend_emoji_cooldowns_rehydrated") + checks.remainingFields(*basil, clover));

    // Back on the desktop the queued motions play first in, first out.
    run.social().placement.togglePlacement();
    auto step13 = run.expect(
        SocialAutomationRun::placementTimeout, kMatrixPoll, QStringLiteral("sender_motion_resume_timeout"),
        [&] { return run.companionOnDesktop() && checks.playing(*heart) && checks.queued() == 1; });
    const bool ok10 = co_await step13;
    if (!ok10)
        co_return;
    run.event(QStringLiteral("friend_emoji_sender_motion_resumed phase=") + checks.phaseWord());
    finishMatrixMotion(run);
    run.social().emojiSend.beginNextFriendEmojiSendMotionIfPossible();
    auto step14 = run.expect(2.0, kMatrixPoll, QStringLiteral("sender_queue_resume_timeout"),
                             [&] { return checks.playing(*fire) && checks.queued() == 0; });
    const bool ok11 = co_await step14;
    if (!ok11)
        co_return;
    run.event(QStringLiteral("friend_emoji_sender_queue_resumed phase=") + checks.phaseWord());
    finishMatrixMotion(run);
    auto step15 = run.finish(/*companionTabLine=*/true);
    co_await step15;
}

} // namespace plumora
