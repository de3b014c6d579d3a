#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraServices/Backend/PlumoraSupabaseClientFactory.h"
#include "PlumoraServices/Backend/RealtimeClient.h"
#include "PlumoraServices/Backend/SupabaseCommunityChatService.h"
#include "PlumoraServices/Backend/SupabaseFriendsService.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {

// A second person for the friends tests and journeys: an account of their own on a backend
// (signed up, or in when it exists), their public friend ID, and the friends service driven as
// that person, each call waited for on real events. It meets the program's user on the
// backend the program reaches, as a friend on another machine would.
class ScriptedFriend
{
public:
    struct Account
    {
        QString email;
        QString password;
        QString displayName;
    };

    ScriptedFriend(BackendConfiguration backend, Clock& clock, Account account);
    ~ScriptedFriend();

    // Signs the account up, or in when it already exists; the user's id.
    QUuid signUpOrIn();
    const QUuid& userId() const { return m_userId; }
    // The public friend ID, assigned on first ask.
    QString friendID();
    // Writes in a community chat room, with the shared profile the room shows (the account's
    // display name) set first.
    void postToCommunityChat(const QString& body,
                             PlumoraCommunityChatChannel channel = PlumoraCommunityChatChannel::general);

    // Looks `other` up by their friend ID and sends them a request, which they accept; the
    // friendship.
    QUuid befriend(ScriptedFriend& other);
    // Looks `other` up by their friend ID and sends them a request, left for them to answer.
    PlumoraFriendsSendResult sendRequestTo(ScriptedFriend& other);
    // Accepts the pending request `sender` sent; the friendship.
    QUuid acceptRequestFrom(const QUuid& sender);

    QUuid sendMessage(const QUuid& friendship, const QString& body);
    // Sent from the person's companion `companionID`.
    PlumoraFriendEmojiDeliveryResult sendEmoji(const QUuid& friendship, const PlumoraFriendEmoji& emoji,
                                               qint64 cooldownSeconds = 120,
                                               const QString& companionID = QStringLiteral("tibbo"));
    // Broadcasts an emoji on the friendship's live channel without asking the backend to record
    // it, as a modified program could; the message ID it named. Needs a running runtime.
    QUuid broadcastUnrecordedEmoji(const QUuid& friendship, const PlumoraFriendEmoji& emoji);
    std::vector<PlumoraFriendMessage> messages(const QUuid& friendship);
    std::vector<PlumoraHostedFriendship> friendships();

    // Gifts, as the person sends and receives them.
    PlumoraGiftSentResult sendGift(const QUuid& friendship);
    // Sent from the person's companion `companionID`, named `companionName`.
    PlumoraGiftSentResult sendGift(const QUuid& friendship, const QString& companionID,
                                   const QString& companionName);
    std::vector<PlumoraFriendGift> pendingGifts();
    PlumoraFriendGiftActionResult acceptGift(const QUuid& gift);
    PlumoraFriendGiftActionResult openGift(const QUuid& gift, std::optional<QString> accessoryID = {});
    QDateTime markGiftRevealed(const QUuid& gift);

    // The person's friend runtime, over all their friendships or those given: they are on
    // line to those friends until it stops.
    void startRuntime();
    void startRuntime(std::vector<PlumoraHostedFriendship> friendships);
    void stopRuntime();
    // The first live update not yet waited for that `matches`, waiting for it; none when it
    // does not come within the step's time. Updates it passes over stay for later waits.
    std::optional<PlumoraFriendLiveUpdate>
    waitForLiveUpdate(const std::function<bool(const PlumoraFriendLiveUpdate&)>& matches);
    // Waits for the friend of `friendship` to be reported on line (or off line).
    bool waitForPresence(const QUuid& friendship, bool online);
    std::optional<PlumoraFriendLiveEmojiDelivery> waitForEmojiDelivery(const QUuid& friendship);
    std::optional<PlumoraFriendLiveEmojiClaim> waitForClaim(const QUuid& friendship);
    // Every live update of the current runtime so far, in order.
    std::vector<PlumoraFriendLiveUpdate> liveUpdates();
    void publishClaim(const QUuid& friendship, const QUuid& message, const QUuid& claimantSession,
                      qint64 priority);

    SupabaseFriendsService& service() { return *m_service; }
    RealtimeClient& realtime() { return *m_realtime; }

private:
    // Runs `body` as a task on the clock and waits for it; rethrows what it threw.
    template <typename T> T run(std::function<QCoro::Task<T>(SupabaseFriendsService&, TaskContext)> body);

    Account m_account;
    Clock& m_clock;
    QNetworkAccessManager m_network;
    std::unique_ptr<PlumoraSupabaseClientFactory> m_factory;
    void drainLive();

    std::shared_ptr<BackendClient> m_client;
    std::shared_ptr<RealtimeClient> m_realtime;
    std::unique_ptr<SupabaseFriendsService> m_service;
    std::unique_ptr<SupabaseCommunityChatService> m_community;
    QUuid m_userId;
    std::shared_ptr<FriendLiveFeed> m_live;
    // The runtime's updates so far, each with whether a wait has taken it.
    std::vector<std::pair<PlumoraFriendLiveUpdate, bool>> m_liveUpdates;
};

} // namespace plumora::testing
