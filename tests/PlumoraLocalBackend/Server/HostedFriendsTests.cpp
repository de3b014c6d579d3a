// What one friend sends another through the real loopback server: a message body held to the
// contract's length where it enters, and a removed friendship's channel closed to both at once.

#include "HostedFormFixture.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraCore/Models/Social/PlumoraV1FriendsContract.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Rest/LocalRestService.h"
#include "RecordingRealtimeSocket.h"

#include <gmock/gmock.h>

namespace plumora::testing {
namespace {

class HostedFriends : public HostedFormTest
{
protected:
    void SetUp() override
    {
        HostedFormTest::SetUp();
        ada = signUp(QStringLiteral("ada@example.com"));
        bea = signUp(QStringLiteral("bea@example.com"));
        for (const Account* person : {&ada, &bea})
            ASSERT_EQ(rpc("ensure_plumora_identity", Json::object(), *person).status, 200);
        ASSERT_EQ(rpc("send_friend_request", Json{{"recipient", bea.userId.toStdString()}}, ada).status, 200);
        // Asked back, the pending request is accepted.
        const WireAnswer answered =
            rpc("send_friend_request", Json{{"recipient", ada.userId.toStdString()}}, bea);
        ASSERT_EQ(answered.status, 200) << answered.body.toStdString();
        friendship = QString::fromStdString(answered.json().at(0).value("friendship_id", ""));
        ASSERT_FALSE(friendship.isEmpty());
    }

    WireAnswer rpc(const char* function, const Json& arguments, const Account& caller)
    {
        return send("POST", QStringLiteral("/rest/v1/rpc/") + QLatin1String(function),
                    QByteArray::fromStdString(arguments.dump()), {}, caller.token);
    }

    WireAnswer sendMessage(const QString& body, const Account& from)
    {
        return rpc("send_friend_message",
                   Json{{"friendship", friendship.toStdString()}, {"body", body.toStdString()}}, from);
    }

    std::size_t storedMessages() const
    {
        return backend->rest().rows(QStringLiteral("friend_messages")).size();
    }

    QString topic() const { return QStringLiteral("realtime:plumora-friendship:") + friendship; }

    Account ada;
    Account bea;
    QString friendship;
};

struct BodyLengthCase
{
    const char* name;
    QString body;
    bool accepted;
};

void PrintTo(const BodyLengthCase& row, std::ostream* out)
{
    *out << row.name;
}

class HostedFriendMessageLengths : public HostedFriends, public ::testing::WithParamInterface<BodyLengthCase>
{
};

TEST_P(HostedFriendMessageLengths, ABodyIsStoredOnlyWithinTheLimit)
{
    const BodyLengthCase& row = GetParam();
    const WireAnswer answer = sendMessage(row.body, ada);
    if (row.accepted) {
        EXPECT_EQ(answer.status, 200) << answer.body.left(200).toStdString();
        EXPECT_EQ(storedMessages(), 1u);
        return;
    }
    EXPECT_EQ(answer.status, 400);
    EXPECT_EQ(answer.json().value("code", ""), "P0001");
    EXPECT_THAT(answer.json().value("message", ""),
                ::testing::HasSubstr("message too long: body holds at most 4000 characters"));
    EXPECT_EQ(storedMessages(), 0u) << "a refused body was kept";
}

constexpr qsizetype limit = PlumoraV1FriendsContract::messageMaximumLength;

INSTANTIATE_TEST_SUITE_P(
    FriendMessageBodies, HostedFriendMessageLengths,
    ::testing::Values(
        BodyLengthCase{"atTheLimit", QString(limit, u'a'), true},
        // Counted in characters, not in the two halves of each.
        BodyLengthCase{"atTheLimitInEmoji", QString(QStringLiteral("🙂")).repeated(limit), true},
        BodyLengthCase{"oneOver", QString(limit + 1, u'a'), false},
        BodyLengthCase{"oneEmojiOver", QString(QStringLiteral("🙂")).repeated(limit + 1), false},
        // What once froze the receiver for a quarter of an hour.
        BodyLengthCase{"fifteenMegabytes", QString(15 * 1024 * 1024, u'x'), false}),
    [](const ::testing::TestParamInfo<BodyLengthCase>& info) { return std::string(info.param.name); });

TEST_F(HostedFriends, AnEmojiDeliveryWhoseSymbolIsALongTextIsRefused)
{
    const Json arguments{{"friendship", friendship.toStdString()},
                         {"emoji_id", "fire"},
                         {"emoji_symbol", QString(limit + 1, u'x').toStdString()},
                         {"sender_companion_id", "tibbo"},
                         {"sender_companion_name", "Tibbo"},
                         {"cooldown_seconds", 60}};
    const WireAnswer answer = rpc("send_friend_emoji_delivery", arguments, ada);
    EXPECT_EQ(answer.status, 400);
    EXPECT_THAT(answer.json().value("message", ""), ::testing::HasSubstr("message too long: emoji_symbol"));
    EXPECT_EQ(storedMessages(), 0u);
}

// Both friends are joined to their friendship's channel when one of them removes it: neither
// hears the other from that moment on, without waiting for a token to be pushed or to run out.
TEST_F(HostedFriends, ARemovalEndsBothMembershipsOfTheChannelAtOnce)
{
    RecordingRealtimeSocket adaSocket(server->port(), hostedFormKey);
    RecordingRealtimeSocket beaSocket(server->port(), hostedFormKey);
    ASSERT_TRUE(adaSocket.opened() && beaSocket.opened());
    ASSERT_EQ(adaSocket.join(topic(), QStringLiteral("1"), ada.token), "ok");
    ASSERT_EQ(beaSocket.join(topic(), QStringLiteral("1"), bea.token), "ok");
    const Json hello{{"type", "broadcast"}, {"event", "hello"}, {"payload", {{"n", 1}}}};
    beaSocket.send(topic(), "broadcast", hello, QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return !adaSocket.broadcasts(topic()).empty(); }));

    ASSERT_EQ(rpc("remove_friendship", Json{{"friendship", friendship.toStdString()}}, ada).status, 200);

    for (RecordingRealtimeSocket* side : {&adaSocket, &beaSocket}) {
        ASSERT_TRUE(waitUntil([&] { return !side->events(topic(), "phx_close").empty(); }))
            << "a member was not shut out";
        const std::vector<Json> system = side->events(topic(), "system");
        ASSERT_EQ(system.size(), 1u);
        EXPECT_THAT(system.front().at("payload").value("message", ""), ::testing::HasSubstr("Unauthorized"));
    }
    EXPECT_EQ(backend->realtime().activeJoins(topic()), 0);

    // What the remaining socket still sends reaches nobody, and the channel takes neither back.
    beaSocket.send(topic(), "broadcast", hello, QStringLiteral("3"));
    const std::optional<Json> refused = beaSocket.replyTo(QStringLiteral("3"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->at("payload").value("status", ""), "error");
    EXPECT_EQ(beaSocket.join(topic(), QStringLiteral("4"), bea.token), "error");
    EXPECT_EQ(adaSocket.broadcasts(topic()).size(), 1u);
}

} // namespace
} // namespace plumora::testing
