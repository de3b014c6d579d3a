#pragma once

#include "PlumoraServices/Backend/PlumoraFriendsServicing.h"

#include <QHash>
#include <QProcessEnvironment>
#include <QSet>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace plumora {

class Clock;

// A friends backend held in memory for the automation scenarios: a fixed roster, standing
// messages with one reply that a fetch of new messages sees 0.24 s after a transcript's first listing, gift
// and emoji sends recorded under their cooldowns, received gifts with the food they grant, and a live stream
// that announces the online friends and echoes claims. Request management and removing friends are refused.
// Nothing is stored or fetched. Main thread.
class PlumoraAutomationFriendsService final : public PlumoraFriendsServicing
{
public:
    // The refusal of what this service does not do.
    class AutomationError : public std::runtime_error
    {
    public:
        AutomationError() : std::runtime_error("not available in the automation friends service") {}
    };

    // Three friends (two online) and one inbound request, no gifts.
    static std::unique_ptr<PlumoraAutomationFriendsService> emojiMatrixSmoke(Clock& clock);
    // One online friend.
    static std::unique_ptr<PlumoraAutomationFriendsService> liveChatSmoke(Clock& clock);
    // One online friend, two received gifts and small food counts.
    static std::unique_ptr<PlumoraAutomationFriendsService> deliverySmoke(Clock& clock);
    // The service the automation scenario named in `environment` runs against; none for any
    // other run, which uses the hosted service.
    static std::unique_ptr<PlumoraAutomationFriendsService>
    forScenario(const QProcessEnvironment& environment, Clock& clock);

    QCoro::Task<std::optional<PlumoraFriendsLookupResult>> lookupUserByPlumoraID(TaskContext context,
                                                                                 QString friendID) override;
    QCoro::Task<PlumoraFriendsSendResult> sendFriendRequest(TaskContext context, QUuid recipient) override;
    QCoro::Task<QUuid> acceptFriendRequest(TaskContext context, QUuid request) override;
    QCoro::Task<> declineFriendRequest(TaskContext context, QUuid request) override;
    QCoro::Task<> cancelFriendRequest(TaskContext context, QUuid request) override;
    QCoro::Task<> removeFriendship(TaskContext context, QUuid friendship) override;
    QCoro::Task<std::vector<PlumoraPendingFriendRequest>>
    listFriendRequests(TaskContext context, PlumoraFriendRequestListDirection direction) override;
    QCoro::Task<std::vector<PlumoraHostedFriendship>> listFriendships(TaskContext context) override;
    QCoro::Task<PlumoraGiftSentResult> recordGiftSent(TaskContext context, QUuid friendship,
                                                      QString senderCompanionID,
                                                      QString senderCompanionName) override;
    QCoro::Task<std::vector<PlumoraFriendGift>> listPendingFriendGifts(TaskContext context) override;
    QCoro::Task<PlumoraFriendGiftActionResult> acceptFriendGift(TaskContext context, QUuid gift) override;
    QCoro::Task<PlumoraFriendGiftActionResult> openFriendGift(TaskContext context, QUuid gift,
                                                              std::optional<QString> companionID,
                                                              std::optional<QString> accessoryID,
                                                              std::optional<QString> variationID) override;
    QCoro::Task<QDateTime> markFriendGiftRevealed(TaskContext context, QUuid gift) override;
    QCoro::Task<PlumoraFriendEmojiDeliveryResult>
    sendFriendEmojiDelivery(TaskContext context, QUuid friendship, PlumoraFriendEmoji emoji,
                            QString senderCompanionID, QString senderCompanionName,
                            qint64 cooldownSeconds) override;
    QCoro::Task<QUuid> sendFriendMessage(TaskContext context, QUuid friendship, QString body) override;
    QCoro::Task<std::vector<PlumoraFriendMessage>>
    listFriendMessages(TaskContext context, QUuid friendship, std::optional<QDateTime> since) override;
    QCoro::Task<> publishFriendEmojiDeliveryClaim(TaskContext context, QUuid friendship, QUuid message,
                                                  QUuid claimantSession, qint64 priority) override;
    QCoro::Task<std::shared_ptr<FriendLiveFeed>>
    startFriendRuntime(TaskContext context, std::vector<PlumoraHostedFriendship> friendships) override;
    QCoro::Task<> stopFriendRuntime() override;

    // A fixture friend's emoji arriving: it joins the transcript and, while a stream is open,
    // reaches it. Without `friendship`, the first fixture friend's.
    void emitLiveEmojiDelivery(std::optional<QUuid> friendship, const PlumoraFriendEmoji& emoji,
                               const QString& senderCompanionID, const QString& senderCompanionName,
                               const QDateTime& createdAt);

    const QUuid& currentUserID() const { return m_currentUserID; }
    // The fixture friendships, in fixture order.
    const std::vector<QUuid>& friendshipOrder() const { return m_friendshipOrder; }
    // The user's count of `food`: its standard number until a gift first grants one.
    qint64 inventoryFoodCount(PlumoraInventoryFood food) const;

private:
    struct FriendshipFixture
    {
        PlumoraHostedFriendship friendship;
        PlumoraFriendMessage smokeFriendMessage;
        PlumoraFriendMessage smokeLiveReply;
        bool startsOnline = false;
    };
    PlumoraAutomationFriendsService(Clock& clock, QUuid currentUserID,
                                    std::vector<FriendshipFixture> fixtures,
                                    double friendMessageRevealDelaySeconds,
                                    std::vector<PlumoraPendingFriendRequest> pendingRequests,
                                    std::vector<PlumoraFriendGift> pendingFriendGifts,
                                    std::map<PlumoraInventoryFood, qint64> inventoryFoodCounts);
    static FriendshipFixture fixture(const QString& name, qint64 discriminator, const QDateTime& createdAt,
                                     bool startsOnline);
    PlumoraFriendGift* gift(const QUuid& id);
    PlumoraFriendMessage outbound(const QUuid& friendship, const QString& body, PlumoraFriendMessageKind kind,
                                  PlumoraFriendMessageMetadata metadata);

    Clock& m_clock;
    QUuid m_currentUserID;
    std::vector<QUuid> m_friendshipOrder;
    QHash<QUuid, PlumoraHostedFriendship> m_friendshipsByID;
    double m_friendMessageRevealDelaySeconds;
    QHash<QUuid, PlumoraFriendMessage> m_smokeFriendMessagesByFriendshipID;
    QHash<QUuid, PlumoraFriendMessage> m_smokeLiveRepliesByFriendshipID;
    QSet<QUuid> m_onlineFriendshipIDs;
    std::vector<PlumoraPendingFriendRequest> m_pendingRequests;
    QHash<QUuid, QDateTime> m_firstTranscriptReadAtByFriendshipID;
    QSet<QUuid> m_revealedLiveReplyFriendshipIDs;
    QHash<QUuid, std::vector<PlumoraFriendMessage>> m_outboundMessagesByFriendshipID;
    QHash<QUuid, std::vector<PlumoraFriendMessage>> m_inboundLiveMessagesByFriendshipID;
    std::vector<PlumoraFriendGift> m_pendingFriendGifts;
    std::map<PlumoraInventoryFood, qint64> m_defaultInventoryFoodCounts;
    std::map<PlumoraInventoryFood, qint64> m_inventoryFoodCounts;
    // The reader holds the stream; letting go of it ends it.
    std::weak_ptr<FriendLiveFeed> m_liveRuntime;
};

} // namespace plumora
