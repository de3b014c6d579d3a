#include "LocalRestFixture.h"

#include "PlumoraLocalBackend/Auth/LocalJwt.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"

namespace plumora::testing {

namespace {

const QString sendFunction = QStringLiteral("plumora_send_community_chat_message");
const LocalHeaderList oneObject = {{"Accept", "application/vnd.pgrst.object+json"}};

class RestCatalog : public LocalRestTest
{
protected:
    void addProfile(const QString& userId, const char* displayName)
    {
        Json profile = Json::object();
        profile["id"] = userId;
        profile["display_name"] = displayName;
        profile["avatar_url"] = "https://example.com/" + userId.toStdString() + ".png";
        ASSERT_EQ(post(QStringLiteral("profiles"), profile, as(userId),
                       {{"Prefer", "resolution=merge-duplicates,return=representation"}},
                       QStringLiteral("on_conflict=id"))
                      .status,
                  201);
    }

    Json sendArguments(const char* channel, const char* body, const QString& requestId)
    {
        Json arguments = Json::object();
        arguments["p_channel_id"] = channel;
        arguments["p_body"] = body;
        arguments["p_client_request_id"] = requestId;
        return arguments;
    }
};

TEST_F(RestCatalog, ACommunityMessageIsStoredOnceAndReadWithItsAuthor)
{
    addProfile(restUserA, "Ada");
    const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const LocalReply sent =
        rpc(sendFunction, sendArguments("general", "  hello all  ", requestId), as(restUserA), oneObject);
    ASSERT_EQ(sent.status, 200) << sent.body.toStdString();
    const Json answer = bodyOf(sent);
    EXPECT_EQ(answer["decision"], "sent");
    EXPECT_EQ(answer["message_body"], "hello all");
    EXPECT_EQ(answer["message_author_id"], restUserA.toStdString());
    EXPECT_EQ(answer["author_display_name"], "Ada");
    EXPECT_EQ(answer["message_created_at"], "2026-03-09T10:00:00.000+00:00");

    const LocalReply replay =
        rpc(sendFunction, sendArguments("general", "hello all", requestId), as(restUserA), oneObject);
    EXPECT_EQ(bodyOf(replay)["decision"], "idempotent_replay");
    EXPECT_EQ(bodyOf(replay)["message_id"], answer["message_id"]);
    EXPECT_EQ(backend.rest().rows(QStringLiteral("chat_messages")).size(), 1u);

    // Another signed-in user reads the channel the way the community client asks for it.
    const LocalReply read =
        get(QStringLiteral("chat_messages"),
            QStringLiteral("select=id,%0Achannel_id,%0Aauthor_id,%0Abody,%0Acreated_at,%0A"
                           "author:profiles!chat_messages_author_id_fkey(%0A%20%20id,%0A%20%20"
                           "display_name,%0A%20%20avatar_url%0A)&channel_id=eq.general&"
                           "order=created_at.desc.nullslast&limit=50"),
            as(restUserB));
    ASSERT_EQ(read.status, 200) << read.body.toStdString();
    const Json rows = bodyOf(read);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["body"], "hello all");
    EXPECT_FALSE(rows[0].contains("client_request_id"));
    EXPECT_EQ(rows[0]["author"]["display_name"], "Ada");
    EXPECT_EQ(rows[0]["author"]["id"], restUserA.toStdString());
    EXPECT_EQ(
        bodyOf(get(QStringLiteral("chat_messages"), QStringLiteral("channel_id=eq.support"), as(restUserB))),
        Json::array());
    EXPECT_EQ(bodyOf(get(QStringLiteral("chat_messages"), {}, anonymous())), Json::array());
}

// Each row's own author, though the page looks an author up once however many rows are theirs.
TEST_F(RestCatalog, APageOfSeveralAuthorsEmbedsEachRowsOwnAuthor)
{
    addProfile(restUserA, "Ada");
    addProfile(restUserB, "Bo");
    const QString noProfile = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    for (const QString& author : {restUserA, restUserB, restUserA, noProfile, restUserB})
        backend.rest().putRow(QStringLiteral("chat_messages"),
                              Json{{"channel_id", "general"},
                                   {"author_id", author.toStdString()},
                                   {"body", "from " + author.toStdString()}});
    const LocalReply read = get(
        QStringLiteral("chat_messages"),
        QStringLiteral("select=author_id,body,author:profiles!chat_messages_author_id_fkey(id,display_name)"
                       "&channel_id=eq.general"),
        as(restUserB));
    ASSERT_EQ(read.status, 200) << read.body.toStdString();
    const Json rows = bodyOf(read);
    ASSERT_EQ(rows.size(), 5u);
    for (const Json& row : rows) {
        SCOPED_TRACE(row.dump());
        if (row["author_id"] == noProfile.toStdString()) {
            EXPECT_TRUE(row["author"].is_null());
            continue;
        }
        EXPECT_EQ(row["author"]["id"], row["author_id"]);
        EXPECT_EQ(row["author"]["display_name"], row["author_id"] == restUserA.toStdString() ? "Ada" : "Bo");
    }
}

// A live-channel connection that keeps what it was sent.
class CatalogRealtimePeer : public LocalRealtimePeer
{
public:
    void sendText(const QString& text) override { frames.push_back(parseJson(text.toUtf8())); }
    void sendBinary(const QByteArray&) override {}
    void close(int, const QString&) override {}
    std::vector<Json> frames;
};

TEST_F(RestCatalog, ASentMessageIsBroadcastOnTheCommunityChannel)
{
    addProfile(restUserA, "Ada");
    CatalogRealtimePeer peer;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apikey"), QStringLiteral("local-key"));
    query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
    const int connection = backend.realtime().open(peer, query);
    Json claims = Json::object();
    claims["sub"] = restUserB;
    claims["role"] = "authenticated";
    claims["exp"] = clock.now().toSecsSinceEpoch() + 3600;
    Json join = Json::object();
    join["topic"] = "realtime:plumora-community-chat";
    join["event"] = "phx_join";
    join["ref"] = "1";
    join["join_ref"] = "1";
    join["payload"] = Json{{"config", {{"broadcast", {{"self", false}}}, {"private", true}}},
                           {"access_token", QString::fromLatin1(backend.jwt().sign(claims)).toStdString()}};
    backend.realtime().receive(connection, QString::fromStdString(join.dump()));

    const Json answer =
        bodyOf(rpc(sendFunction, sendArguments("support", "anyone there?", QUuid::createUuid().toString()),
                   as(restUserA), oneObject));
    std::vector<Json> broadcasts;
    for (const Json& frame : peer.frames)
        if (frame.value("event", "") == "broadcast")
            broadcasts.push_back(frame);
    ASSERT_EQ(broadcasts.size(), 1u);
    const Json& delivered = broadcasts[0]["payload"];
    EXPECT_EQ(delivered["event"], "chat_message_upsert");
    const Json& message = delivered["payload"]["message"];
    EXPECT_EQ(message["id"], answer["message_id"]);
    EXPECT_EQ(message["channel_id"], "support");
    EXPECT_EQ(message["author"]["display_name"], "Ada");
    EXPECT_FALSE(message.contains("client_request_id"));
}

struct SendRefusal
{
    const char* name;
    bool withProfile;
    const char* channel;
    std::string body;
    int status;
    const char* code;
    const char* message;
};

class CommunitySendRefusals : public RestCatalog, public ::testing::WithParamInterface<SendRefusal>
{
};

TEST_P(CommunitySendRefusals, StoreNothing)
{
    const SendRefusal& c = GetParam();
    if (c.withProfile)
        addProfile(restUserA, "Ada");
    Json arguments = sendArguments(c.channel, "", QUuid::createUuid().toString(QUuid::WithoutBraces));
    arguments["p_body"] = c.body;
    const LocalReply reply = rpc(sendFunction, arguments, as(restUserA), oneObject);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(codeOf(reply), QString::fromLatin1(c.code));
    EXPECT_EQ(bodyOf(reply)["message"], c.message);
    EXPECT_TRUE(backend.rest().rows(QStringLiteral("chat_messages")).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommunitySendRefusals,
    ::testing::Values(SendRefusal{"withoutASharedProfile", false, "general", "hi", 400, "P0001",
                                  "shared chat profile missing"},
                      SendRefusal{"toAnUnknownChannel", true, "random", "hi", 400, "P0001",
                                  "unknown chat channel"},
                      SendRefusal{"blank", true, "general", "   ", 400, "P0001", "chat message is empty"},
                      SendRefusal{"overSixHundredCharacters", true, "general", std::string(601, 'a'), 400,
                                  "P0001", "chat message is too long"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestCatalog, SixHundredEmojiAreWithinTheLimit)
{
    addProfile(restUserA, "Ada");
    std::string body;
    for (int index = 0; index < 600; ++index)
        body += "\xF0\x9F\x90\xBE"; // one grapheme, two UTF-16 units
    Json arguments = sendArguments("general", "", QUuid::createUuid().toString(QUuid::WithoutBraces));
    arguments["p_body"] = body;
    EXPECT_EQ(bodyOf(rpc(sendFunction, arguments, as(restUserA), oneObject))["decision"], "sent");
}

TEST_F(RestCatalog, AnAnonymousSendIsRefused)
{
    const LocalReply reply = rpc(sendFunction, sendArguments("general", "hi", QUuid::createUuid().toString()),
                                 anonymous(), oneObject);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(codeOf(reply), QStringLiteral("42501"));
}

TEST_F(RestCatalog, TheIdentityIsAssignedOnceFromTheDisplayNameAndNumberedPerName)
{
    LocalCaller ada = as(restUserA);
    ada.claims["user_metadata"] = Json::parse(R"({"display_name":"Ada Lovelace"})");
    LocalCaller other = as(restUserB);
    other.claims["user_metadata"] = Json::parse(R"({"display_name":"ada lovelace"})");

    const Json first = bodyOf(rpc(QStringLiteral("ensure_plumora_identity"), Json::object(), ada));
    EXPECT_EQ(first, Json::parse(R"([{"plumora_username":"adalovelace","plumora_discriminator":1001}])"));
    EXPECT_EQ(bodyOf(rpc(QStringLiteral("ensure_plumora_identity"), Json::object(),
                         other))[0]["plumora_discriminator"],
              1002);
    ada.claims["user_metadata"]["display_name"] = "Renamed";
    EXPECT_EQ(bodyOf(rpc(QStringLiteral("ensure_plumora_identity"), Json::object(), ada)), first) << "kept";
    EXPECT_EQ(bodyOf(rpc(QStringLiteral("ensure_plumora_identity"), Json::object(), anonymous())),
              Json::array());
}

TEST_F(RestCatalog, PetsCountUpToTheDailyLimitAndTheDayTurnsInUtc)
{
    Json pet = Json::object();
    pet["p_pet_count"] = 7;
    EXPECT_EQ(bodyOf(rpc(QStringLiteral("plumora_record_pet"), pet)),
              Json::parse(R"([{"out_total_pets":7,"out_daily_pets":7,"out_daily_pet_date":"2026-03-09",)"
                          R"("out_daily_limit_reached":false}])"));
    const Json limited = bodyOf(rpc(QStringLiteral("plumora_record_pet"), pet))[0];
    EXPECT_EQ(limited["out_total_pets"], 10) << "pets past the limit do not count";
    EXPECT_EQ(limited["out_daily_limit_reached"], true);

    const LocalReply stats =
        get(QStringLiteral("user_companion_stats"),
            QStringLiteral("select=total_pets,%20daily_pets,%20daily_pet_date&user_id=eq.") +
                restUserA.toUpper() + QStringLiteral("&limit=1"));
    EXPECT_EQ(bodyOf(stats),
              Json::parse(R"([{"total_pets":10,"daily_pets":10,"daily_pet_date":"2026-03-09"}])"));
    EXPECT_EQ(bodyOf(get(QStringLiteral("user_companion_stats"), {}, as(restUserB))), Json::array());

    clock.advance(std::chrono::hours(14));
    pet["p_pet_count"] = 1;
    EXPECT_EQ(bodyOf(rpc(QStringLiteral("plumora_record_pet"), pet)),
              Json::parse(R"([{"out_total_pets":11,"out_daily_pets":1,"out_daily_pet_date":"2026-03-10",)"
                          R"("out_daily_limit_reached":false}])"));
    EXPECT_EQ(rpc(QStringLiteral("plumora_record_pet"), pet, anonymous()).status, 401);
}

TEST_F(RestCatalog, AWalletLinkRequestIsAnsweredToItsOwnerOnly)
{
    const QString requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Json request = Json::object();
    request["request_id"] = requestId;
    request["user_id"] = restUserA;
    request["status"] = "completed";
    request["wallet_address"] = "0xabc";
    request["expires_at"] = "2026-03-09T11:00:00+00:00";
    backend.rest().putRow(QStringLiteral("wallet_link_requests"), request);

    Json arguments = Json::object();
    arguments["p_request_id"] = requestId.toUpper();
    const Json answer = bodyOf(rpc(QStringLiteral("plumora_get_wallet_link_request"), arguments));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0]["status"], "completed");
    EXPECT_EQ(answer[0]["bridge_error"], nullptr);
    EXPECT_EQ(bodyOf(rpc(QStringLiteral("plumora_get_wallet_link_request"), arguments, as(restUserB))),
              Json::array());
}

TEST_F(RestCatalog, AFunctionCanBeReplacedAndItsRefusalPassesThrough)
{
    backend.rest().addRpc(QStringLiteral("plumora_record_pet"), [](const LocalCaller&, const Json&) -> Json {
        throw LocalRestError(404, QStringLiteral("42883"),
                             QStringLiteral("function public.plumora_record_pet(integer) does not exist"));
    });
    const LocalReply reply = rpc(QStringLiteral("plumora_record_pet"), Json::object());
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(codeOf(reply), QStringLiteral("42883"));
    EXPECT_EQ(rpc(QStringLiteral("plumora_record_pet"), Json::array()).status, 400)
        << "arguments are an object";
}

} // namespace

} // namespace plumora::testing
