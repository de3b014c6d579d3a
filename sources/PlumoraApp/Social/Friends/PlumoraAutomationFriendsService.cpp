#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCore/Models/PlumoraInventoryRecords.h"

#include <algorithm>

namespace plumora {

namespace {
constexpr double kFixtureRevealDelaySeconds = 0.24;
constexpr qint64 kFixtureGiftCooldownSeconds = 86400;
constexpr qint64 kFixtureRequestLifetimeSeconds = 2592000;

// The fixture people, as the automation runs and their status files name them. The first friend
// is the same person in every set; the delivery set's stranger shares the second friend's name
// but is nobody's friend there.
const QString kFirstFriend = QStringLiteral("Basil");
const QString kSecondFriend = QStringLiteral("Clover");
const QString kThirdFriend = QStringLiteral("Sorrel");
const QString kRequester = QStringLiteral("Fern");
const QString kStrangerGiver = QStringLiteral("Clover");

QString fixtureUuidKey(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

template <typename Item, typename Time>
void sortByTimeThenID(std::vector<Item>& items, Time Item::*time, QUuid Item::*id)
{
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.*time != b.*time)
            return a.*time < b.*time;
        return fixtureUuidKey(a.*id) < fixtureUuidKey(b.*id);
    });
}
} // namespace

PlumoraAutomationFriendsService::PlumoraAutomationFriendsService(
    Clock& clock, QUuid currentUserID, std::vector<FriendshipFixture> fixtures,
    double friendMessageRevealDelaySeconds, std::vector<PlumoraPendingFriendRequest> pendingRequests,
    std::vector<PlumoraFriendGift> pendingFriendGifts,
    std::map<PlumoraInventoryFood, qint64> inventoryFoodCounts)
    : m_clock(clock), m_currentUserID(currentUserID),
      m_friendMessageRevealDelaySeconds(friendMessageRevealDelaySeconds),
      m_pendingRequests(std::move(pendingRequests)), m_pendingFriendGifts(std::move(pendingFriendGifts)),
      m_defaultInventoryFoodCounts(inventoryFoodCounts), m_inventoryFoodCounts(std::move(inventoryFoodCounts))
{
    for (const FriendshipFixture& each : fixtures) {
        const QUuid id = each.friendship.friendshipID;
        m_friendshipOrder.push_back(id);
        m_friendshipsByID.insert(id, each.friendship);
        m_smokeFriendMessagesByFriendshipID.insert(id, each.smokeFriendMessage);
        m_smokeLiveRepliesByFriendshipID.insert(id, each.smokeLiveReply);
        if (each.startsOnline)
            m_onlineFriendshipIDs.insert(id);
    }
}

PlumoraAutomationFriendsService::FriendshipFixture
PlumoraAutomationFriendsService::fixture(const QString& name, qint64 discriminator,
                                         const QDateTime& createdAt, bool startsOnline)
{
    PlumoraHostedFriendship friendship{.friendshipID = QUuid::createUuid(),
                                       .otherUserID = QUuid::createUuid(),
                                       .otherUsername = name.toLower(),
                                       .otherDiscriminator = discriminator,
                                       .otherDisplayName = name,
                                       .createdAt = createdAt};
    const auto message = [&](const QString& body, const QDateTime& at) {
        return PlumoraFriendMessage{.messageID = QUuid::createUuid(),
                                    .friendshipID = friendship.friendshipID,
                                    .senderID = friendship.otherUserID,
                                    .body = body,
                                    .kind = PlumoraFriendMessageKind::text,
                                    .createdAt = at};
    };
    return {.friendship = friendship,
            .smokeFriendMessage = message(QStringLiteral("hi"), createdAt),
            .smokeLiveReply = message(QStringLiteral("gm!!"), createdAt.addSecs(5)),
            .startsOnline = startsOnline};
}

std::unique_ptr<PlumoraAutomationFriendsService>
PlumoraAutomationFriendsService::emojiMatrixSmoke(Clock& clock)
{
    const QDateTime base = clock.now().addSecs(-180);
    const QUuid user = QUuid::createUuid();
    const QUuid requester = QUuid::createUuid();
    PlumoraPendingFriendRequest request{.requestID = QUuid::createUuid(),
                                        .senderID = requester,
                                        .recipientID = user,
                                        .otherUserID = requester,
                                        .otherUsername = kRequester.toLower(),
                                        .otherDiscriminator = 4004,
                                        .otherDisplayName = kRequester,
                                        .state = PlumoraFriendRequestState::pending,
                                        .createdAt = base.addSecs(60),
                                        .expiresAt = base.addSecs(kFixtureRequestLifetimeSeconds)};
    return std::unique_ptr<PlumoraAutomationFriendsService>(new PlumoraAutomationFriendsService(
        clock, user,
        {fixture(kFirstFriend, 1001, base, true), fixture(kSecondFriend, 2002, base.addSecs(20), true),
         fixture(kThirdFriend, 3003, base.addSecs(40), false)},
        kFixtureRevealDelaySeconds, {request}, {}, PlumoraInventoryFoods::defaultCounts()));
}

std::unique_ptr<PlumoraAutomationFriendsService> PlumoraAutomationFriendsService::liveChatSmoke(Clock& clock)
{
    const QDateTime base = clock.now().addSecs(-30);
    return std::unique_ptr<PlumoraAutomationFriendsService>(new PlumoraAutomationFriendsService(
        clock, QUuid::createUuid(), {fixture(kFirstFriend, 1001, base, true)}, kFixtureRevealDelaySeconds, {},
        {}, PlumoraInventoryFoods::defaultCounts()));
}

std::unique_ptr<PlumoraAutomationFriendsService> PlumoraAutomationFriendsService::deliverySmoke(Clock& clock)
{
    const QDateTime base = clock.now().addSecs(-120);
    const QUuid user = QUuid::createUuid();
    FriendshipFixture friendFixture = fixture(kFirstFriend, 1001, base, true);
    const std::vector<PlumoraFriendGift> gifts{{.id = QUuid::createUuid(),
                                                .senderID = friendFixture.friendship.otherUserID,
                                                .receiverID = user,
                                                .senderDisplayName = kFirstFriend,
                                                .senderCompanionID = QStringLiteral("vavad"),
                                                .senderCompanionName = QStringLiteral("Vavad"),
                                                .consumableTier = PlumoraGiftConsumableTier::lightMeal,
                                                .rewardFood = PlumoraInventoryFood::apple,
                                                .sentAt = base,
                                                .acceptedAt = base.addSecs(12)},
                                               {.id = QUuid::createUuid(),
                                                .senderID = QUuid::createUuid(),
                                                .receiverID = user,
                                                .senderDisplayName = kStrangerGiver,
                                                .senderCompanionID = QStringLiteral("zuva"),
                                                .senderCompanionName = QStringLiteral("Zuva"),
                                                .consumableTier = PlumoraGiftConsumableTier::snack,
                                                .rewardFood = PlumoraInventoryFood::cookie,
                                                .sentAt = base.addSecs(24)}};
    const std::map<PlumoraInventoryFood, qint64> counts{
        {PlumoraInventoryFood::apple, 1},  {PlumoraInventoryFood::cookie, 2},
        {PlumoraInventoryFood::fish, 3},   {PlumoraInventoryFood::cake, 1},
        {PlumoraInventoryFood::carrot, 4}, {PlumoraInventoryFood::starCandy, 2}};
    return std::unique_ptr<PlumoraAutomationFriendsService>(new PlumoraAutomationFriendsService(
        clock, user, {std::move(friendFixture)}, kFixtureRevealDelaySeconds, {}, gifts, counts));
}

std::unique_ptr<PlumoraAutomationFriendsService>
PlumoraAutomationFriendsService::forScenario(const QProcessEnvironment& environment, Clock& clock)
{
    const QString scenario = environment.value(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"));
    if (scenario == u"friends-emoji-matrix-smoke")
        return emojiMatrixSmoke(clock);
    for (const char* liveChat :
         {"friends-live-chat-smoke", "friends-gift-cooldown-smoke", "friends-emoji-send-smoke",
          "friends-emoji-receive-smoke", "friends-emoji-notch-smoke", "friends-emoji-late-blocker-smoke"})
        if (scenario == QLatin1StringView(liveChat))
            return liveChatSmoke(clock);
    if (scenario == u"friends-gift-delivery-smoke" || scenario == u"friends-gift-notch-smoke")
        return deliverySmoke(clock);
    return nullptr;
}

QCoro::Task<std::optional<PlumoraFriendsLookupResult>>
PlumoraAutomationFriendsService::lookupUserByPlumoraID(TaskContext, QString)
{
    co_return std::nullopt;
}

QCoro::Task<PlumoraFriendsSendResult> PlumoraAutomationFriendsService::sendFriendRequest(TaskContext, QUuid)
{
    throw AutomationError();
    co_return {};
}

QCoro::Task<QUuid> PlumoraAutomationFriendsService::acceptFriendRequest(TaskContext, QUuid)
{
    throw AutomationError();
    co_return {};
}

QCoro::Task<> PlumoraAutomationFriendsService::declineFriendRequest(TaskContext, QUuid)
{
    throw AutomationError();
    co_return;
}

QCoro::Task<> PlumoraAutomationFriendsService::cancelFriendRequest(TaskContext, QUuid)
{
    throw AutomationError();
    co_return;
}

QCoro::Task<> PlumoraAutomationFriendsService::removeFriendship(TaskContext, QUuid)
{
    throw AutomationError();
    co_return;
}

QCoro::Task<std::vector<PlumoraPendingFriendRequest>>
PlumoraAutomationFriendsService::listFriendRequests(TaskContext, PlumoraFriendRequestListDirection direction)
{
    std::vector<PlumoraPendingFriendRequest> result;
    for (const PlumoraPendingFriendRequest& request : m_pendingRequests)
        if (direction == PlumoraFriendRequestListDirection::all ||
            (direction == PlumoraFriendRequestListDirection::inbound &&
             request.recipientID == m_currentUserID) ||
            (direction == PlumoraFriendRequestListDirection::outbound && request.senderID == m_currentUserID))
            result.push_back(request);
    co_return result;
}

QCoro::Task<std::vector<PlumoraHostedFriendship>>
PlumoraAutomationFriendsService::listFriendships(TaskContext)
{
    std::vector<PlumoraHostedFriendship> result;
    for (const QUuid& id : m_friendshipOrder)
        if (const auto found = m_friendshipsByID.constFind(id); found != m_friendshipsByID.cend())
            result.push_back(*found);
    co_return result;
}

PlumoraFriendMessage PlumoraAutomationFriendsService::outbound(const QUuid& friendship, const QString& body,
                                                               PlumoraFriendMessageKind kind,
                                                               PlumoraFriendMessageMetadata metadata)
{
    PlumoraFriendMessage message{.messageID = QUuid::createUuid(),
                                 .friendshipID = friendship,
                                 .senderID = m_currentUserID,
                                 .body = body,
                                 .kind = kind,
                                 .metadata = std::move(metadata),
                                 .createdAt = m_clock.now()};
    m_outboundMessagesByFriendshipID[friendship].push_back(message);
    return message;
}

QCoro::Task<PlumoraGiftSentResult>
PlumoraAutomationFriendsService::recordGiftSent(TaskContext, QUuid friendship, QString, QString)
{
    const auto found = m_friendshipsByID.find(friendship);
    if (found == m_friendshipsByID.end())
        throw AutomationError();
    const QDateTime now = m_clock.now();
    const QDateTime cooldownEnd = now.addSecs(kFixtureGiftCooldownSeconds);
    const qint64 streak = std::max<qint64>(found->giftStreak + 1, 1);
    const QString name =
        found->otherDisplayName.value_or(found->otherUsername.value_or(QStringLiteral("Friend")));
    outbound(friendship, QStringLiteral("Sent a gift to ") + name + QStringLiteral(" 🎁"),
             PlumoraFriendMessageKind::giftSent, {});
    found->giftStreak = streak;
    found->giftSentToday = true;
    found->giftCooldownUntil = cooldownEnd;
    co_return PlumoraGiftSentResult{.giftStreak = streak,
                                    .giftSentToday = true,
                                    .giftCooldownUntil = cooldownEnd,
                                    .giftRecorded = true,
                                    .giftID = QUuid::createUuid(),
                                    .consumableTier = PlumoraGiftConsumableTier::snack,
                                    .rewardFood = PlumoraInventoryFood::cookie,
                                    .sentAt = now};
}

QCoro::Task<std::vector<PlumoraFriendGift>>
PlumoraAutomationFriendsService::listPendingFriendGifts(TaskContext)
{
    std::vector<PlumoraFriendGift> result;
    std::copy_if(m_pendingFriendGifts.begin(), m_pendingFriendGifts.end(), std::back_inserter(result),
                 [](const PlumoraFriendGift& gift) { return !gift.revealedAt; });
    sortByTimeThenID(result, &PlumoraFriendGift::sentAt, &PlumoraFriendGift::id);
    co_return result;
}

PlumoraFriendGift* PlumoraAutomationFriendsService::gift(const QUuid& id)
{
    const auto found = std::find_if(m_pendingFriendGifts.begin(), m_pendingFriendGifts.end(),
                                    [&](const PlumoraFriendGift& gift) { return gift.id == id; });
    if (found == m_pendingFriendGifts.end())
        throw AutomationError();
    return &*found;
}

QCoro::Task<PlumoraFriendGiftActionResult> PlumoraAutomationFriendsService::acceptFriendGift(TaskContext,
                                                                                             QUuid id)
{
    PlumoraFriendGift* found = gift(id);
    if (!found->acceptedAt)
        found->acceptedAt = m_clock.now();
    co_return PlumoraFriendGiftActionResult{.gift = *found};
}

QCoro::Task<PlumoraFriendGiftActionResult>
PlumoraAutomationFriendsService::openFriendGift(TaskContext, QUuid id, std::optional<QString>,
                                                std::optional<QString>, std::optional<QString>)
{
    PlumoraFriendGift* found = gift(id);
    const QDateTime now = m_clock.now();
    const bool newlyGranted = !found->inventoryGrantedAt;
    if (!found->acceptedAt)
        found->acceptedAt = now;
    if (!found->inventoryGrantedAt)
        found->inventoryGrantedAt = now;
    if (newlyGranted)
        m_inventoryFoodCounts[found->rewardFood] = inventoryFoodCount(found->rewardFood) + 1;
    co_return PlumoraFriendGiftActionResult{.gift = *found,
                                            .inventoryGranted = newlyGranted,
                                            .rewardOutcome = newlyGranted
                                                                 ? PlumoraFriendGiftRewardOutcome::accessory
                                                                 : PlumoraFriendGiftRewardOutcome::none};
}

qint64 PlumoraAutomationFriendsService::inventoryFoodCount(PlumoraInventoryFood food) const
{
    if (const auto found = m_inventoryFoodCounts.find(food); found != m_inventoryFoodCounts.end())
        return found->second;
    if (const auto found = m_defaultInventoryFoodCounts.find(food);
        found != m_defaultInventoryFoodCounts.end())
        return found->second;
    return PlumoraInventoryFoods::defaultCounts().at(food);
}

QCoro::Task<QDateTime> PlumoraAutomationFriendsService::markFriendGiftRevealed(TaskContext, QUuid id)
{
    PlumoraFriendGift* found = gift(id);
    const QDateTime now = m_clock.now();
    found->revealedAt = now;
    co_return now;
}

QCoro::Task<PlumoraFriendEmojiDeliveryResult>
PlumoraAutomationFriendsService::sendFriendEmojiDelivery(TaskContext, QUuid friendship,
                                                         PlumoraFriendEmoji emoji, QString senderCompanionID,
                                                         QString senderCompanionName, qint64 cooldownSeconds)
{
    const auto found = m_friendshipsByID.find(friendship);
    if (found == m_friendshipsByID.end())
        throw AutomationError();
    const QDateTime now = m_clock.now();
    PlumoraFriendEmojiDeliveryResult result;
    if (found->emojiCooldownUntil && *found->emojiCooldownUntil > now) {
        result.emojiCooldownUntil = *found->emojiCooldownUntil;
        co_return result;
    }
    const PlumoraFriendMessage message =
        outbound(friendship, emoji.symbol, PlumoraFriendMessageKind::emojiDelivery,
                 {.emojiID = emoji.id,
                  .senderCompanionID = senderCompanionID,
                  .senderCompanionName = senderCompanionName});
    result.messageID = message.messageID;
    result.createdAt = now;
    result.emojiCooldownUntil = now.addSecs(cooldownSeconds);
    result.emojiRecorded = true;
    found->emojiCooldownUntil = result.emojiCooldownUntil;
    co_return result;
}

QCoro::Task<QUuid> PlumoraAutomationFriendsService::sendFriendMessage(TaskContext, QUuid friendship,
                                                                      QString body)
{
    if (!m_friendshipsByID.contains(friendship))
        throw AutomationError();
    co_return outbound(friendship, body, PlumoraFriendMessageKind::text, {}).messageID;
}

QCoro::Task<std::vector<PlumoraFriendMessage>>
PlumoraAutomationFriendsService::listFriendMessages(TaskContext, QUuid friendship,
                                                    std::optional<QDateTime> since)
{
    std::vector<PlumoraFriendMessage> result;
    if (!m_friendshipsByID.contains(friendship))
        co_return result;
    const QDateTime now = m_clock.now();
    // The reply's time runs from the first fetch of new messages: this program also reads each
    // thread in full when the roster loads and when a chat opens, and those reads find the
    // friend's first message alone until an open chat's polling has waited for the reply.
    if (since && !m_firstTranscriptReadAtByFriendshipID.contains(friendship))
        m_firstTranscriptReadAtByFriendshipID.insert(friendship, now);
    if (const auto standing = m_smokeFriendMessagesByFriendshipID.constFind(friendship);
        standing != m_smokeFriendMessagesByFriendshipID.cend())
        result.push_back(*standing);
    for (const auto* list : {&m_inboundLiveMessagesByFriendshipID, &m_outboundMessagesByFriendshipID})
        if (const auto found = list->constFind(friendship); found != list->cend())
            result.insert(result.end(), found->begin(), found->end());
    const auto firstRead = m_firstTranscriptReadAtByFriendshipID.constFind(friendship);
    // Once a fetch of new messages has seen the reply, every fetch does.
    if (since && firstRead != m_firstTranscriptReadAtByFriendshipID.cend() &&
        double(firstRead->msecsTo(now)) / 1000.0 >= m_friendMessageRevealDelaySeconds)
        m_revealedLiveReplyFriendshipIDs.insert(friendship);
    if (m_revealedLiveReplyFriendshipIDs.contains(friendship))
        if (const auto reply = m_smokeLiveRepliesByFriendshipID.constFind(friendship);
            reply != m_smokeLiveRepliesByFriendshipID.cend())
            result.push_back(*reply);
    sortByTimeThenID(result, &PlumoraFriendMessage::createdAt, &PlumoraFriendMessage::messageID);
    if (since)
        std::erase_if(result,
                      [&](const PlumoraFriendMessage& message) { return message.createdAt <= *since; });
    co_return result;
}

QCoro::Task<> PlumoraAutomationFriendsService::publishFriendEmojiDeliveryClaim(TaskContext, QUuid friendship,
                                                                               QUuid message,
                                                                               QUuid claimantSession,
                                                                               qint64 priority)
{
    if (const auto feed = m_liveRuntime.lock())
        feed->push(PlumoraFriendLiveEmojiClaim{.friendshipID = friendship,
                                               .messageID = message,
                                               .claimantSessionID = claimantSession,
                                               .priority = priority});
    co_return;
}

QCoro::Task<std::shared_ptr<FriendLiveFeed>>
PlumoraAutomationFriendsService::startFriendRuntime(TaskContext,
                                                    std::vector<PlumoraHostedFriendship> friendships)
{
    if (const auto open = m_liveRuntime.lock())
        open->finish();
    auto feed = std::make_shared<FriendLiveFeed>();
    m_liveRuntime = feed;
    for (const PlumoraHostedFriendship& friendship : friendships)
        if (m_onlineFriendshipIDs.contains(friendship.friendshipID))
            feed->push(PlumoraFriendLiveUpdate::Presence{.friendshipID = friendship.friendshipID,
                                                         .friendUserID = friendship.otherUserID,
                                                         .isOnline = true});
    co_return feed;
}

QCoro::Task<> PlumoraAutomationFriendsService::stopFriendRuntime()
{
    if (const auto open = m_liveRuntime.lock())
        open->finish();
    m_liveRuntime.reset();
    co_return;
}

void PlumoraAutomationFriendsService::emitLiveEmojiDelivery(std::optional<QUuid> friendship,
                                                            const PlumoraFriendEmoji& emoji,
                                                            const QString& senderCompanionID,
                                                            const QString& senderCompanionName,
                                                            const QDateTime& createdAt)
{
    if (!friendship && !m_friendshipOrder.empty())
        friendship = m_friendshipOrder.front();
    if (!friendship)
        return;
    const auto found = m_friendshipsByID.constFind(*friendship);
    if (found == m_friendshipsByID.cend())
        return;
    const PlumoraFriendMessage message{.messageID = QUuid::createUuid(),
                                       .friendshipID = *friendship,
                                       .senderID = found->otherUserID,
                                       .body = emoji.symbol,
                                       .kind = PlumoraFriendMessageKind::emojiDelivery,
                                       .metadata = {.emojiID = emoji.id,
                                                    .senderCompanionID = senderCompanionID,
                                                    .senderCompanionName = senderCompanionName},
                                       .createdAt = createdAt};
    m_inboundLiveMessagesByFriendshipID[*friendship].push_back(message);
    if (const auto feed = m_liveRuntime.lock())
        feed->push(PlumoraFriendLiveEmojiDelivery{.friendshipID = *friendship,
                                                  .friendUserID = found->otherUserID,
                                                  .messageID = message.messageID,
                                                  .createdAt = createdAt,
                                                  .senderCompanionID = senderCompanionID,
                                                  .senderCompanionName = senderCompanionName,
                                                  .emoji = emoji});
}

} // namespace plumora
