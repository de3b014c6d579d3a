#pragma once

#include "PlumoraAppSupport/Task.h"
#include "PlumoraCore/Models/Social/PlumoraFriendEmojiCatalog.h"
#include "PlumoraCore/Models/Social/PlumoraFriendLiveUpdate.h"
#include "PlumoraCore/Models/Social/PlumoraFriendsValues.h"
#include "PlumoraServices/Backend/AsyncEventFeed.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// The one stream of a running friend runtime: presence, emoji deliveries and claims, in the
// order they came.
using FriendLiveFeed = AsyncEventFeed<PlumoraFriendLiveUpdate>;

// The one contract through which the friends feature talks to a friends backend. Every
// operation stands alone; each may fail with the implementation's errors.
class PlumoraFriendsServicing
{
public:
    virtual ~PlumoraFriendsServicing() = default;

    // The user a public friend ID names; none when nobody has it.
    virtual QCoro::Task<std::optional<PlumoraFriendsLookupResult>>
    lookupUserByPlumoraID(TaskContext context, QString friendID) = 0;
    virtual QCoro::Task<PlumoraFriendsSendResult> sendFriendRequest(TaskContext context, QUuid recipient) = 0;
    // The friendship the accepted request made.
    virtual QCoro::Task<QUuid> acceptFriendRequest(TaskContext context, QUuid request) = 0;
    virtual QCoro::Task<> declineFriendRequest(TaskContext context, QUuid request) = 0;
    virtual QCoro::Task<> cancelFriendRequest(TaskContext context, QUuid request) = 0;
    virtual QCoro::Task<> removeFriendship(TaskContext context, QUuid friendship) = 0;
    virtual QCoro::Task<std::vector<PlumoraPendingFriendRequest>>
    listFriendRequests(TaskContext context, PlumoraFriendRequestListDirection direction) = 0;
    virtual QCoro::Task<std::vector<PlumoraHostedFriendship>> listFriendships(TaskContext context) = 0;
    virtual QCoro::Task<PlumoraGiftSentResult> recordGiftSent(TaskContext context, QUuid friendship,
                                                              QString senderCompanionID,
                                                              QString senderCompanionName) = 0;
    virtual QCoro::Task<std::vector<PlumoraFriendGift>> listPendingFriendGifts(TaskContext context) = 0;
    virtual QCoro::Task<PlumoraFriendGiftActionResult> acceptFriendGift(TaskContext context, QUuid gift) = 0;
    virtual QCoro::Task<PlumoraFriendGiftActionResult> openFriendGift(TaskContext context, QUuid gift,
                                                                      std::optional<QString> companionID,
                                                                      std::optional<QString> accessoryID,
                                                                      std::optional<QString> variationID) = 0;
    // When the reveal was recorded.
    virtual QCoro::Task<QDateTime> markFriendGiftRevealed(TaskContext context, QUuid gift) = 0;
    virtual QCoro::Task<PlumoraFriendEmojiDeliveryResult>
    sendFriendEmojiDelivery(TaskContext context, QUuid friendship, PlumoraFriendEmoji emoji,
                            QString senderCompanionID, QString senderCompanionName,
                            qint64 cooldownSeconds) = 0;
    // The new message.
    virtual QCoro::Task<QUuid> sendFriendMessage(TaskContext context, QUuid friendship, QString body) = 0;
    // The friendship's messages, all of them or those from `since` on.
    virtual QCoro::Task<std::vector<PlumoraFriendMessage>>
    listFriendMessages(TaskContext context, QUuid friendship, std::optional<QDateTime> since) = 0;
    // Offers the other instances watching `friendship` this instance's bid to present the
    // delivery `message`. Only while a runtime runs with a channel for that friendship; never
    // fails.
    virtual QCoro::Task<> publishFriendEmojiDeliveryClaim(TaskContext context, QUuid friendship,
                                                          QUuid message, QUuid claimantSession,
                                                          qint64 priority) = 0;
    // Ends the running runtime, if any, and starts one watching `friendships`: its stream
    // opens with each friend off line, in list order, and is returned once every channel is
    // joined. Letting go of the stream, closing it or stopping ends the runtime.
    virtual QCoro::Task<std::shared_ptr<FriendLiveFeed>>
    startFriendRuntime(TaskContext context, std::vector<PlumoraHostedFriendship> friendships) = 0;
    // Ends the running runtime, if any: its stream finishes and its channels are left. Never
    // fails.
    virtual QCoro::Task<> stopFriendRuntime() = 0;
};

} // namespace plumora
