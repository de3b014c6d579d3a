#include "PlumoraApp/Social/Emoji/FriendEmojiSending.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Progression/PlumoraMissionEvent.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Emoji/FriendEmojiSendMotion.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendDirectChat.h"
#include "PlumoraApp/Social/Friends/FriendErrorStatus.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Friends/PlumoraMenuSocialSeedData.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"
#include "PlumoraServices/ErrorReporting/SentryService.h"

#include <QPointer>

namespace plumora {

namespace {
constexpr double kLocalCooldownSeconds = 120.0;
constexpr qint64 kBackendCooldownSeconds = 120;
constexpr double kProgressSpanSeconds = 120.0;
using Sender = PlumoraMenuDirectChatMessage::Sender;
using Availability = PlumoraMenuFriendAvailability;

QString pendingStatus(const QString& name)
{
    return QStringLiteral("You can send emoji once ") + name + QStringLiteral(" accepts");
}
const QString kOfflineStatus = QStringLiteral("User must be online to send emoji");
} // namespace

FriendEmojiSending::FriendEmojiSending(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
}

FriendEmojiSending::~FriendEmojiSending()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
}

void FriendEmojiSending::keep(TaskHandle task)
{
    m_tasks.removeIf([](const TaskHandle& held) { return held.isFinished(); });
    if (task.isRunning())
        m_tasks.append(std::move(task));
}

QString FriendEmojiSending::emojiDeliveredStatusMessage(const QString& companionName,
                                                        const PlumoraFriendEmoji& emoji,
                                                        const QString& displayName)
{
    return companionName + QStringLiteral(" delivered ") + emoji.symbol + QStringLiteral(" to ") +
           displayName;
}

QString FriendEmojiSending::emojiCoolingDownStatusMessage(const QString& displayName)
{
    return QStringLiteral("Emoji delivery is cooling down for ") + displayName;
}

double FriendEmojiSending::friendEmojiCooldownRemaining(const QString& friendID, const QDateTime& now) const
{
    const auto& cooldowns = m_parts.roster.friendEmojiCooldowns();
    const auto found = cooldowns.constFind(friendID);
    if (found == cooldowns.constEnd() || !found->isValid())
        return 0;
    return std::max(0.0, double(now.msecsTo(*found)) / 1000.0);
}

bool FriendEmojiSending::isFriendEmojiCoolingDown(const QString& friendID, const QDateTime& now) const
{
    return friendEmojiCooldownRemaining(friendID, now) > 0;
}

double FriendEmojiSending::friendEmojiCooldownProgress(const QString& friendID, const QDateTime& now) const
{
    // Not clamped: a backend cooldown beyond 120 s reads below zero.
    const double remaining = friendEmojiCooldownRemaining(friendID, now);
    return remaining > 0 ? 1 - remaining / kProgressSpanSeconds : 1;
}

std::optional<QString> FriendEmojiSending::friendEmojiCooldownLabel(const QString& friendID,
                                                                    const QDateTime& now) const
{
    const double remaining = friendEmojiCooldownRemaining(friendID, now);
    if (remaining <= 0)
        return std::nullopt;
    return FriendRoster::friendEmojiCooldownLabel(remaining);
}

bool FriendEmojiSending::isFriendEmojiSendEnabled(const QString& friendID, const QDateTime& now) const
{
    const auto row = m_parts.roster.row(friendID);
    return row && row->availability != Availability::pending && row->availability != Availability::offline &&
           !isFriendEmojiCoolingDown(friendID, now);
}

std::optional<QString> FriendEmojiSending::friendEmojiPickerHelp(const PlumoraMenuFriend& friendRow,
                                                                 const QDateTime& now) const
{
    if (friendRow.availability == Availability::pending)
        return pendingStatus(friendRow.displayName);
    if (friendRow.availability == Availability::offline)
        return kOfflineStatus;
    if (const auto label = friendEmojiCooldownLabel(friendRow.id, now))
        return QStringLiteral("Next emoji to ") + friendRow.displayName + QStringLiteral(" in ") + *label;
    return std::nullopt;
}

void FriendEmojiSending::setPickerPresented(bool presented)
{
    if (presented == m_pickerPresented)
        return;
    m_pickerPresented = presented;
    Q_EMIT friendEmojiPickerPresentedChanged();
}

void FriendEmojiSending::toggleFriendEmojiPicker(const QDateTime& now)
{
    if (m_pickerPresented) {
        setPickerPresented(false);
        return;
    }
    const auto& selected = m_parts.selection.selectedFriendChatID();
    if (selected && m_parts.roster.row(*selected) && isFriendEmojiSendEnabled(*selected, now))
        setPickerPresented(true);
}

void FriendEmojiSending::reconcileSelectedFriendEmojiPickerAvailability(const QDateTime& now)
{
    if (!m_pickerPresented)
        return;
    const auto& selected = m_parts.selection.selectedFriendChatID();
    if (!selected || !m_parts.roster.row(*selected) || !isFriendEmojiSendEnabled(*selected, now))
        setPickerPresented(false);
}

void FriendEmojiSending::dismissFriendEmojiPicker()
{
    setPickerPresented(false);
}

std::optional<QString> FriendEmojiSending::selectedCompanionID() const
{
    if (const CompanionPack* pack = m_parts.companionScene.selectedPack())
        return pack->id();
    return std::nullopt;
}

void FriendEmojiSending::sendFriendEmoji(const PlumoraFriendEmoji& emoji)
{
    if (!m_parts.access.companionFeaturesUnlocked()) {
        m_parts.account.presentRegistrationGate(
            QStringLiteral("Create an account to send companion emoji deliveries."), true, false);
        return;
    }
    const auto& selected = m_parts.selection.selectedFriendChatID();
    if (!selected)
        return;
    const auto row = m_parts.roster.row(*selected);
    if (!row)
        return;
    const QString friendID = row->id;
    const QString name = row->displayName;
    if (row->availability == Availability::pending) {
        m_parts.status.setStatusMessage(pendingStatus(name));
        return;
    }
    if (row->availability == Availability::offline) {
        m_parts.status.setStatusMessage(kOfflineStatus);
        return;
    }
    const QDateTime now = m_parts.clock.now();
    if (isFriendEmojiCoolingDown(friendID, now)) {
        m_parts.status.setStatusMessage(emojiCoolingDownStatusMessage(name));
        return;
    }
    const CompanionPack* pack = m_parts.companionScene.selectedPack();
    const PlumoraFriendEmojiSendRequest request{
        .id = QUuid::createUuid(),
        .emoji = emoji,
        .senderCompanionID = pack ? pack->id() : m_parts.userState.activeProgressionCompanionID(),
        .senderCompanionName = pack ? pack->displayName() : m_parts.desktopChat.companionName()};
    const PlumoraMenuDirectChatMessage optimistic{
        .id = QUuid::createUuid(),
        .payload = PlumoraMenuDirectChatPayload::EmojiDelivery{.companionName = request.senderCompanionName,
                                                               .emoji = emoji},
        .sentAt = now,
        .sender = Sender::currentUser};
    m_parts.transcripts.appendFriendMessage(optimistic, friendID);
    m_parts.roster.setFriendEmojiCooldown(friendID, now.addMSecs(qint64(kLocalCooldownSeconds * 1000)));
    setPickerPresented(false);
    m_parts.status.setStatusMessage(emojiDeliveredStatusMessage(request.senderCompanionName, emoji, name));
    m_parts.missions.recordMissionEvent(
        PlumoraMissionEvent::plain(PlumoraMissionEvent::Kind::friendEmojiSent));
    if (!row->hostedFriendshipID) {
        m_parts.sendMotion.enqueueFriendEmojiSendMotion(request);
        QStringList replies;
        for (const QString& sample : PlumoraMenuSocialSeedData::emojiReplySamples())
            replies.append(sample + u' ' + emoji.symbol);
        m_parts.directChat.scheduleFriendReply(friendID, replies);
        return;
    }
    const quint64 user = m_parts.generation.counter.current();
    m_latestSend = startTask(
        m_parts.clock, this, QStringLiteral("friendEmojiSend"),
        [this, friendID, friendship = *row->hostedFriendshipID, request, id = optimistic.id,
         user](TaskContext context) { return send(context, friendID, friendship, request, id, user); });
    keep(m_latestSend);
}

QCoro::Task<> FriendEmojiSending::send(TaskContext context, QString friendID, QUuid friendship,
                                       PlumoraFriendEmojiSendRequest request, QUuid optimisticID,
                                       quint64 user)
{
    QPointer<FriendEmojiSending> alive(this);
    PlumoraFriendEmojiDeliveryResult result;
    std::exception_ptr failure;
    try {
        result = co_await m_parts.service.sendFriendEmojiDelivery(
            context, friendship, request.emoji, request.senderCompanionID, request.senderCompanionName,
            kBackendCooldownSeconds);
    } catch (const TaskCancelled&) {
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A late answer for another user changes nothing of this one's.
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (failure) {
        // The line and the local cooldown stay: the emoji may yet have gone.
        if (m_parts.errorReporting)
            m_parts.errorReporting->report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("friends"),
                                           QStringLiteral("friend_emoji_send_failed"), std::nullopt);
        if (m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::error, QStringLiteral("friends"),
                                        QStringLiteral("friend_emoji_send_failed"), DiagnosticsMetadata{});
        m_parts.status.setStatusMessage(friendErrorStatus(failure, QStringLiteral("Send emoji")));
        co_return;
    }
    m_parts.roster.setFriendEmojiCooldown(friendID, result.emojiCooldownUntil);
    reconcileSelectedFriendEmojiPickerAvailability(m_parts.clock.now());
    if (!result.emojiRecorded) {
        m_parts.transcripts.removeFriendMessage(optimisticID, friendID);
        const auto row = m_parts.roster.row(friendID);
        m_parts.status.setStatusMessage(emojiCoolingDownStatusMessage(row ? row->displayName : QString()));
        co_return;
    }
    if (result.messageID && result.createdAt) {
        m_parts.transcripts.replaceFriendMessage(
            optimisticID,
            {.id = *result.messageID,
             .payload =
                 PlumoraMenuDirectChatPayload::EmojiDelivery{.companionName = request.senderCompanionName,
                                                             .emoji = request.emoji},
             .sentAt = *result.createdAt,
             .sender = Sender::currentUser},
            friendID);
    }
    m_parts.sendMotion.enqueueFriendEmojiSendMotion(request);
}

void FriendEmojiSending::reset()
{
    for (const TaskHandle& task : m_tasks)
        task.cancel();
    m_tasks.clear();
    setPickerPresented(false);
}

} // namespace plumora
