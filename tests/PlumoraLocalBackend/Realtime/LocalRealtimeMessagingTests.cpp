#include "RealtimeHubFixture.h"

namespace plumora::testing {
namespace {

using RealtimeMessaging = RealtimeHubTest;

Json messagingPing(int number)
{
    return Json{{"type", "broadcast"}, {"event", "ping"}, {"payload", {{"number", number}}}};
}

TEST_F(RealtimeMessaging, ABroadcastReachesTheOtherMembersAndTheSenderOnlyWhenItAsked)
{
    struct Row
    {
        const char* name;
        bool self;
        bool ack;
    };
    const Row rows[] = {
        {"neither", false, false}, {"self", true, false}, {"ack", false, true}, {"self and ack", true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Client sender = connect();
        const Client other = connect();
        const Client outsider = connect();
        join(sender, room, QString::fromLatin1(key), {.self = row.self, .ack = row.ack});
        join(other, room, QString::fromLatin1(key), {});
        join(outsider, QStringLiteral("realtime:hall"), QString::fromLatin1(key), {});

        send(sender, room, QStringLiteral("broadcast"), messagingPing(1), QStringLiteral("2"),
             QStringLiteral("1"));

        const std::vector<Json> heard = other.peer->sent(room, QStringLiteral("broadcast"));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0]["payload"], messagingPing(1)) << "relayed as sent";
        EXPECT_EQ(sender.peer->sent(room, QStringLiteral("broadcast")).size(), row.self ? 1u : 0u);
        EXPECT_EQ(bool(sender.peer->replyTo(QStringLiteral("2"))), row.ack);
        EXPECT_TRUE(outsider.peer->sent(room, QStringLiteral("broadcast")).empty());
        hub.closeAll(1001, QStringLiteral("next row"));
    }
}

TEST_F(RealtimeMessaging, AServerBroadcastReachesOnlyTheTopicsMembersInEitherPlacement)
{
    const Client member = connect();
    const Client elsewhere = connect();
    const Client unjoined = connect();
    join(member, room, QString::fromLatin1(key), {});
    join(elsewhere, QStringLiteral("realtime:hall"), QString::fromLatin1(key), {});
    const Json members{{"message", {{"id", "m1"}}}};

    EXPECT_EQ(hub.broadcast(room, QStringLiteral("chat_message_upsert"), members), 1);
    EXPECT_EQ(hub.broadcast(room, QStringLiteral("chat_message_upsert"), members,
                            LocalRealtimeHub::Placement::topLevel),
              1);

    const std::vector<Json> heard = member.peer->sent(room, QStringLiteral("broadcast"));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0]["payload"],
              (Json{{"type", "broadcast"}, {"event", "chat_message_upsert"}, {"payload", members}}));
    EXPECT_EQ(heard[1]["payload"],
              (Json{{"type", "broadcast"}, {"event", "chat_message_upsert"}, {"message", {{"id", "m1"}}}}));
    EXPECT_TRUE(elsewhere.peer->sent(room, QStringLiteral("broadcast")).empty());
    EXPECT_TRUE(unjoined.peer->frames.empty());

    hub.closed(member.id);
    EXPECT_EQ(hub.broadcast(room, QStringLiteral("chat_message_upsert"), members), 0);
}

class RealtimePresence : public RealtimeHubTest
{
protected:
    void track(const Client& client, const Json& meta, const QString& ref)
    {
        send(client, room, QStringLiteral("presence"),
             {{"type", "presence"}, {"event", "track"}, {"payload", meta}}, ref, QStringLiteral("1"));
    }

    // The last presence diff `client` heard, without the refs that name each version.
    static Json lastDiff(const Client& client)
    {
        const std::vector<Json> diffs = client.peer->sent(room, QStringLiteral("presence_diff"));
        if (diffs.empty())
            return Json();
        Json diff = diffs.back()["payload"];
        for (const char* side : {"joins", "leaves"})
            for (auto& [presenceKey, entry] : diff[side].items())
                for (Json& meta : entry["metas"]) {
                    EXPECT_TRUE(meta.contains("phx_ref"));
                    meta.erase("phx_ref");
                    meta.erase("phx_ref_prev");
                }
        return diff;
    }

    static Json metas(const char* presenceKey, const Json& meta)
    {
        return Json{{presenceKey, {{"metas", Json::array({meta})}}}};
    }
};

TEST_F(RealtimePresence, JoinersGetTheStateAndMembersHearEveryChange)
{
    const Client first = connect();
    join(first, room, QString::fromLatin1(key), {.presenceKey = QStringLiteral("ann")});
    track(first, {{"status", "online"}}, QStringLiteral("2"));
    EXPECT_EQ(first.peer->replyTo(QStringLiteral("2")).value()["payload"]["status"], "ok");
    EXPECT_EQ(lastDiff(first),
              (Json{{"joins", metas("ann", {{"status", "online"}})}, {"leaves", Json::object()}}));

    const Client second = connect();
    join(second, room, QString::fromLatin1(key), {.presenceKey = QStringLiteral("bo")});
    const std::vector<Json> state = second.peer->sent(room, QStringLiteral("presence_state"));
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0]["payload"]["ann"]["metas"][0]["status"], "online");

    track(second, {{"status", "away"}}, QStringLiteral("2"));
    EXPECT_EQ(lastDiff(first),
              (Json{{"joins", metas("bo", {{"status", "away"}})}, {"leaves", Json::object()}}));

    track(first, {{"status", "busy"}}, QStringLiteral("3"));
    EXPECT_EQ(lastDiff(second), (Json{{"joins", metas("ann", {{"status", "busy"}})},
                                      {"leaves", metas("ann", {{"status", "online"}})}}))
        << "an update leaves the old meta and joins the new";

    send(first, room, QStringLiteral("presence"), {{"type", "presence"}, {"event", "untrack"}},
         QStringLiteral("4"), QStringLiteral("1"));
    EXPECT_EQ(lastDiff(second),
              (Json{{"joins", Json::object()}, {"leaves", metas("ann", {{"status", "busy"}})}}));

    hub.closed(second.id);
    EXPECT_EQ(lastDiff(first),
              (Json{{"joins", Json::object()}, {"leaves", metas("bo", {{"status", "away"}})}}))
        << "a closed connection's presence leaves with it";
}

TEST_F(RealtimePresence, ALeaveTakesTheMembersPresenceAndAMissingKeyIsMadeUp)
{
    const Client stayer = connect();
    join(stayer, room, QString::fromLatin1(key), {.presenceKey = QStringLiteral("ann")});
    const Client leaver = connect();
    join(leaver, room, QString::fromLatin1(key), {});
    track(leaver, {{"status", "online"}}, QStringLiteral("2"));
    const Json joined = stayer.peer->sent(room, QStringLiteral("presence_diff")).back()["payload"]["joins"];
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_FALSE(joined.begin().key().empty());

    send(leaver, room, QStringLiteral("phx_leave"), Json::object(), QStringLiteral("3"), QStringLiteral("1"));
    const Json left = stayer.peer->sent(room, QStringLiteral("presence_diff")).back()["payload"]["leaves"];
    EXPECT_EQ(left.begin().key(), joined.begin().key());
}

TEST_F(RealtimeMessaging, ClosingEveryConnectionTellsEachPeerAndForgetsThem)
{
    const Client first = connect();
    const Client second = connect();
    join(first, room, QString::fromLatin1(key), {});
    join(second, room, QString::fromLatin1(key), {});

    hub.closeAll(1001, QStringLiteral("restart"));
    EXPECT_EQ(first.peer->closedWith, std::make_pair(1001, QStringLiteral("restart")));
    EXPECT_EQ(second.peer->closedWith, std::make_pair(1001, QStringLiteral("restart")));
    EXPECT_EQ(hub.connectionCount(), 0);
    EXPECT_EQ(hub.activeJoins(room), 0);
    hub.closed(first.id);
    hub.receive(second.id, QStringLiteral("{}"));
    EXPECT_EQ(hub.broadcast(room, QStringLiteral("ping"), Json::object()), 0);
}

} // namespace
} // namespace plumora::testing
