#include "PlumoraServices/Backend/FriendLiveRuntime.h"

#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/BackendLogging.h"
#include "PlumoraServices/Backend/FriendsLiveWire.h"
#include "PlumoraServices/Backend/RealtimeClient.h"

#include <QPointer>

#include <algorithm>

namespace plumora {

namespace {

const QString friendsRealtimeCategory = QStringLiteral("friends-realtime");

bool holdsUser(const std::map<QString, QUuid>& refs, const QUuid& user)
{
    return std::any_of(refs.begin(), refs.end(), [&user](const auto& entry) { return entry.second == user; });
}

// The catalogue emoji a delivery names: by its id, else by its symbol.
std::optional<PlumoraFriendEmoji> liveEmoji(const QString& id, const QString& symbol)
{
    if (std::optional<PlumoraFriendEmoji> byID = PlumoraFriendEmojiCatalog::emoji(id))
        return byID;
    return PlumoraFriendEmojiCatalog::emojiWithSymbol(symbol);
}

} // namespace

FriendLiveRuntime::FriendLiveRuntime(std::shared_ptr<RealtimeClient> realtime,
                                     PlumoraDiagnosticsStore* diagnostics, QObject* parent)
    : QObject(parent), m_realtime(std::move(realtime)), m_diagnostics(diagnostics)
{
}

FriendLiveRuntime::~FriendLiveRuntime() = default;

std::vector<QUuid> FriendLiveRuntime::friendships() const
{
    std::vector<QUuid> friendships;
    for (const auto& [friendship, channel] : m_channels)
        friendships.push_back(friendship);
    return friendships;
}

QCoro::Task<std::shared_ptr<FriendLiveFeed>>
FriendLiveRuntime::start(TaskContext context, QUuid currentUser,
                         std::vector<PlumoraHostedFriendship> friendships)
{
    stop();
    auto feed = std::make_shared<FriendLiveFeed>();
    const QUuid sessionID = QUuid::createUuid();
    const QPointer<FriendLiveRuntime> self(this);
    feed->setTerminationHandler([self, sessionID] {
        if (self)
            self->handleTermination(sessionID);
    });
    m_sessionID = sessionID;
    m_feed = feed;

    for (const PlumoraHostedFriendship& friendship : friendships) {
        const QUuid id = friendship.friendshipID;
        yield(PlumoraFriendLiveUpdate::Presence{id, friendship.otherUserID, false});
        const std::shared_ptr<RealtimeChannel> channel =
            m_realtime->channel(FriendsLiveWire::channelName(id), RealtimeChannelOptions{.isPrivate = true});
        // Listening starts before the join, so the presence already there is heard.
        std::vector<RealtimeChannel::HandlerId> handlers =
            listenOn(*channel, friendship, currentUser, sessionID);
        m_joining = channel;
        std::exception_ptr failure;
        try {
            co_await m_realtime->subscribe(context, channel);
        } catch (...) {
            failure = std::current_exception();
        }
        if (m_sessionID != sessionID) {
            // A stop or a newer start came while this one joined: it took this start's channels
            // down and finished its stream; the channel just joined goes too, and nothing of
            // the newer runtime is touched.
            if (m_joining == channel)
                m_joining.reset();
            m_realtime->removeChannel(channel);
            co_return feed;
        }
        m_joining.reset();
        if (failure) {
            stop();
            std::rethrow_exception(failure);
        }
        m_realtime->track(channel, FriendsLiveWire::presenceState(currentUser));
        m_channels[id] = channel;
        // Presence heard while joining is kept.
        m_presenceRefs.try_emplace(id);
        m_handlers[id] = std::move(handlers);
    }
    co_return feed;
}

void FriendLiveRuntime::stop()
{
    const std::shared_ptr<FriendLiveFeed> feed = std::exchange(m_feed, {}).lock();
    std::map<QUuid, std::shared_ptr<RealtimeChannel>> channels = std::exchange(m_channels, {});
    const std::map<QUuid, std::vector<RealtimeChannel::HandlerId>> handlers = std::exchange(m_handlers, {});
    const std::shared_ptr<RealtimeChannel> joining = std::exchange(m_joining, {});
    // The state is cleared before the stream finishes, so its termination finds no session.
    m_sessionID.reset();
    m_presenceRefs.clear();
    if (feed)
        feed->finish();
    for (const auto& [friendship, ids] : handlers) {
        const auto channel = channels.find(friendship);
        if (channel != channels.end())
            for (const RealtimeChannel::HandlerId id : ids)
                channel->second->removeHandler(id);
    }
    if (!m_realtime)
        return;
    // Leaving a channel withdraws this user's presence there.
    for (const auto& [friendship, channel] : channels)
        m_realtime->removeChannel(channel);
    if (joining)
        m_realtime->removeChannel(joining);
}

void FriendLiveRuntime::handleTermination(const QUuid& sessionID)
{
    if (m_sessionID == sessionID)
        stop();
}

std::vector<RealtimeChannel::HandlerId> FriendLiveRuntime::listenOn(RealtimeChannel& channel,
                                                                    const PlumoraHostedFriendship& friendship,
                                                                    const QUuid& currentUser,
                                                                    const QUuid& sessionID)
{
    const QPointer<FriendLiveRuntime> self(this);
    return {
        channel.onPresence([self, friendship, currentUser, sessionID](const RealtimePresenceChange& change) {
            if (self)
                self->handlePresence(change, friendship, currentUser, sessionID);
        }),
        channel.onBroadcast(QString::fromLatin1(FriendsLiveWire::emojiDeliveryEvent),
                            [self, friendship, currentUser, sessionID](const Json& message) {
                                if (self)
                                    self->handleEmojiBroadcast(message, friendship, currentUser, sessionID);
                            }),
        channel.onBroadcast(QString::fromLatin1(FriendsLiveWire::emojiClaimEvent),
                            [self, friendship, sessionID](const Json& message) {
                                if (self)
                                    self->handleEmojiClaimBroadcast(message, friendship, sessionID);
                            }),
    };
}

void FriendLiveRuntime::handlePresence(const RealtimePresenceChange& change,
                                       const PlumoraHostedFriendship& friendship, const QUuid& currentUser,
                                       const QUuid& sessionID)
{
    if (m_sessionID != sessionID)
        return;
    std::map<QString, QUuid>& refs = m_presenceRefs[friendship.friendshipID];
    const bool wasOnline = holdsUser(refs, friendship.otherUserID);
    for (const RealtimePresence& joined : change.joins) {
        const std::optional<QUuid> user = FriendsLiveWire::presenceUser(joined.state);
        // The user's own instances never count, on this machine or another.
        if (!user || *user == currentUser)
            continue;
        refs[joined.ref] = *user;
    }
    for (const RealtimePresence& left : change.leaves)
        refs.erase(left.ref);
    const bool isOnline = holdsUser(refs, friendship.otherUserID);
    if (isOnline != wasOnline)
        yield(PlumoraFriendLiveUpdate::Presence{friendship.friendshipID, friendship.otherUserID, isOnline});
}

void FriendLiveRuntime::handleEmojiBroadcast(const Json& message, const PlumoraHostedFriendship& friendship,
                                             const QUuid& currentUser, const QUuid& sessionID)
{
    if (m_sessionID != sessionID)
        return;
    FriendsLiveWire::EmojiEnvelope envelope;
    try {
        envelope = FriendsLiveWire::EmojiEnvelope::fromJson(FriendsLiveWire::broadcastRecord(message));
    } catch (const DecodeError& error) {
        qCInfo(lcBackend) << "friend emoji broadcast dropped:" << error.what();
        record(QStringLiteral("emoji_broadcast_decode_failed"));
        return;
    }
    // The user's own sends, seen by their other instances, are no deliveries to them.
    if (envelope.friendshipID != friendship.friendshipID || envelope.senderID == currentUser)
        return;
    const std::optional<PlumoraFriendEmoji> emoji = liveEmoji(envelope.emojiID, envelope.emojiSymbol);
    if (!emoji)
        return;
    yield(PlumoraFriendLiveEmojiDelivery{.friendshipID = envelope.friendshipID,
                                         .friendUserID = friendship.otherUserID,
                                         .messageID = envelope.messageID,
                                         .createdAt = envelope.createdAt,
                                         .senderCompanionID = envelope.senderCompanionID,
                                         .senderCompanionName = envelope.senderCompanionName,
                                         .emoji = *emoji});
}

void FriendLiveRuntime::handleEmojiClaimBroadcast(const Json& message,
                                                  const PlumoraHostedFriendship& friendship,
                                                  const QUuid& sessionID)
{
    if (m_sessionID != sessionID)
        return;
    FriendsLiveWire::EmojiClaimEnvelope envelope;
    try {
        envelope = FriendsLiveWire::EmojiClaimEnvelope::fromJson(FriendsLiveWire::broadcastRecord(message));
    } catch (const DecodeError& error) {
        qCInfo(lcBackend) << "friend emoji claim broadcast dropped:" << error.what();
        record(QStringLiteral("emoji_claim_broadcast_decode_failed"));
        return;
    }
    // Every instance's claim counts, the user's own other instances' included.
    if (envelope.friendshipID != friendship.friendshipID)
        return;
    yield(PlumoraFriendLiveEmojiClaim{.friendshipID = envelope.friendshipID,
                                      .messageID = envelope.messageID,
                                      .claimantSessionID = envelope.claimantSessionID,
                                      .priority = envelope.priority});
}

void FriendLiveRuntime::publishClaim(const QUuid& friendship, const QUuid& message,
                                     const QUuid& claimantSession, qint64 priority)
{
    const auto channel = m_channels.find(friendship);
    if (channel == m_channels.end() || !m_realtime)
        return;
    const FriendsLiveWire::EmojiClaimEnvelope claim{.friendshipID = friendship,
                                                    .messageID = message,
                                                    .claimantSessionID = claimantSession,
                                                    .priority = priority};
    m_realtime->sendBroadcast(channel->second, QString::fromLatin1(FriendsLiveWire::emojiClaimEvent),
                              claim.toJson());
}

void FriendLiveRuntime::announceEmojiDelivery(const QUuid& friendship, const QUuid& sender,
                                              const PlumoraFriendEmojiDeliveryResult& result,
                                              const PlumoraFriendEmoji& emoji, const QString& companionID,
                                              const QString& companionName)
{
    // The channel is looked up now, after the reply: the runtime may have changed meanwhile.
    if (!result.emojiRecorded)
        return;
    const auto channel = m_channels.find(friendship);
    if (channel == m_channels.end() || !m_realtime || !result.messageID || !result.createdAt)
        return;
    const FriendsLiveWire::EmojiEnvelope envelope{.friendshipID = friendship,
                                                  .senderID = sender,
                                                  .messageID = *result.messageID,
                                                  .createdAt = *result.createdAt,
                                                  .emojiID = emoji.id,
                                                  .emojiSymbol = emoji.symbol,
                                                  .senderCompanionID = companionID,
                                                  .senderCompanionName = companionName};
    m_realtime->sendBroadcast(channel->second, QString::fromLatin1(FriendsLiveWire::emojiDeliveryEvent),
                              envelope.toJson());
}

void FriendLiveRuntime::yield(PlumoraFriendLiveUpdate update)
{
    if (const std::shared_ptr<FriendLiveFeed> feed = m_feed.lock())
        feed->push(std::move(update));
}

void FriendLiveRuntime::record(const QString& message)
{
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::info, friendsRealtimeCategory, message,
                              std::nullopt);
}

} // namespace plumora
