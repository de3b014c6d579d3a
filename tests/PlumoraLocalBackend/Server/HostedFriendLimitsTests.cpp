// What keeps one person from flooding another through the real loopback server: the hourly
// limits on friend requests, a decline that holds for a week, and the backend's own emoji
// cooldown, whatever cooldown the sender asks for.

#include "HostedFormFixture.h"
#include "PlumoraAppSupport/Json.h"

#include <gmock/gmock.h>

#include <chrono>

namespace plumora::testing {
namespace {

using namespace std::chrono_literals;

class HostedFriendLimits : public HostedFormTest
{
protected:
    void SetUp() override
    {
        HostedFormTest::SetUp();
        ada = person(QStringLiteral("ada@example.com"));
        bea = person(QStringLiteral("bea@example.com"));
    }
    Account person(const QString& email)
    {
        Account account = signUp(email);
        EXPECT_EQ(rpc("ensure_plumora_identity", Json::object(), account).status, 200);
        return account;
    }
    // Time passes; the two sign in again, as their programs would once their tokens lapsed.
    void later(std::chrono::seconds by)
    {
        clock.advance(by);
        ada = signIn(QStringLiteral("ada@example.com"));
        bea = signIn(QStringLiteral("bea@example.com"));
    }
    WireAnswer rpc(const char* function, const Json& arguments, const Account& caller)
    {
        return send("POST", QStringLiteral("/rest/v1/rpc/") + QLatin1String(function),
                    QByteArray::fromStdString(arguments.dump()), {}, caller.token);
    }
    WireAnswer request(const Account& from, const Account& to)
    {
        return rpc("send_friend_request", Json{{"recipient", to.userId.toStdString()}}, from);
    }
    QString requestID(const WireAnswer& answer) const
    {
        return QString::fromStdString(answer.json().at(0).value("request_id", ""));
    }
    // The refusal's wire word, or "sent" for a request the backend took.
    std::string outcome(const WireAnswer& answer) const
    {
        if (answer.status == 200)
            return "sent";
        const std::string message = answer.json().value("message", "");
        return message.substr(0, message.find(':'));
    }

    Account ada;
    Account bea;
};

TEST_F(HostedFriendLimits, ADeclineHoldsForAWeek)
{
    const WireAnswer first = request(ada, bea);
    ASSERT_EQ(first.status, 200) << first.body.toStdString();
    ASSERT_EQ(rpc("decline_friend_request", Json{{"request", requestID(first).toStdString()}}, bea).status,
              200);

    EXPECT_EQ(outcome(request(ada, bea)), "senderBlocked");
    later(24h * 7 - 1s);
    EXPECT_EQ(outcome(request(ada, bea)), "senderBlocked");
    later(2s);
    EXPECT_EQ(outcome(request(ada, bea)), "sent");
}

TEST_F(HostedFriendLimits, SendingAndCancellingToOnePersonStopsAtThreeAnHour)
{
    for (int round = 0; round < 3; ++round) {
        const WireAnswer sent = request(ada, bea);
        ASSERT_EQ(outcome(sent), "sent") << "round " << round;
        ASSERT_EQ(rpc("cancel_friend_request", Json{{"request", requestID(sent).toStdString()}}, ada).status,
                  200);
    }
    EXPECT_EQ(outcome(request(ada, bea)), "rateLimited");
    later(61min);
    EXPECT_EQ(outcome(request(ada, bea)), "sent");
}

TEST_F(HostedFriendLimits, TwentyRequestsAnHourToAnyoneAndTheTwentyFirstWaits)
{
    std::vector<Account> others;
    for (int n = 0; n < 21; ++n)
        others.push_back(person(QStringLiteral("person%1@example.com").arg(n)));
    for (int n = 0; n < 20; ++n)
        ASSERT_EQ(outcome(request(ada, others[std::size_t(n)])), "sent") << n;
    EXPECT_EQ(outcome(request(ada, others[20])), "rateLimited");
    EXPECT_EQ(outcome(request(bea, others[20])), "sent") << "another sender has a limit of their own";
    later(61min);
    EXPECT_EQ(outcome(request(ada, others[20])), "sent");
}

TEST_F(HostedFriendLimits, TheBackendsEmojiCooldownHoldsWhateverTheSenderAsks)
{
    const WireAnswer asked = request(ada, bea);
    ASSERT_EQ(asked.status, 200);
    const WireAnswer answered = request(bea, ada);
    const std::string friendship = answered.json().at(0).value("friendship_id", "");
    ASSERT_FALSE(friendship.empty()) << answered.body.toStdString();
    const auto deliver = [&] {
        const WireAnswer answer = rpc("send_friend_emoji_delivery",
                                      Json{{"friendship", friendship},
                                           {"emoji_id", "fire"},
                                           {"emoji_symbol", "🔥"},
                                           {"sender_companion_id", "tibbo"},
                                           {"sender_companion_name", "Tibbo"},
                                           {"cooldown_seconds", 1}},
                                      ada);
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return answer.json().at(0).value("emoji_recorded", false);
    };
    EXPECT_TRUE(deliver());
    clock.advance(5s);
    EXPECT_FALSE(deliver()) << "one second asked for, two minutes held";
    clock.advance(116s);
    EXPECT_TRUE(deliver());
}

} // namespace
} // namespace plumora::testing
