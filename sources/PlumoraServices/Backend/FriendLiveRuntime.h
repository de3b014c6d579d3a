#pragma once

#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"
#include "PlumoraServices/Backend/RealtimeChannel.h"

#include <QObject>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

class PlumoraDiagnosticsStore;
class RealtimeClient;

// The friend runtime: one private channel per friendship, the friend's presence there and the
// emoji deliveries and claims broadcast on it, all handed out through one live feed. Each start
// carries a session id, so late work of an older runtime changes nothing. Destroying it leaves
// its channels and its feed as they are. Main thread.
class FriendLiveRuntime : public QObject
{
    Q_OBJECT

public:
    // `diagnostics` may be null.
    FriendLiveRuntime(std::shared_ptr<RealtimeClient> realtime, PlumoraDiagnosticsStore* diagnostics,
                      QObject* parent = nullptr);
    ~FriendLiveRuntime() override;

    // Joins each friendship's channel as `currentUser`, after stopping a running runtime. A join
    // that fails stops the runtime and throws its failure; a start overtaken while joining
    // returns its finished feed.
    QCoro::Task<std::shared_ptr<FriendLiveFeed>> start(TaskContext context, QUuid currentUser,
                                                       std::vector<PlumoraHostedFriendship> friendships);
    void stop();
    bool isRunning() const { return m_sessionID.has_value(); }
    // The friendships it holds a channel for.
    std::vector<QUuid> friendships() const;

    void publishClaim(const QUuid& friendship, const QUuid& message, const QUuid& claimantSession,
                      qint64 priority);
    // Announces a recorded delivery on the friendship's channel, when the runtime holds one.
    void announceEmojiDelivery(const QUuid& friendship, const QUuid& sender,
                               const PlumoraFriendEmojiDeliveryResult& result,
                               const PlumoraFriendEmoji& emoji, const QString& companionID,
                               const QString& companionName);

private:
    void handleTermination(const QUuid& sessionID);
    std::vector<RealtimeChannel::HandlerId> listenOn(RealtimeChannel& channel,
                                                     const PlumoraHostedFriendship& friendship,
                                                     const QUuid& currentUser, const QUuid& sessionID);
    void handlePresence(const RealtimePresenceChange& change, const PlumoraHostedFriendship& friendship,
                        const QUuid& currentUser, const QUuid& sessionID);
    void handleEmojiBroadcast(const Json& message, const PlumoraHostedFriendship& friendship,
                              const QUuid& currentUser, const QUuid& sessionID);
    void handleEmojiClaimBroadcast(const Json& message, const PlumoraHostedFriendship& friendship,
                                   const QUuid& sessionID);
    void yield(PlumoraFriendLiveUpdate update);
    void record(const QString& message);

    std::shared_ptr<RealtimeClient> m_realtime;
    PlumoraDiagnosticsStore* m_diagnostics;

    std::optional<QUuid> m_sessionID;
    std::weak_ptr<FriendLiveFeed> m_feed;
    std::map<QUuid, std::shared_ptr<RealtimeChannel>> m_channels;
    std::map<QUuid, std::vector<RealtimeChannel::HandlerId>> m_handlers;
    // Per friendship: presence ref -> the user tracked under it, for users other than ours.
    std::map<QUuid, std::map<QString, QUuid>> m_presenceRefs;
    // The channel a start is joining, which a stop meanwhile must leave too.
    std::shared_ptr<RealtimeChannel> m_joining;
};

} // namespace plumora
