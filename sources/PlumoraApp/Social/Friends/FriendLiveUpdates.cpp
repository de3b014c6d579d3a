#include "PlumoraApp/Social/Friends/FriendLiveUpdates.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QPointer>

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
        handleHostedFriendLiveUpdate(*update);
    }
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
