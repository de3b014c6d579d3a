#include "LocalFunctionsTestSupport.h"
#include "PlumoraLocalBackend/Functions/LocalRewardGrantStore.h"
#include "PlumoraLocalBackend/Rest/LocalFriendsRows.h"

namespace plumora::testing {
namespace {

using RewardGrantsFunction = LocalFunctionsTest;

Json grants(std::initializer_list<std::pair<const char*, qint64>> entries)
{
    Json list = Json::array();
    for (const auto& [key, delta] : entries)
        list.push_back({{"idempotencyKey", key}, {"tokenDelta", delta}, {"event", "missionClaim"}});
    return {{"grants", list}};
}

TEST_F(RewardGrantsFunction, EachKeyCountsOnceAndASpendMustBeCovered)
{
    const LocalReply reply =
        call(QStringLiteral("progression-grants"), signedInCaller(adaId),
             grants({{"earned", 30}, {"earned", 30}, {"too-dear", -40}, {"spent", -20}}));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(
        bodyOf(reply),
        (Json{{"results",
               {{{"idempotencyKey", "earned"}, {"status", "applied"}},
                {{"idempotencyKey", "earned"}, {"status", "duplicate"}},
                {{"idempotencyKey", "too-dear"}, {"status", "rejected"}, {"reason", "insufficient_tokens"}},
                {{"idempotencyKey", "spent"}, {"status", "applied"}}}},
              {"balance", 10}}));
}

TEST_F(RewardGrantsFunction, TheWalletIsTheBearersWhateverTheBodyNames)
{
    Json body = grants({{"earned", 30}});
    body["userId"] = bobId.toStdString();
    body["grants"][0]["userId"] = bobId.toStdString();
    ASSERT_EQ(call(QStringLiteral("progression-grants"), signedInCaller(adaId), body).status, 200);
    LocalRewardGrantStore wallets(backend.store());
    EXPECT_EQ(wallets.balance(adaId), 30);
    EXPECT_EQ(wallets.balance(bobId), 0);
    // Bob's own grant under the same key is his first.
    const LocalReply bobs =
        call(QStringLiteral("progression-grants"), signedInCaller(bobId), grants({{"earned", 5}}));
    EXPECT_EQ(bodyOf(bobs).at("results").at(0).at("status"), "applied");
}

TEST_F(RewardGrantsFunction, AnAnonymousCallerOrAMalformedBatchChangesNoWallet)
{
    EXPECT_EQ(call(QStringLiteral("progression-grants"), LocalCaller{}, grants({{"earned", 30}})).status,
              401);
    struct Row
    {
        const char* name;
        QByteArray body;
    };
    const Row rows[] = {
        {"not JSON", "grants"},
        {"no grants", R"({})"},
        {"a grant without a key", R"({"grants":[{"idempotencyKey":"a","tokenDelta":1},{"tokenDelta":1}]})"},
        {"an empty key", R"({"grants":[{"idempotencyKey":"","tokenDelta":1}]})"},
        {"an amount that is not a whole number", R"({"grants":[{"idempotencyKey":"a","tokenDelta":1.5}]})"},
        {"an amount past any wallet", R"({"grants":[{"idempotencyKey":"a","tokenDelta":1e300}]})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LocalReply reply = call(QStringLiteral("progression-grants"), signedInCaller(adaId), row.body);
        EXPECT_EQ(reply.status, 400);
    }
    EXPECT_EQ(LocalRewardGrantStore(backend.store()).balance(adaId), 0);
}

// Ada and Bob are friends; what each of them wrote in their friendship, oldest first.
class FriendHelpGrants : public LocalFunctionsTest
{
protected:
    void SetUp() override
    {
        Json friendship{{"user_low", std::min(adaId, bobId).toStdString()},
                        {"user_high", std::max(adaId, bobId).toStdString()},
                        {"created_at", "2026-01-01T00:00:00Z"},
                        {"gift_streak", 0},
                        {"removed", false}};
        friendshipID = LocalFriendsRows::text(
            backend.rest().putRow(LocalFriendsRows::friendshipsTable, std::move(friendship)), "id");
    }

    void write(const QString& sender, const QString& body)
    {
        backend.rest().putRow(LocalFriendsRows::messagesTable,
                              Json{{"friendship_id", friendshipID.toStdString()},
                                   {"sender_id", sender.toStdString()},
                                   {"body", body.toStdString()},
                                   {"message_kind", "text"},
                                   {"message_metadata", nullptr},
                                   {"created_at", "2026-01-02T00:00:00Z"}});
    }

    QString verdictFor(const QString& key)
    {
        const Json body{{"grants", {{{"idempotencyKey", key.toStdString()}, {"tokenDelta", 0}}}}};
        const LocalReply reply = call(QStringLiteral("progression-grants"), signedInCaller(adaId), body);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        const Json result = bodyOf(reply).at("results").at(0);
        return QString::fromStdString(
            result.at("status").get<std::string>() +
            (result.contains("reason") ? " " + result.at("reason").get<std::string>() : std::string()));
    }

    static QString request(const QString& accessory)
    {
        return QStringLiteral("🧩 Needs your help to unlock ") + accessory;
    }
    static QString acceptance(const QString& accessory)
    {
        return QStringLiteral("💛 On it — helping unlock ") + accessory;
    }

    QString friendshipID;
};

TEST_F(FriendHelpGrants, OnlyAFriendsAcceptanceOfTheUsersOwnRequestGrantsTheHelp)
{
    struct Message
    {
        bool fromAda;
        QString body;
    };
    struct Row
    {
        const char* name;
        std::vector<Message> messages;
        QString expected;
    };
    const QString refused = QStringLiteral("rejected friend_help_unaccepted");
    // Each row asks about an accessory of its own, so the rows do not see each other's messages.
    const std::vector<Row> rows = {
        {"asked, then accepted",
         {{true, request("Star Cape 1")}, {false, acceptance("Star Cape 1")}},
         QStringLiteral("applied")},
        {"nothing said", {}, refused},
        {"accepted, never asked", {{false, acceptance("Star Cape 3")}}, refused},
        {"accepted before the request",
         {{false, acceptance("Star Cape 4")}, {true, request("Star Cape 4")}},
         refused},
        {"another accessory accepted",
         {{true, request("Star Cape 5")}, {false, acceptance("Moon Boots 5")}},
         refused},
        {"the user's own acceptance",
         {{true, request("Star Cape 6")}, {true, acceptance("Star Cape 6")}},
         refused},
        {"the friend asked, the user accepted",
         {{false, request("Star Cape 7")}, {true, acceptance("Star Cape 7")}},
         refused},
        {"only asked", {{true, request("Star Cape 8")}}, refused},
    };
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.name);
        for (const Message& message : row.messages)
            write(message.fromAda ? adaId : bobId, message.body);
        EXPECT_EQ(verdictFor(QStringLiteral("friend_help_grant|star_cape_%1").arg(index + 1)), row.expected);
    }
    EXPECT_EQ(verdictFor(QStringLiteral("friend_help_grant|star_cape_1")), QStringLiteral("duplicate"));
}

TEST_F(FriendHelpGrants, ARefusedHelpGrantLeavesTheRestOfTheBatchApplied)
{
    const LocalReply reply =
        call(QStringLiteral("progression-grants"), signedInCaller(adaId),
             grants({{"earned", 30}, {"friend_help_grant|party_hat", 0}, {"spent", -10}}));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(bodyOf(reply), (Json{{"results",
                                    {{{"idempotencyKey", "earned"}, {"status", "applied"}},
                                     {{"idempotencyKey", "friend_help_grant|party_hat"},
                                      {"status", "rejected"},
                                      {"reason", "friend_help_unaccepted"}},
                                     {{"idempotencyKey", "spent"}, {"status", "applied"}}}},
                                   {"balance", 20}}));
}

} // namespace
} // namespace plumora::testing
