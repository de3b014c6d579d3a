#include "PlumoraApp/Social/Friends/FriendLiveUpdates.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

FriendLiveUpdates::FriendLiveUpdates(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_friendLiveRuntimeTask(parts.clock, this, QStringLiteral("friendLiveRuntime"))
{
}

FriendLiveUpdates::~FriendLiveUpdates() = default;

void FriendLiveUpdates::ensureHostedFriendRuntime(const std::vector<PlumoraHostedFriendship>& friendships)
{
    QSet<QUuid> ids;
    for (const PlumoraHostedFriendship& friendship : friendships)
        ids.insert(friendship.friendshipID);
    if (!m_parts.access.isAuthenticated())
        return;
    // A runtime that failed or ended is started again, even for the same friendships: else a
    // dropped start would leave presence and emoji dead until the friend list changed.
    if (ids == m_friendshipIDs && m_friendLiveRuntimeTask.isRunning())
        return;
    m_friendLiveRuntimeTask.cancel();
    m_friendshipIDs = ids;
    if (ids.isEmpty()) {
        m_parts.roster.clearPresence();
        m_stops.removeIf([](const TaskHandle& stop) { return stop.isFinished(); });
        m_stops.append(startTask(m_parts.clock, this, QStringLiteral("friendRuntimeStop"),
                                 [&service = m_parts.service](TaskContext) -> QCoro::Task<> {
                                     co_await service.stopFriendRuntime();
                                 }));
        return;
    }
    ++m_runtimeStarts;
    const quint64 user = m_parts.generation.counter.current();
    m_friendLiveRuntimeTask.start(
        [this, friendships, user](TaskContext context) { return consume(context, friendships, user); });
}

QCoro::Task<> FriendLiveUpdates::consume(TaskContext context,
                                         std::vector<PlumoraHostedFriendship> friendships, quint64 user)
{
    QPointer<FriendLiveUpdates> alive(this);
    const auto current = [&] {
        return alive && !context.isCancelled() && m_parts.generation.counter.isCurrent(user);
    };
    std::shared_ptr<FriendLiveFeed> feed;
    try {
        feed = co_await m_parts.service.startFriendRuntime(context, std::move(friendships));
    } catch (const TaskCancelled&) {
        co_return;
    } catch (const std::exception&) {
        if (current() && m_parts.diagnostics)
            m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("friends"),
                                        QStringLiteral("friend_runtime_stream_failed"));
        co_return;
    }
    if (!feed)
        co_return;
    while (current()) {
        const std::optional<PlumoraFriendLiveUpdate> update = co_await FriendLiveFeed::next(feed, context);
        if (!update || !current())
            co_return;
        const auto* delivery = std::get_if<PlumoraFriendLiveEmojiDelivery>(&update->value);
        if (!delivery) {
            handleHostedFriendLiveUpdate(*update);
            continue;
        }
        // Looked up here, in the stream's order, so that the claims heard after a delivery are
        // still handled after it.
        QCoro::Task<std::optional<PlumoraFriendLiveEmojiDelivery>> looking =
            recordedDelivery(context, *delivery);
        const std::optional<PlumoraFriendLiveEmojiDelivery> recorded = co_await std::move(looking);
        if (!current())
            co_return;
        if (recorded)
            mergeEmojiDelivery(*recorded);
    }
}

QCoro::Task<std::optional<PlumoraFriendLiveEmojiDelivery>>
FriendLiveUpdates::recordedDelivery(TaskContext context, PlumoraFriendLiveEmojiDelivery delivery)
{
    // Any member of the channel can broadcast; only what the backend stored is shown, as it
    // stored it. A second of slack keeps the stored time inside the window whether the backend
    // reads "since" as inclusive or not, or keeps finer digits than the broadcast.
    std::vector<PlumoraFriendMessage> messages;
    try {
        messages = co_await m_parts.service.listFriendMessages(context, delivery.friendshipID,
                                                               delivery.createdAt.addSecs(-1));
    } catch (const TaskCancelled&) {
        throw;
    } catch (const std::exception&) {
        recordDropped(QStringLiteral("friend_emoji_unverified"));
        co_return std::nullopt;
    }
    const auto stored = std::ranges::find(messages, delivery.messageID, &PlumoraFriendMessage::messageID);
    if (stored == messages.end() || stored->kind != PlumoraFriendMessageKind::emojiDelivery ||
        stored->senderID != delivery.friendUserID) {
        recordDropped(QStringLiteral("friend_emoji_not_recorded"));
        co_return std::nullopt;
    }
    std::optional<PlumoraFriendEmoji> emoji;
    if (stored->metadata.emojiID)
        emoji = PlumoraFriendEmojiCatalog::emoji(*stored->metadata.emojiID);
    if (!emoji)
        emoji = PlumoraFriendEmojiCatalog::emojiWithSymbol(stored->body);
    if (!emoji) {
        recordDropped(QStringLiteral("friend_emoji_not_recorded"));
        co_return std::nullopt;
    }
    delivery.createdAt = stored->createdAt;
    delivery.emoji = *emoji;
    delivery.senderCompanionID = stored->metadata.senderCompanionID.value_or(delivery.senderCompanionID);
    delivery.senderCompanionName =
        stored->metadata.senderCompanionName.value_or(delivery.senderCompanionName);
    co_return delivery;
}

void FriendLiveUpdates::recordDropped(const QString& message)
{
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("friends"), message);
}

void FriendLiveUpdates::handleHostedFriendLiveUpdate(const PlumoraFriendLiveUpdate& update)
{
    if (const auto* presence = std::get_if<PlumoraFriendLiveUpdate::Presence>(&update.value))
        m_parts.roster.applyPresence(presence->friendUserID, presence->isOnline);
    else if (const auto* delivery = std::get_if<PlumoraFriendLiveEmojiDelivery>(&update.value))
        mergeEmojiDelivery(*delivery);
    else if (const auto* claim = std::get_if<PlumoraFriendLiveEmojiClaim>(&update.value))
        Q_EMIT friendEmojiClaimHeard(*claim);
}

void FriendLiveUpdates::mergeEmojiDelivery(const PlumoraFriendLiveEmojiDelivery& delivery)
{
    // The first row that matches either way, in roster order; a delivery for nobody on the
    // roster is dropped.
    for (const PlumoraMenuFriend& row : m_parts.roster.menuFriends()) {
        if (row.hostedFriendshipID != delivery.friendshipID && row.hostedUserUUID != delivery.friendUserID)
            continue;
        m_parts.transcripts.mergeHostedLiveFriendMessage(
            {.id = delivery.messageID,
             .payload =
                 PlumoraMenuDirectChatPayload::EmojiDelivery{.companionName = delivery.senderCompanionName,
                                                             .emoji = delivery.emoji},
             .sentAt = delivery.createdAt,
             .sender = PlumoraMenuDirectChatMessage::Sender::friendUser},
            row.id);
        Q_EMIT friendEmojiDeliveryMerged(delivery, row.id, row.displayName);
        return;
    }
}

void FriendLiveUpdates::reset()
{
    m_friendLiveRuntimeTask.cancel();
    m_friendshipIDs.clear();
}

} // namespace plumora
