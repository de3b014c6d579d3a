#include "LocalRestFixture.h"

namespace plumora::testing {

namespace {

const QString chatTable = QStringLiteral("companion_chat_messages");

class RestTables : public LocalRestTest
{
protected:
    void SetUp() override
    {
        // Stored with an upper-case owner, as the chat-copy client writes it.
        const char* rows[][4] = {{"m1", "user", "hello there", "1"},
                                 {"m2", "assistant", "Hi!", "2"},
                                 {"m3", "user", "what is 100%?", "3"},
                                 {"m4", "assistant", "Hello", "4"},
                                 {"m5", "user", "", "5"}};
        for (const auto& [name, role, content, sequence] : rows) {
            Json row = Json::object();
            row["id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
            row["user_id"] = restUserA.toUpper();
            row["companion_id"] = "sprout";
            row["local_sequence"] = std::stoi(sequence);
            row["role"] = role;
            row["content"] = content;
            row["name"] = name;
            if (std::string(name) == "m5")
                row["content"] = nullptr;
            ASSERT_EQ(post(chatTable, row).status, 201);
        }
        Json other = Json::object();
        other["user_id"] = restUserB;
        other["companion_id"] = "sprout";
        other["local_sequence"] = 9;
        other["role"] = "user";
        other["name"] = "b1";
        ASSERT_EQ(post(chatTable, other, as(restUserB)).status, 201);
    }

    QStringList names(const LocalReply& reply)
    {
        QStringList out;
        for (const Json& row : bodyOf(reply))
            out.push_back(QString::fromStdString(row.value("name", std::string("?"))));
        return out;
    }
};

struct ReadCase
{
    const char* name;
    const char* query;
    const char* range; // the Range header, or empty
    QStringList expected;
};

class RestReads : public RestTables, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(RestReads, ChooseAndOrderTheCallersRows)
{
    LocalHeaderList headers;
    if (*GetParam().range)
        headers = {{"Range", GetParam().range}, {"Range-Unit", "items"}};
    const LocalReply reply = get(chatTable, QString::fromLatin1(GetParam().query), as(restUserA), headers);
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(names(reply), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestReads,
    ::testing::Values(
        ReadCase{"everythingInInsertionOrder", "", "", {"m1", "m2", "m3", "m4", "m5"}},
        ReadCase{"ownerInAnyLetterCase",
                 "user_id=eq.0B4E28BA-2FA1-11D2-883F-0016D3CCA427&role=eq.user",
                 "",
                 {"m1", "m3", "m5"}},
        ReadCase{"numberComparedAsNumber", "local_sequence=gt.2&local_sequence=lte.4", "", {"m3", "m4"}},
        ReadCase{"notEqualLeavesNullsOut", "content=neq.Hi!", "", {"m1", "m3", "m4"}},
        ReadCase{"inList", "role=in.(assistant,\"nobody, really\")", "", {"m2", "m4"}},
        ReadCase{"isNull", "content=is.null", "", {"m5"}},
        ReadCase{"notIsNull", "content=not.is.null&order=local_sequence.desc", "", {"m4", "m3", "m2", "m1"}},
        ReadCase{"likeIsCaseSensitive", "content=like.Hel*", "", {"m4"}},
        ReadCase{"ilikeIgnoresCase", "content=ilike.*hel*", "", {"m1", "m4"}},
        ReadCase{"likeTakesPercentAsAWildcardToo", "content=like.*100%*", "", {"m3"}},
        ReadCase{"notEq", "role=not.eq.user", "", {"m2", "m4"}},
        ReadCase{"severalOrders", "order=role.asc,local_sequence.desc", "", {"m4", "m2", "m5", "m3", "m1"}},
        ReadCase{"nullsFirstWhenAsked", "order=content.asc.nullsfirst&limit=2", "", {"m5", "m4"}},
        ReadCase{"limitAndOffset", "order=local_sequence.asc&limit=2&offset=1", "", {"m2", "m3"}},
        ReadCase{"rangeHeader", "order=local_sequence.asc", "1-2", {"m2", "m3"}},
        ReadCase{"rangeAndLimitIntersect", "order=local_sequence.asc&limit=2", "1-3", {"m2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestTables, SelectPicksColumnsWithAliasesAndSpaces)
{
    const LocalReply reply = get(chatTable, QStringLiteral("select=name, said:content&local_sequence=eq.2"));
    EXPECT_EQ(bodyOf(reply), Json::parse(R"([{"name":"m2","said":"Hi!"}])"));
}

TEST_F(RestTables, CountAndRangeAreAnsweredInContentRange)
{
    const LocalReply reply = get(chatTable, QStringLiteral("order=local_sequence&limit=2&offset=1"),
                                 as(restUserA), {{"Prefer", "count=exact"}});
    EXPECT_EQ(reply.status, 206);
    EXPECT_EQ(reply.header("Content-Range"), "1-2/5");
    EXPECT_EQ(get(chatTable, QStringLiteral("role=eq.none")).header("Content-Range"), "*/*");
}

TEST_F(RestTables, AnotherUsersRowsAreInvisibleAndUnwritable)
{
    EXPECT_EQ(names(get(chatTable, {}, as(restUserB))), QStringList{QStringLiteral("b1")});
    EXPECT_EQ(bodyOf(get(chatTable, {}, anonymous())), Json::array());

    const LocalReply patched =
        send("PATCH", QStringLiteral("/rest/v1/") + chatTable, QStringLiteral("role=eq.user"),
             R"({"content":"overwritten"})", {{"Prefer", "return=representation"}}, as(restUserB));
    EXPECT_EQ(patched.status, 200);
    EXPECT_EQ(names(patched), QStringList{QStringLiteral("b1")}) << "only B's own row is changed";
    EXPECT_EQ(send("DELETE", QStringLiteral("/rest/v1/") + chatTable, {}, {}, {}, as(restUserB)).status, 204);
    EXPECT_EQ(backend.rest().rows(chatTable).size(), 5u) << "A's rows stay";

    Json intrusion = Json::object();
    intrusion["user_id"] = restUserA;
    intrusion["role"] = "user";
    const LocalReply refused = post(chatTable, intrusion, as(restUserB));
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(codeOf(refused), QStringLiteral("42501"));
    EXPECT_EQ(post(chatTable, Json::object(), anonymous()).status, 401);

    const LocalReply handOver =
        send("PATCH", QStringLiteral("/rest/v1/") + chatTable, QStringLiteral("name=eq.m1"),
             QByteArray("{\"user_id\":\"") + restUserB.toLatin1() + "\"}");
    EXPECT_EQ(handOver.status, 403) << "a row cannot be handed to another user";
}

TEST_F(RestTables, AnInsertAnswersMinimallyOrWithTheStoredRows)
{
    Json row = Json::object();
    row["role"] = "user";
    const LocalReply minimal = post(chatTable, row);
    EXPECT_EQ(minimal.status, 201);
    EXPECT_TRUE(minimal.body.isEmpty());

    const LocalReply full =
        post(chatTable, Json::array({row, row}), as(restUserA), {{"Prefer", "return=representation"}});
    ASSERT_EQ(full.status, 201);
    const Json stored = bodyOf(full);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["user_id"], restUserA.toStdString()) << "the owner is the caller";
    EXPECT_EQ(stored[0]["created_at"], "2026-03-09T10:00:00.000+00:00");
    EXPECT_FALSE(QUuid(QString::fromStdString(stored[0]["id"].get<std::string>())).isNull());
    EXPECT_NE(stored[0]["id"], stored[1]["id"]);
}

TEST_F(RestTables, UpsertsMergeOrIgnoreOnTheKeyAndOtherwiseConflict)
{
    const auto profile = [](const char* name) {
        Json row = Json::object();
        row["id"] = restUserA.toUpper();
        row["display_name"] = name;
        return row;
    };
    Json first = profile("Ada");
    first["avatar_url"] = "https://example.com/a.png";
    ASSERT_EQ(post(QStringLiteral("profiles"), first).status, 201);

    const LocalReply merged = post(QStringLiteral("profiles"), profile("Ada L."), as(restUserA),
                                   {{"Prefer", "resolution=merge-duplicates,return=representation"}},
                                   QStringLiteral("on_conflict=id"));
    ASSERT_EQ(merged.status, 201);
    EXPECT_EQ(bodyOf(merged)[0]["display_name"], "Ada L.");
    EXPECT_EQ(bodyOf(merged)[0]["avatar_url"], "https://example.com/a.png") << "columns not sent are kept";

    const LocalReply ignored = post(QStringLiteral("profiles"), profile("Someone else"), as(restUserA),
                                    {{"Prefer", "resolution=ignore-duplicates,return=representation"}},
                                    QStringLiteral("on_conflict=id"));
    EXPECT_EQ(bodyOf(ignored), Json::array());
    EXPECT_EQ(backend.rest().row(QStringLiteral("profiles"), restUserA)->value("display_name", ""), "Ada L.");

    const LocalReply duplicate = post(QStringLiteral("profiles"), profile("Again"));
    EXPECT_EQ(duplicate.status, 409);
    EXPECT_EQ(codeOf(duplicate), QStringLiteral("23505"));

    const LocalReply takeover =
        post(QStringLiteral("profiles"), profile("Mallory"), as(restUserB),
             {{"Prefer", "resolution=merge-duplicates"}}, QStringLiteral("on_conflict=id"));
    EXPECT_EQ(takeover.status, 403) << "another user's row is not merged into";
    EXPECT_EQ(backend.rest().rows(QStringLiteral("profiles")).size(), 1u);
}

TEST_F(RestTables, ASingleObjectIsRefusedUnlessExactlyOneRowMatches)
{
    const LocalHeaderList single = {{"Accept", "application/vnd.pgrst.object+json"}};
    const LocalReply one = get(chatTable, QStringLiteral("name=eq.m2"), as(restUserA), single);
    EXPECT_EQ(bodyOf(one).value("name", ""), "m2");
    const LocalReply many = get(chatTable, QStringLiteral("role=eq.user"), as(restUserA), single);
    EXPECT_EQ(many.status, 406);
    EXPECT_EQ(codeOf(many), QStringLiteral("PGRST116"));
}

struct ErrorCase
{
    const char* name;
    QByteArray method;
    const char* path;
    const char* query;
    QByteArray body;
    int status;
    const char* code;
};

class RestErrors : public RestTables, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(RestErrors, AnswerInPostgrestFormAndChangeNothing)
{
    const ErrorCase& c = GetParam();
    const std::vector<Json> before = backend.rest().rows(chatTable);
    const LocalReply reply =
        send(c.method, QString::fromLatin1(c.path), QString::fromLatin1(c.query), c.body);
    EXPECT_EQ(reply.status, c.status) << reply.body.toStdString();
    EXPECT_EQ(codeOf(reply), QString::fromLatin1(c.code));
    const Json body = bodyOf(reply);
    EXPECT_TRUE(body.contains("message") && body.contains("details") && body.contains("hint"));
    EXPECT_EQ(backend.rest().rows(chatTable), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestErrors,
    ::testing::Values(
        ErrorCase{"unknownTable", "GET", "/rest/v1/secrets", "", {}, 404, "PGRST205"},
        ErrorCase{"unknownFunction", "POST", "/rest/v1/rpc/drop_everything", "", "{}", 404, "PGRST202"},
        ErrorCase{"unknownOperator",
                  "GET",
                  "/rest/v1/companion_chat_messages",
                  "role=near.user",
                  {},
                  400,
                  "PGRST100"},
        ErrorCase{"unterminatedList",
                  "GET",
                  "/rest/v1/companion_chat_messages",
                  "role=in.(user",
                  {},
                  400,
                  "PGRST100"},
        ErrorCase{"badOrder",
                  "GET",
                  "/rest/v1/companion_chat_messages",
                  "order=role.sideways",
                  {},
                  400,
                  "PGRST100"},
        ErrorCase{"columnNameInjection",
                  "GET",
                  "/rest/v1/companion_chat_messages",
                  "role')%20OR%201=1--=eq.user",
                  {},
                  400,
                  "PGRST100"},
        ErrorCase{"selectInjection",
                  "GET",
                  "/rest/v1/companion_chat_messages",
                  "select=name;DROP%20TABLE%20rest_rows",
                  {},
                  400,
                  "PGRST100"},
        ErrorCase{
            "notAUuid", "GET", "/rest/v1/companion_chat_messages", "user_id=eq.nobody", {}, 400, "22P02"},
        ErrorCase{"malformedBody", "POST", "/rest/v1/companion_chat_messages", "", "{\"role\":", 400,
                  "PGRST102"},
        ErrorCase{"injectedMemberName", "POST", "/rest/v1/companion_chat_messages", "",
                  R"({"role\"')--":"user"})", 400, "PGRST204"},
        ErrorCase{"deleteWithBadFilter",
                  "DELETE",
                  "/rest/v1/companion_chat_messages",
                  "name=m1",
                  {},
                  400,
                  "PGRST100"},
        ErrorCase{"conflictOnAnotherColumn", "POST", "/rest/v1/companion_chat_messages", "on_conflict=role",
                  R"({"role":"user"})", 400, "42P10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RestTables, AnInjectedValueIsOnlyAValue)
{
    const LocalReply reply = get(chatTable, QStringLiteral("role=eq.user'%20OR%20'1'='1"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(bodyOf(reply), Json::array());
    const LocalReply removal =
        send("DELETE", QStringLiteral("/rest/v1/") + chatTable, QStringLiteral("name=eq.x')%20OR%201=1--"));
    EXPECT_EQ(removal.status, 204);
    EXPECT_EQ(backend.rest().rows(chatTable).size(), 6u);
}

TEST_F(RestTables, AGuestTableTakesRowsFromAnyoneAndShowsThemToNobody)
{
    Json report = Json::object();
    report["description"] = "it sneezed";
    EXPECT_EQ(post(QStringLiteral("feedback"), report, anonymous()).status, 201);
    report["user_id"] = restUserA.toUpper();
    EXPECT_EQ(post(QStringLiteral("feedback"), report).status, 201);
    EXPECT_EQ(post(QStringLiteral("feedback"), report, as(restUserB)).status, 403) << "not as someone else";
    EXPECT_EQ(
        post(QStringLiteral("feedback"), report, as(restUserA), {{"Prefer", "return=representation"}}).status,
        403)
        << "the rows cannot be read back";
    EXPECT_EQ(bodyOf(get(QStringLiteral("feedback"), {})), Json::array());
    EXPECT_EQ(backend.rest().rows(QStringLiteral("feedback")).size(), 2u);
}

TEST_F(RestTables, TablesOnlyFunctionsWriteRefuseCallers)
{
    Json message = Json::object();
    message["author_id"] = restUserA;
    message["body"] = "forged";
    const LocalReply reply = post(QStringLiteral("chat_messages"), message);
    EXPECT_EQ(reply.status, 403);
    EXPECT_EQ(codeOf(reply), QStringLiteral("42501"));
    EXPECT_TRUE(backend.rest().rows(QStringLiteral("chat_messages")).empty());
}

TEST_F(RestTables, TheBackendRoutesKeyedRequestsHere)
{
    LocalRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/rest/v1/feedback");
    request.body = R"({"description":"from a guest"})";
    EXPECT_EQ(waitForTaskResult(backend.handle(request)).status, 401) << "no key";
    request.headers = {{"apikey", "local-key"}};
    EXPECT_EQ(waitForTaskResult(backend.handle(request)).status, 201);
    EXPECT_EQ(backend.rest().rows(QStringLiteral("feedback")).size(), 1u);
}

} // namespace

} // namespace plumora::testing
