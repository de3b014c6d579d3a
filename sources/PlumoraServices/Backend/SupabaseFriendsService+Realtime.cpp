#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraServices/Backend/BackendClient.h"
#include "PlumoraServices/Backend/BackendLogging.h"
#include "PlumoraServices/Backend/BackendSession.h"
#include "PlumoraServices/Backend/FriendsLiveWire.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/SupabaseFriendsService.h"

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

std::vector<QUuid> SupabaseFriendsService::liveFriendships() const
{
    std::vector<QUuid> friendships;
    for (const auto& [friendship, channel] : m_liveChannels)
        friendships.push_back(friendship);
    return friendships;
}

QCoro::Task<std::shared_ptr<FriendLiveFeed>>
SupabaseFriendsService::startFriendRuntime(TaskContext context,
                                           std::vector<PlumoraHostedFriendship> friendships)
{
    stopLiveRuntime();
    const std::shared_ptr<BackendClient> client = requireSignedInClient();
    if (!m_realtime)
        throw ServiceError::missingConfiguration();
    const QUuid currentUser(client->session().tokens()->userId());

    auto feed = std::make_shared<FriendLiveFeed>();
    const QUuid sessionID = QUuid::createUuid();
    const QPointer<SupabaseFriendsService> self(this);
    feed->setTerminationHandler([self, sessionID] {
        if (self)
            self->handleFriendRuntimeTermination(sessionID);
    });
    m_liveSessionID = sessionID;
    m_liveFeed = feed;

    for (const PlumoraHostedFriendship& friendship : friendships) {
        const QUuid id = friendship.friendshipID;
        yieldLive(PlumoraFriendLiveUpdate::Presence{id, friendship.otherUserID, false});
        const std::shared_ptr<RealtimeChannel> channel =
            m_realtime->channel(FriendsLiveWire::channelName(id), RealtimeChannelOptions{.isPrivate = true});
        // Listening starts before the join, so the presence already there is heard.
        std::vector<RealtimeChannel::HandlerId> handlers =
            listenOn(*channel, friendship, currentUser, sessionID);
        m_liveJoining = channel;
        std::exception_ptr failure;
        try {
            co_await m_realtime->subscribe(context, channel);
        } catch (...) {
            failure = std::current_exception();
        }
        if (m_liveSessionID != sessionID) {
            // A stop or a newer start came while this one joined: it took this start's channels
            // down and finished its stream; the channel just joined goes too, and nothing of
            // the newer runtime is touched.
            if (m_liveJoining == channel)
                m_liveJoining.reset();
            m_realtime->removeChannel(channel);
            co_return feed;
        }
        m_liveJoining.reset();
        if (failure) {
            stopLiveRuntime();
            std::rethrow_exception(mapServiceError(failure, connectAction));
        }
        m_realtime->track(channel, FriendsLiveWire::presenceState(currentUser));
        m_liveChannels[id] = channel;
        // Presence heard while joining is kept.
        m_livePresenceRefs.try_emplace(id);
        m_liveHandlers[id] = std::move(handlers);
    }
    co_return feed;
}

QCoro::Task<> SupabaseFriendsService::stopFriendRuntime()
{
    stopLiveRuntime();
    co_return;
}

void SupabaseFriendsService::stopLiveRuntime()
{
    const std::shared_ptr<FriendLiveFeed> feed = std::exchange(m_liveFeed, {}).lock();
    std::map<QUuid, std::shared_ptr<RealtimeChannel>> channels = std::exchange(m_liveChannels, {});
    const std::map<QUuid, std::vector<RealtimeChannel::HandlerId>> handlers =
        std::exchange(m_liveHandlers, {});
    const std::shared_ptr<RealtimeChannel> joining = std::exchange(m_liveJoining, {});
    // The state is cleared before the stream finishes, so its termination finds no session.
    m_liveSessionID.reset();
    m_livePresenceRefs.clear();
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

void SupabaseFriendsService::handleFriendRuntimeTermination(const QUuid& sessionID)
{
    if (m_liveSessionID == sessionID)
        stopLiveRuntime();
}

std::vector<RealtimeChannel::HandlerId>
SupabaseFriendsService::listenOn(RealtimeChannel& channel, const PlumoraHostedFriendship& friendship,
                                 const QUuid& currentUser, const QUuid& sessionID)
{
    const QPointer<SupabaseFriendsService> self(this);
    return {
        channel.onPresence([self, friendship, currentUser, sessionID](const RealtimePresenceChange& change) {
            if (self)
                self->handleFriendPresenceAction(change, friendship, currentUser, sessionID);
        }),
        channel.onBroadcast(QString::fromLatin1(FriendsLiveWire::emojiDeliveryEvent),
                            [self, friendship, currentUser, sessionID](const Json& message) {
                                if (self)
                                    self->handleFriendEmojiBroadcast(message, friendship, currentUser,
                                                                     sessionID);
                            }),
        channel.onBroadcast(QString::fromLatin1(FriendsLiveWire::emojiClaimEvent),
                            [self, friendship, sessionID](const Json& message) {
                                if (self)
                                    self->handleFriendEmojiClaimBroadcast(message, friendship, sessionID);
                            }),
    };
}

void SupabaseFriendsService::handleFriendPresenceAction(const RealtimePresenceChange& change,
                                                        const PlumoraHostedFriendship& friendship,
                                                        const QUuid& currentUser, const QUuid& sessionID)
{
    if (m_liveSessionID != sessionID)
        return;
    std::map<QString, QUuid>& refs = m_livePresenceRefs[friendship.friendshipID];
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
        yieldLive(
            PlumoraFriendLiveUpdate::Presence{friendship.friendshipID, friendship.otherUserID, isOnline});
}

void SupabaseFriendsService::handleFriendEmojiBroadcast(const Json& message,
                                                        const PlumoraHostedFriendship& friendship,
                                                        const QUuid& currentUser, const QUuid& sessionID)
{
    if (m_liveSessionID != sessionID)
        return;
    FriendsLiveWire::EmojiEnvelope envelope;
    try {
        envelope = FriendsLiveWire::EmojiEnvelope::fromJson(FriendsLiveWire::broadcastRecord(message));
    } catch (const DecodeError& error) {
        qCInfo(lcBackend) << "friend emoji broadcast dropped:" << error.what();
        recordRealtime(QStringLiteral("emoji_broadcast_decode_failed"));
        return;
    }
    // The user's own sends, seen by their other instances, are no deliveries to them.
    if (envelope.friendshipID != friendship.friendshipID || envelope.senderID == currentUser)
        return;
    const std::optional<PlumoraFriendEmoji> emoji = liveEmoji(envelope.emojiID, envelope.emojiSymbol);
    if (!emoji)
        return;
    yieldLive(PlumoraFriendLiveEmojiDelivery{.friendshipID = envelope.friendshipID,
                                             .friendUserID = friendship.otherUserID,
                                             .messageID = envelope.messageID,
                                             .createdAt = envelope.createdAt,
                                             .senderCompanionID = envelope.senderCompanionID,
                                             .senderCompanionName = envelope.senderCompanionName,
                                             .emoji = *emoji});
}

void SupabaseFriendsService::handleFriendEmojiClaimBroadcast(const Json& message,
                                                             const PlumoraHostedFriendship& friendship,
                                                             const QUuid& sessionID)
{
    if (m_liveSessionID != sessionID)
        return;
    FriendsLiveWire::EmojiClaimEnvelope envelope;
    try {
        envelope = FriendsLiveWire::EmojiClaimEnvelope::fromJson(FriendsLiveWire::broadcastRecord(message));
    } catch (const DecodeError& error) {
        qCInfo(lcBackend) << "friend emoji claim broadcast dropped:" << error.what();
        recordRealtime(QStringLiteral("emoji_claim_broadcast_decode_failed"));
        return;
    }
    // Every instance's claim counts, the user's own other instances' included.
    if (envelope.friendshipID != friendship.friendshipID)
        return;
    yieldLive(PlumoraFriendLiveEmojiClaim{.friendshipID = envelope.friendshipID,
                                          .messageID = envelope.messageID,
                                          .claimantSessionID = envelope.claimantSessionID,
                                          .priority = envelope.priority});
}

QCoro::Task<> SupabaseFriendsService::publishFriendEmojiDeliveryClaim(TaskContext, QUuid friendship,
                                                                      QUuid message, QUuid claimantSession,
                                                                      qint64 priority)
{
    const auto channel = m_liveChannels.find(friendship);
    if (channel == m_liveChannels.end() || !m_realtime)
        co_return;
    const FriendsLiveWire::EmojiClaimEnvelope claim{.friendshipID = friendship,
                                                    .messageID = message,
                                                    .claimantSessionID = claimantSession,
                                                    .priority = priority};
    m_realtime->sendBroadcast(channel->second, QString::fromLatin1(FriendsLiveWire::emojiClaimEvent),
                              claim.toJson());
}

void SupabaseFriendsService::announceEmojiDelivery(const QUuid& friendship, const QUuid& sender,
                                                   const PlumoraFriendEmojiDeliveryResult& result,
                                                   const PlumoraFriendEmoji& emoji,
                                                   const QString& companionID, const QString& companionName)
{
    // The channel is looked up now, after the reply: the runtime may have changed meanwhile.
    if (!result.emojiRecorded)
        return;
    const auto channel = m_liveChannels.find(friendship);
    if (channel == m_liveChannels.end() || !m_realtime || !result.messageID || !result.createdAt)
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

void SupabaseFriendsService::yieldLive(PlumoraFriendLiveUpdate update)
{
    if (const std::shared_ptr<FriendLiveFeed> feed = m_liveFeed.lock())
        feed->push(std::move(update));
}

void SupabaseFriendsService::recordRealtime(const QString& message)
{
    if (m_diagnostics)
        m_diagnostics->record(PlumoraDiagnosticsLogLevel::info, friendsRealtimeCategory, message,
                              std::nullopt);
}

} // namespace plumora
