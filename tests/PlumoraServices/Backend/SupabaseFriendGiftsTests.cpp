#include "FriendsTestSupport.h"

#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "TestSupport/QtPrinters.h"

namespace plumora::testing {
namespace {

using Outcome = PlumoraFriendGiftRewardOutcome;

Json giftJson(const char* text)
{
    return parseJson(std::string_view(text));
}

// A pending gift row as the backend lists it; `change` edits it before it is sent.
Json giftRowWith(const std::function<void(Json&)>& change)
{
    Json row = giftJson(R"({"gift_id":"6f1c0d52-0a3b-4c1e-9d2a-0f7e5b8c9a10","friendship_id":null,
        "sender_id":"00000000-0000-0000-0000-000000000001","receiver_id":"00000000-0000-0000-0000-000000000002",
        "sender_display_name":"Mika","sender_companion_id":"tibbo","sender_companion_name":"Tibbo",
        "consumable_tier":"light_meal","reward_food":"starCandy","sent_at":"2025-01-31T09:05:07.25+00:00"})");
    change(row);
    return row;
}

class FriendGifts : public FriendsTest
{
protected:
    void answerNext(const char* function, const Json& reply)
    {
        backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/") + QString::fromLatin1(function),
                               ScriptedReply::json(reply));
    }

    ServiceCall<std::vector<PlumoraFriendGift>> listing(FriendsPerson& person)
    {
        return person.call<std::vector<PlumoraFriendGift>>(
            [](auto& service, TaskContext context) { return service.listPendingFriendGifts(context); });
    }

    ServiceCall<PlumoraFriendGiftActionResult> opening(FriendsPerson& person, const QUuid& gift,
                                                       std::optional<QString> companion,
                                                       std::optional<QString> accessory)
    {
        return person.call<PlumoraFriendGiftActionResult>([=](auto& service, TaskContext context) {
            return service.openFriendGift(context, gift, companion, accessory, std::nullopt);
        });
    }

    PlumoraGiftSentResult sendGift(FriendsPerson& from, const QUuid& friendship)
    {
        return from.run<PlumoraGiftSentResult>([friendship](auto& service, TaskContext context) {
            return service.recordGiftSent(context, friendship, QStringLiteral("tibbo"),
                                          QStringLiteral("Tibbo"));
        });
    }

    // Bea's synced inventory, as the progression sync keeps it.
    void giveBeaASyncedInventory()
    {
        Json account = Json::object();
        account["user_id"] = bea().userId.toString(QUuid::WithoutBraces).toStdString();
        account["mission_ledger"] = Json::object();
        account["inventory_ledger"] = giftJson(R"({"accessoryParts":[],"foodCounts":["apple",2]})");
        putRow(QStringLiteral("user_account_v1_state"), account);
    }

    Json beasFoodCounts()
    {
        for (const Json& row : backend.rows(QStringLiteral("user_account_v1_state")))
            return row["inventory_ledger"]["foodCounts"];
        return Json();
    }
};

TEST_F(FriendGifts, TierAndFoodWordsAreStrictAndOneBadRowFailsTheList)
{
    ada();
    answerNext(
        "list_pending_friend_gifts",
        Json::array({giftRowWith([](Json&) {}), giftRowWith([](Json& row) { row.erase("friendship_id"); })}));
    const auto gifts = listing(ada()).result();
    ASSERT_EQ(gifts.size(), 2u);
    EXPECT_EQ(gifts[0].rewardFood, PlumoraInventoryFood::starCandy);
    EXPECT_EQ(gifts[0].consumableTier, PlumoraGiftConsumableTier::lightMeal);
    EXPECT_FALSE(gifts[0].friendshipID);
    EXPECT_EQ(gifts[0].id, gifts[1].id) << "duplicates kept";

    const struct
    {
        const char* name;
        std::function<void(Json&)> change;
        const char* path;
    } rows[] = {{"snake-case food", [](Json& row) { row["reward_food"] = "star_candy"; }, "[1].reward_food"},
                {"unknown tier", [](Json& row) { row["consumable_tier"] = "medium"; }, "[1].consumable_tier"},
                {"no tier", [](Json& row) { row.erase("consumable_tier"); }, "[1].consumable_tier"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        answerNext("list_pending_friend_gifts",
                   Json::array({giftRowWith([](Json&) {}), giftRowWith(row.change)}));
        const auto failure = listing(ada()).failure<JsonDecodeError>();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->path(), row.path);
    }
}

TEST_F(FriendGifts, TheRewardIsReadWithAFallbackAndAcceptingNeverReportsOne)
{
    ada();
    const QUuid gift = QUuid::createUuid();
    const struct
    {
        const char* name;
        Json outcome;
        Json tokens;
        Outcome read;
        qint64 readTokens;
    } rows[] = {{"duplicate tokens", "duplicate_tokens", 25, Outcome::duplicateTokens, 25},
                {"a capitalised word", "Accessory", nullptr, Outcome::none, 0},
                {"both absent", nullptr, nullptr, Outcome::none, 0},
                {"none with tokens kept", "none", 10, Outcome::none, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        answerNext("open_friend_gift", Json::array({giftRowWith([&](Json& r) {
                       r["inventory_granted"] = true;
                       r["reward_outcome"] = row.outcome;
                       r["reward_tokens"] = row.tokens;
                   })}));
        const auto opened = opening(ada(), gift, std::nullopt, std::nullopt).result();
        EXPECT_EQ(opened.rewardOutcome, row.read);
        EXPECT_EQ(opened.rewardTokens, row.readTokens);
        EXPECT_TRUE(opened.inventoryGranted);
    }
    EXPECT_EQ(lastArguments(QStringLiteral("open_friend_gift")).size(), 1u) << "only the gift";
    answerNext("open_friend_gift",
               Json::array({giftRowWith([](Json& r) { r["inventory_granted"] = false; })}));
    opening(ada(), gift, QStringLiteral("vavad"), std::nullopt).result();
    EXPECT_EQ(lastArguments(QStringLiteral("open_friend_gift"))["companion"], "vavad");
    EXPECT_FALSE(lastArguments(QStringLiteral("open_friend_gift")).contains("accessory"));

    answerNext("accept_friend_gift", Json::array({giftRowWith([](Json& r) {
                   r["inventory_granted"] = false;
                   r["reward_outcome"] = "accessory";
                   r["reward_tokens"] = 10;
               })}));
    const auto accepted = ada().run<PlumoraFriendGiftActionResult>(
        [gift](auto& service, TaskContext context) { return service.acceptFriendGift(context, gift); });
    EXPECT_EQ(accepted.rewardOutcome, Outcome::none);
    EXPECT_EQ(accepted.rewardTokens, 0);

    answerNext("accept_friend_gift", Json::array({giftRowWith([](Json&) {})}));
    const auto missingFlag =
        ada()
            .call<PlumoraFriendGiftActionResult>([gift](auto& service, TaskContext context) {
                return service.acceptFriendGift(context, gift);
            })
            .failure<JsonDecodeError>();
    ASSERT_TRUE(missingFlag);
    EXPECT_EQ(missingFlag->path(), "[0].inventory_granted");

    answerNext("mark_friend_gift_revealed", nullptr);
    EXPECT_TRUE(ada()
                    .call<QDateTime>([gift](auto& service, TaskContext context) {
                        return service.markFriendGiftRevealed(context, gift);
                    })
                    .failure<JsonDecodeError>());
}

TEST_F(FriendGifts, ASecondGiftInsideTheCooldownIsNotRecorded)
{
    const QUuid friendship = befriendAdaAndBea();
    const PlumoraGiftSentResult first = sendGift(ada(), friendship);
    ASSERT_TRUE(first.giftRecorded);
    ASSERT_TRUE(first.giftID && first.sentAt && first.rewardFood && first.consumableTier);
    EXPECT_EQ(first.giftStreak, 1);
    EXPECT_EQ(first.giftCooldownUntil, first.sentAt->addSecs(24 * 3600));

    advance(std::chrono::hours(23));
    const PlumoraGiftSentResult second = sendGift(ada(), friendship);
    EXPECT_FALSE(second.giftRecorded);
    EXPECT_FALSE(second.giftID);
    EXPECT_EQ(second.giftCooldownUntil, first.giftCooldownUntil) << "the running cooldown's end";

    advance(std::chrono::hours(2));
    const PlumoraGiftSentResult nextDay = sendGift(ada(), friendship);
    EXPECT_TRUE(nextDay.giftRecorded);
    EXPECT_EQ(nextDay.giftStreak, 2) << "a gift the day after grows the streak";
    EXPECT_EQ(listing(bea()).result().size(), 2u);
    EXPECT_TRUE(listing(ada()).result().empty()) << "only the receiver lists them";
}

TEST_F(FriendGifts, OpeningGrantsTheFoodOnceAndAnAccessoryWonTwicePaysTokens)
{
    const QUuid friendship = befriendAdaAndBea();
    giveBeaASyncedInventory();
    const QUuid first = *sendGift(ada(), friendship).giftID;
    const auto beforeOpen = listing(bea()).result();
    ASSERT_EQ(beforeOpen.size(), 1u);
    const std::string foodWord = rawValue(beforeOpen[0].rewardFood).toStdString();

    const auto accepted = bea().run<PlumoraFriendGiftActionResult>(
        [first](auto& service, TaskContext context) { return service.acceptFriendGift(context, first); });
    EXPECT_TRUE(accepted.gift.acceptedAt);
    EXPECT_FALSE(accepted.inventoryGranted);

    const auto opened = opening(bea(), first, QStringLiteral("vavad"), QStringLiteral("star-hat")).result();
    EXPECT_TRUE(opened.inventoryGranted);
    EXPECT_EQ(opened.rewardOutcome, Outcome::accessory);
    const auto again = opening(bea(), first, QStringLiteral("vavad"), QStringLiteral("star-hat")).result();
    EXPECT_FALSE(again.inventoryGranted) << "the food is granted once";
    EXPECT_EQ(again.rewardOutcome, Outcome::accessory) << "a repeated open answers as the first did";
    const Json counts = beasFoodCounts();
    qint64 total = 0;
    for (std::size_t index = 0; index + 1 < counts.size(); index += 2)
        if (counts[index] == Json(foodWord))
            total = counts[index + 1].get<qint64>();
    EXPECT_EQ(total, foodWord == "apple" ? 3 : 1);

    advance(std::chrono::hours(25));
    const QUuid second = *sendGift(ada(), friendship).giftID;
    const auto duplicate = opening(bea(), second, std::nullopt, QStringLiteral("star-hat")).result();
    EXPECT_EQ(duplicate.rewardOutcome, Outcome::duplicateTokens);
    EXPECT_EQ(duplicate.rewardTokens, 25);
    EXPECT_EQ(
        LocalRewardGrantStore(backend.local().store()).balance(bea().userId.toString(QUuid::WithoutBraces)),
        25);
    opening(bea(), second, std::nullopt, QStringLiteral("star-hat")).result();
    EXPECT_EQ(
        LocalRewardGrantStore(backend.local().store()).balance(bea().userId.toString(QUuid::WithoutBraces)),
        25)
        << "paid once";

    const QDateTime revealed = bea().run<QDateTime>([first](auto& service, TaskContext context) {
        return service.markFriendGiftRevealed(context, first);
    });
    EXPECT_EQ(revealed, clock.now().toUTC());
    EXPECT_EQ(listing(bea()).result().size(), 1u) << "a revealed gift is no longer pending";
}

TEST_F(FriendGifts, AThirdUserCannotOpenAndNamedIdsAreNeverPaths)
{
    const QUuid friendship = befriendAdaAndBea();
    const QUuid gift = *sendGift(ada(), friendship).giftID;
    EXPECT_TRUE(opening(cy(), gift, std::nullopt, std::nullopt).failure<BackendError>());
    EXPECT_TRUE(opening(ada(), gift, std::nullopt, std::nullopt).failure<BackendError>()) << "nor the sender";
    for (const char* accessory : {"../../wallet", "hats/star", ""}) {
        const auto refused =
            opening(bea(), gift, std::nullopt, QString::fromLatin1(accessory)).failure<BackendError>();
        ASSERT_TRUE(refused) << accessory;
        EXPECT_EQ(refused->status(), 400);
    }
    const auto pathCompanion =
        ada()
            .call<PlumoraGiftSentResult>([friendship](auto& service, TaskContext context) {
                return service.recordGiftSent(context, friendship, QStringLiteral("../tibbo"),
                                              QStringLiteral("Tibbo"));
            })
            .failure<BackendError>();
    EXPECT_TRUE(pathCompanion);
}

} // namespace
} // namespace plumora::testing
