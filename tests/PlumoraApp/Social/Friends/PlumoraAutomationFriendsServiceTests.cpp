#include "PlumoraApp/Social/Friends/PlumoraAutomationFriendsService.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Service = PlumoraAutomationFriendsService;

const QDateTime kStart = QDateTime(QDate(2026, 7, 1), QTime(9, 0), Qt::UTC);

const PlumoraFriendEmoji kWave{
    .id = QStringLiteral("wave"), .symbol = QStringLiteral("👋"), .title = QStringLiteral("Wave")};

// The fixture service on a virtual clock; its operations answer without waiting, so each runs to
// its end inside `call`.
class AutomationFriendsService : public VirtualClockTest
{
protected:
    AutomationFriendsService() { clock.setWallTime(kStart); }

    template <typename Op> auto call(Op op)
    {
        using Result = typename decltype(op(std::declval<TaskContext>()))::value_type;
        std::optional<Result> result;
        std::exception_ptr failure;
        startTask(clock, nullptr, QStringLiteral("call"), [&](TaskContext context) -> QCoro::Task<> {
            try {
                result = co_await op(context);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        if (failure)
            std::rethrow_exception(failure);
        return *result;
    }
    template <typename Op> void run(Op op)
    {
        startTask(clock, nullptr, QStringLiteral("run"),
                  [&](TaskContext context) -> QCoro::Task<> { co_await op(context); });
    }

    QStringList bodies(Service& service, const QUuid& friendship, std::optional<QDateTime> since = {})
    {
        QStringList result;
        for (const PlumoraFriendMessage& message :
             call([&](TaskContext c) { return service.listFriendMessages(c, friendship, since); }))
            result.append(message.body);
        return result;
    }
    std::vector<PlumoraFriendLiveUpdate> drain(FriendLiveFeed& feed)
    {
        std::vector<PlumoraFriendLiveUpdate> updates;
        while (auto update = feed.takeNext())
            updates.push_back(*update);
        return updates;
    }
};

TEST_F(AutomationFriendsService, TheReplyShowsToFetchesOfNewMessagesAQuarterSecondAfterTheFirstOfThem)
{
    auto service = Service::liveChatSmoke(clock);
    const QUuid friendship = service->friendshipOrder().front();
    const PlumoraHostedFriendship listed =
        call([&](TaskContext c) { return service->listFriendships(c); }).front();
    // Full readings, as when the roster loads or a chat opens, start no time.
    EXPECT_EQ(bodies(*service, friendship), QStringList{"hi"});
    advanceSeconds(1.0);
    EXPECT_EQ(bodies(*service, friendship), QStringList{"hi"});
    EXPECT_EQ(bodies(*service, friendship, listed.createdAt), QStringList{});
    advanceSeconds(0.2);
    EXPECT_EQ(bodies(*service, friendship, listed.createdAt), QStringList{}) << "too early";
    advanceSeconds(0.04);
    EXPECT_EQ(bodies(*service, friendship), QStringList{"hi"}) << "a full reading waits for the polling";
    EXPECT_EQ(bodies(*service, friendship, listed.createdAt), QStringList{"gm!!"})
        << "since is strictly later";
    // Once seen, the reply stays in every listing.
    EXPECT_EQ(bodies(*service, friendship), (QStringList{"hi", "gm!!"}));

    call([&](TaskContext c) { return service->sendFriendMessage(c, friendship, QStringLiteral("hey")); });
    EXPECT_EQ(bodies(*service, friendship), (QStringList{"hi", "gm!!", "hey"}));
    EXPECT_TRUE(bodies(*service, friendship, clock.now()).isEmpty());
}

TEST_F(AutomationFriendsService, GiftsRaiseTheStreakEveryTimeAndLeaveANoteEach)
{
    auto service = Service::liveChatSmoke(clock);
    const QUuid friendship = service->friendshipOrder().front();
    const auto send = [&] {
        return call([&](TaskContext c) {
            return service->recordGiftSent(c, friendship, QStringLiteral("zuva"), QStringLiteral("Zuva"));
        });
    };
    const PlumoraGiftSentResult first = send();
    advanceSeconds(10);
    const PlumoraGiftSentResult second = send();
    EXPECT_EQ(first.giftStreak, 1);
    EXPECT_EQ(second.giftStreak, 2);
    EXPECT_TRUE(first.giftRecorded && second.giftRecorded);
    EXPECT_EQ(second.giftCooldownUntil, clock.now().addSecs(86400));
    const PlumoraHostedFriendship listed =
        call([&](TaskContext c) { return service->listFriendships(c); }).front();
    EXPECT_EQ(listed.giftStreak, 2);
    EXPECT_TRUE(listed.giftSentToday);
    const QString note = QStringLiteral("Sent a gift to Basil 🎁");
    EXPECT_EQ(bodies(*service, friendship).count(note), 2);
}

TEST_F(AutomationFriendsService, ASecondEmojiWithinTheCooldownIsRefusedWithTheFirstsEnd)
{
    auto service = Service::emojiMatrixSmoke(clock);
    const QUuid offline = service->friendshipOrder().at(2);
    const auto send = [&] {
        return call([&](TaskContext c) {
            return service->sendFriendEmojiDelivery(c, offline, kWave, QStringLiteral("zuva"),
                                                    QStringLiteral("Zuva"), 120);
        });
    };
    const PlumoraFriendEmojiDeliveryResult first = send();
    advanceSeconds(5);
    const PlumoraFriendEmojiDeliveryResult second = send();
    EXPECT_TRUE(first.emojiRecorded) << "an offline friend's emoji is recorded like any";
    EXPECT_FALSE(second.emojiRecorded);
    EXPECT_FALSE(second.messageID);
    EXPECT_EQ(second.emojiCooldownUntil, first.emojiCooldownUntil);
    EXPECT_EQ(bodies(*service, offline).count(QStringLiteral("👋")), 1);
}

TEST_F(AutomationFriendsService, ReceivedGiftsGrantTheirFoodOnceAndLeaveTheListWhenRevealed)
{
    auto service = Service::deliverySmoke(clock);
    const std::vector<PlumoraFriendGift> gifts =
        call([&](TaskContext c) { return service->listPendingFriendGifts(c); });
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0].rewardFood, PlumoraInventoryFood::apple);
    EXPECT_EQ(gifts[1].rewardFood, PlumoraInventoryFood::cookie);
    const QDateTime acceptedAt = *gifts[0].acceptedAt;

    EXPECT_EQ(call([&](TaskContext c) { return service->acceptFriendGift(c, gifts[0].id); }).gift.acceptedAt,
              acceptedAt);
    const auto open = [&](const QUuid& id) {
        return call([&](TaskContext c) { return service->openFriendGift(c, id, {}, {}, {}); });
    };
    const PlumoraFriendGiftActionResult opened = open(gifts[0].id);
    EXPECT_TRUE(opened.inventoryGranted);
    EXPECT_EQ(opened.rewardOutcome, PlumoraFriendGiftRewardOutcome::accessory);
    EXPECT_EQ(service->inventoryFoodCount(PlumoraInventoryFood::apple), 2);
    const PlumoraFriendGiftActionResult again = open(gifts[0].id);
    EXPECT_FALSE(again.inventoryGranted);
    EXPECT_EQ(again.rewardOutcome, PlumoraFriendGiftRewardOutcome::none);
    EXPECT_EQ(service->inventoryFoodCount(PlumoraInventoryFood::apple), 2);
    open(gifts[1].id);
    EXPECT_EQ(service->inventoryFoodCount(PlumoraInventoryFood::cookie), 3);

    call([&](TaskContext c) { return service->markFriendGiftRevealed(c, gifts[0].id); });
    const std::vector<PlumoraFriendGift> left =
        call([&](TaskContext c) { return service->listPendingFriendGifts(c); });
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, gifts[1].id);
    EXPECT_THROW(open(QUuid::createUuid()), Service::AutomationError);
}

TEST_F(AutomationFriendsService, TheStreamAnnouncesTheOnlineFriendsInOrderAndEchoesClaims)
{
    auto service = Service::emojiMatrixSmoke(clock);
    const std::vector<PlumoraHostedFriendship> friendships =
        call([&](TaskContext c) { return service->listFriendships(c); });
    const QUuid message = QUuid::createUuid();
    const QUuid session = QUuid::createUuid();
    run([&](TaskContext c) {
        return service->publishFriendEmojiDeliveryClaim(c, friendships[0].friendshipID, message, session, 1);
    });

    const std::shared_ptr<FriendLiveFeed> first =
        call([&](TaskContext c) { return service->startFriendRuntime(c, friendships); });
    const std::vector<PlumoraFriendLiveUpdate> presence = drain(*first);
    ASSERT_EQ(presence.size(), 2u) << "the offline third friend gets no event, nor the early claim";
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& each = std::get<PlumoraFriendLiveUpdate::Presence>(presence[i].value);
        EXPECT_EQ(each.friendshipID, friendships[i].friendshipID);
        EXPECT_TRUE(each.isOnline);
    }
    run([&](TaskContext c) {
        return service->publishFriendEmojiDeliveryClaim(c, friendships[0].friendshipID, message, session, 1);
    });
    const std::vector<PlumoraFriendLiveUpdate> echoed = drain(*first);
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(std::get<PlumoraFriendLiveEmojiClaim>(echoed[0].value).claimantSessionID, session);

    const std::shared_ptr<FriendLiveFeed> second =
        call([&](TaskContext c) { return service->startFriendRuntime(c, friendships); });
    EXPECT_TRUE(first->isFinished());
    EXPECT_FALSE(second->isFinished());
}

TEST_F(AutomationFriendsService, AnInjectedEmojiGoesToTheFirstFriendAndStaysInTheTranscript)
{
    auto service = Service::liveChatSmoke(clock);
    const QUuid friendship = service->friendshipOrder().front();
    const QDateTime at = clock.now().addSecs(-2);
    service->emitLiveEmojiDelivery(std::nullopt, kWave, QStringLiteral("zuva"), QStringLiteral("Zuva"), at);
    const std::vector<PlumoraFriendMessage> messages =
        call([&](TaskContext c) { return service->listFriendMessages(c, friendship, std::nullopt); });
    const auto emoji = std::find_if(messages.begin(), messages.end(), [](const auto& m) {
        return m.kind == PlumoraFriendMessageKind::emojiDelivery;
    });
    ASSERT_NE(emoji, messages.end());
    EXPECT_EQ(emoji->createdAt, at);
    EXPECT_NE(emoji->senderID, service->currentUserID()) << "sent by the friend";
    EXPECT_EQ(emoji->metadata.emojiID, kWave.id);

    const std::shared_ptr<FriendLiveFeed> feed = call([&](TaskContext c) {
        return service->startFriendRuntime(c,
                                           call([&](TaskContext d) { return service->listFriendships(d); }));
    });
    drain(*feed);
    service->emitLiveEmojiDelivery(friendship, kWave, QStringLiteral("zuva"), QStringLiteral("Zuva"),
                                   clock.now());
    const std::vector<PlumoraFriendLiveUpdate> live = drain(*feed);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(std::get<PlumoraFriendLiveEmojiDelivery>(live[0].value).friendshipID, friendship);
}

TEST_F(AutomationFriendsService, RequestsAreListedByDirectionAndManagingThemIsRefused)
{
    auto matrix = Service::emojiMatrixSmoke(clock);
    const auto count = [&](Service& service, PlumoraFriendRequestListDirection direction) {
        return call([&](TaskContext c) { return service.listFriendRequests(c, direction); }).size();
    };
    EXPECT_EQ(count(*matrix, PlumoraFriendRequestListDirection::inbound), 1u);
    EXPECT_EQ(count(*matrix, PlumoraFriendRequestListDirection::all), 1u);
    EXPECT_EQ(count(*matrix, PlumoraFriendRequestListDirection::outbound), 0u);
    std::vector<std::unique_ptr<Service>> others;
    others.push_back(Service::liveChatSmoke(clock));
    others.push_back(Service::deliverySmoke(clock));
    for (const auto& other : others)
        for (auto direction : allCases<PlumoraFriendRequestListDirection>)
            EXPECT_EQ(count(*other, direction), 0u);

    EXPECT_FALSE(
        call([&](TaskContext c) { return matrix->lookupUserByPlumoraID(c, QStringLiteral("basil#1001")); }));
    const QUuid any = QUuid::createUuid();
    EXPECT_THROW(call([&](TaskContext c) { return matrix->sendFriendRequest(c, any); }),
                 Service::AutomationError);
    EXPECT_THROW(call([&](TaskContext c) { return matrix->acceptFriendRequest(c, any); }),
                 Service::AutomationError);
    const std::vector<std::function<QCoro::Task<>(TaskContext)>> refused{
        [&](TaskContext c) { return matrix->declineFriendRequest(c, any); },
        [&](TaskContext c) { return matrix->cancelFriendRequest(c, any); },
        [&](TaskContext c) { return matrix->removeFriendship(c, any); },
    };
    for (const auto& op : refused) {
        std::exception_ptr failure;
        startTask(clock, nullptr, QStringLiteral("refused"), [&](TaskContext context) -> QCoro::Task<> {
            try {
                co_await op(context);
            } catch (...) {
                failure = std::current_exception();
            }
        });
        EXPECT_THROW(std::rethrow_exception(failure), Service::AutomationError);
    }
}

TEST_F(AutomationFriendsService, TheScenarioNamesItsFixtureSetAndAnyOtherRunUsesTheBackend)
{
    struct Case
    {
        const char* scenario;
        std::size_t friendships; // 0: the hosted backend
        std::size_t gifts;
    };
    const Case cases[] = {
        {"friends-emoji-matrix-smoke", 3, 0},
        {"friends-live-chat-smoke", 1, 0},
        {"friends-gift-cooldown-smoke", 1, 0},
        {"friends-emoji-send-smoke", 1, 0},
        {"friends-emoji-receive-smoke", 1, 0},
        {"friends-emoji-notch-smoke", 1, 0},
        {"friends-emoji-late-blocker-smoke", 1, 0},
        {"friends-gift-delivery-smoke", 1, 2},
        {"friends-gift-notch-smoke", 1, 2},
        {"", 0, 0},
        {"menu", 0, 0},
        {"Friends-Live-Chat-Smoke", 0, 0},
    };
    for (const Case& each : cases) {
        QProcessEnvironment environment;
        if (*each.scenario)
            environment.insert(QStringLiteral("PLUMORA_AUTOMATION_SHARED_MENU_SCENARIO"),
                               QString::fromLatin1(each.scenario));
        const auto service = Service::forScenario(environment, clock);
        SCOPED_TRACE(each.scenario);
        if (!each.friendships) {
            EXPECT_FALSE(service);
            continue;
        }
        ASSERT_TRUE(service);
        EXPECT_EQ(service->friendshipOrder().size(), each.friendships);
        EXPECT_EQ(call([&](TaskContext c) { return service->listPendingFriendGifts(c); }).size(), each.gifts);
    }
}

TEST_F(AutomationFriendsService, TheFirstFixtureFriendIsTheSamePersonInEverySet)
{
    std::vector<std::unique_ptr<Service>> sets;
    sets.push_back(Service::emojiMatrixSmoke(clock));
    sets.push_back(Service::liveChatSmoke(clock));
    sets.push_back(Service::deliverySmoke(clock));
    for (const auto& service : sets) {
        const PlumoraHostedFriendship first =
            call([&](TaskContext c) { return service->listFriendships(c); }).front();
        EXPECT_EQ(first.otherDisplayName, QStringLiteral("Basil"));
        EXPECT_EQ(first.otherUsername, QStringLiteral("basil"));
        EXPECT_EQ(first.otherDiscriminator, 1001);
    }
}

// The automation runs and whoever reads their status files name these people and handles.
TEST_F(AutomationFriendsService, TheMatrixSetHoldsItsFourPeopleUnderTheirNamesAndHandles)
{
    auto matrix = Service::emojiMatrixSmoke(clock);
    QStringList friends;
    for (const PlumoraHostedFriendship& each :
         call([&](TaskContext c) { return matrix->listFriendships(c); }))
        friends << each.otherDisplayName.value_or(QString()) + QLatin1Char(' ') +
                       each.otherUsername.value_or(QString()) + QLatin1Char('#') +
                       QString::number(each.otherDiscriminator.value_or(0));
    EXPECT_EQ(friends, QStringList({"Basil basil#1001", "Clover clover#2002", "Sorrel sorrel#3003"}));
    const auto requests = call([&](TaskContext c) {
        return matrix->listFriendRequests(c, PlumoraFriendRequestListDirection::inbound);
    });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().otherDisplayName, QStringLiteral("Fern"));
    EXPECT_EQ(requests.front().otherUsername, QStringLiteral("fern"));
    EXPECT_EQ(requests.front().otherDiscriminator, 4004);

    auto delivery = Service::deliverySmoke(clock);
    QStringList givers;
    for (const PlumoraFriendGift& gift :
         call([&](TaskContext c) { return delivery->listPendingFriendGifts(c); }))
        givers << gift.senderDisplayName;
    EXPECT_EQ(givers, QStringList({"Basil", "Clover"}));
}

} // namespace
} // namespace plumora::testing
