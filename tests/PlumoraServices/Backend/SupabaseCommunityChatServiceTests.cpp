#include "CommunityTestSupport.h"

#include <QUrlQuery>

namespace plumora::testing {
namespace {

using CommunityError = SupabaseCommunityChatService::ServiceError;
using Channel = PlumoraCommunityChatChannel;

class CommunityService : public CommunityTest
{
protected:
    CommunityChatMessagesByChannel fetch(int limit = 80)
    {
        return ServiceCall<CommunityChatMessagesByChannel>(
                   clock,
                   [this, limit](TaskContext context) { return service().fetchMessages(context, limit); })
            .result();
    }

    ServiceCall<SendMessageResult> sending(QString body, Channel channel, QUuid requestID)
    {
        return ServiceCall<SendMessageResult>(clock, [this, body, channel, requestID](TaskContext context) {
            return service().sendMessage(context, body, channel, requestID);
        });
    }

    ServiceCall<void> syncing(PlumoraUserProfile profile)
    {
        return ServiceCall<void>(clock, [this, profile](TaskContext context) {
            return service().syncPublicProfile(context, profile);
        });
    }

    static QString minute(int index)
    {
        return QDateTime(QDate(2026, 5, 1), QTime(10, 0), Qt::UTC).addSecs(60 * index).toString(Qt::ISODate);
    }
};

TEST_F(CommunityService, AFetchHasEveryChannelWithItsNewestMessagesOldestFirst)
{
    const QString bea = backend.addUser(QStringLiteral("bea@example.com"), QStringLiteral("bea-password"));
    addProfile(bea, QStringLiteral("Bea"), QStringLiteral("https://cdn.example/avatars/b/face.png"));
    for (int index = 0; index < 100; ++index)
        addMessage(QStringLiteral("general"), bea, QStringLiteral("hello %1").arg(index), minute(index));
    addMessage(QStringLiteral("general"), bea, QStringLiteral("elsewhere"), minute(200));
    const QString unknown = addMessage(QStringLiteral("lounge"), bea, QStringLiteral("lost"), minute(0));

    const auto fetched = fetch(80);
    ASSERT_EQ(fetched.size(), 2u);
    EXPECT_TRUE(fetched.at(Channel::support).empty());
    const auto& general = fetched.at(Channel::general);
    ASSERT_EQ(general.size(), 80u);
    EXPECT_EQ(general.front().body, QStringLiteral("hello 21"));
    EXPECT_EQ(general.back().body, QStringLiteral("elsewhere"));
    EXPECT_TRUE(std::is_sorted(general.begin(), general.end(),
                               [](const auto& a, const auto& b) { return a.createdAt < b.createdAt; }));
    EXPECT_EQ(general.back().author.id, bea.toLower());
    EXPECT_EQ(general.back().author.displayName, QStringLiteral("Bea"));
    EXPECT_EQ(general.back().author.avatarURL,
              QUrl(QStringLiteral("https://cdn.example/avatars/b/face.png")));
    for (const auto& message : general)
        EXPECT_NE(message.id, QUuid(unknown));

    const auto requests = backend.requestsTo(QStringLiteral("/rest/v1/chat_messages"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("channel_id")), QStringLiteral("eq.general"));
    EXPECT_EQ(requests[1].query.queryItemValue(QStringLiteral("channel_id")), QStringLiteral("eq.support"));
    EXPECT_EQ(requests[0].query.queryItemValue(QStringLiteral("select"), QUrl::FullyDecoded),
              CommunityChatWire::messageSelection());
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(CommunityService, ARowWithoutItsAuthorFailsTheLoadWithTheDecodingError)
{
    const QString ghost = QUuid::createUuid().toString(QUuid::WithoutBraces);
    addMessage(QStringLiteral("general"), ghost, QStringLiteral("who am I"), minute(0));
    const auto failure = failureOf<JsonDecodeError, CommunityChatMessagesByChannel>(
        [this](TaskContext context) { return service().fetchMessages(context, 80); });
    ASSERT_TRUE(failure);
    EXPECT_NE(std::string(failure->what()).find("author"), std::string::npos) << failure->what();
}

TEST_F(CommunityService, ASendGoesOutTrimmedAndTheSameRequestIdTwiceIsAReplay)
{
    const QUuid requestID = QUuid::createUuid();
    const SendMessageResult first =
        sending(QStringLiteral("  hi all\n"), Channel::support, requestID).result();
    ASSERT_EQ(first.kind, SendMessageResult::Kind::sent);
    ASSERT_TRUE(first.message);
    EXPECT_EQ(first.message->body, QStringLiteral("hi all"));
    EXPECT_EQ(first.message->channel, Channel::support);
    EXPECT_EQ(first.message->author.id, adaId.toLower());
    EXPECT_EQ(first.message->author.displayName, QStringLiteral("Ada"));

    const SendMessageResult again = sending(QStringLiteral("hi all"), Channel::support, requestID).result();
    EXPECT_EQ(again.kind, SendMessageResult::Kind::replayed);
    EXPECT_EQ(again.message, first.message);
    EXPECT_EQ(backend.rows(QStringLiteral("chat_messages")).size(), 1u);

    const RecordedRequest send = backend.requestsTo(QString::fromLatin1(sendPath)).at(0);
    EXPECT_EQ(send.header("Accept"), "application/vnd.pgrst.object+json") << "one row, not a list";
    const Json arguments = send.json();
    EXPECT_EQ(arguments["p_body"], "hi all");
    EXPECT_EQ(arguments["p_channel_id"], "support");
    EXPECT_EQ(QUuid(QString::fromStdString(arguments["p_client_request_id"].get<std::string>())), requestID);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(CommunityService, ASendBeforeTheSharedProfileExistsIsAProfileRefusal)
{
    adaSharesAProfile = false;
    const auto failure =
        sending(QStringLiteral("hi all"), Channel::general, QUuid::createUuid()).failure<CommunityError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), CommunityError::Kind::profileSyncRejected);
    EXPECT_TRUE(backend.rows(QStringLiteral("chat_messages")).empty());
}

struct DecisionCase
{
    const char* name;
    Json row;
    SendMessageResult::Kind kind;
    int retryAfterSeconds;
    bool hasMessage;
};

Json decisionRow(const char* decision, Json retry, bool withMessage)
{
    Json row = Json::object();
    row["decision"] = decision;
    if (!retry.is_null())
        row["retry_after_seconds"] = retry;
    if (withMessage) {
        row["message_id"] = "9b2f6a40-1c7e-4a55-b1f0-2d6f4c3e8a11";
        row["message_channel_id"] = "general";
        row["message_author_id"] = "4A3C2B1D-0000-4000-8000-00000000000A";
        row["message_body"] = "  kept as returned ";
        row["message_created_at"] = "2026-05-01T10:00:00.123+00:00";
        row["author_display_name"] = "Ada";
    }
    return row;
}

class SendDecisions : public CommunityService, public ::testing::WithParamInterface<DecisionCase>
{
};

TEST_P(SendDecisions, MapToResults)
{
    answerNextSend(GetParam().row);
    const SendMessageResult result =
        sending(QStringLiteral("x"), Channel::general, QUuid::createUuid()).result();
    EXPECT_EQ(result.kind, GetParam().kind);
    EXPECT_EQ(result.retryAfterSeconds, GetParam().retryAfterSeconds);
    EXPECT_EQ(result.message.has_value(), GetParam().hasMessage);
    if (result.message) {
        EXPECT_EQ(result.message->body, QStringLiteral("  kept as returned "));
        EXPECT_EQ(result.message->author.id, QStringLiteral("4a3c2b1d-0000-4000-8000-00000000000a"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SendDecisions,
    ::testing::Values(
        DecisionCase{"sent", decisionRow("sent", {}, true), SendMessageResult::Kind::sent, 0, true},
        DecisionCase{"duplicateWithZeroDelay", decisionRow("duplicate_suppressed", 0, true),
                     SendMessageResult::Kind::duplicateSuppressed, 1, true},
        DecisionCase{"duplicateWithNegativeDelay", decisionRow("duplicate_suppressed", -4, false),
                     SendMessageResult::Kind::duplicateSuppressed, 1, false},
        DecisionCase{"duplicateWithoutDelay", decisionRow("duplicate_suppressed", {}, false),
                     SendMessageResult::Kind::duplicateSuppressed, 1, false},
        DecisionCase{"rateLimitedTwelveSeconds", decisionRow("rate_limited", 12, false),
                     SendMessageResult::Kind::rateLimited, 12, false},
        DecisionCase{"rateLimitedHostileDelayIsHeldToADay", decisionRow("rate_limited", 1e300, false),
                     SendMessageResult::Kind::rateLimited, 24 * 3600, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommunityService, AnAnswerThatCannotBeUsedIsRefused)
{
    Json withoutTime = decisionRow("sent", {}, true);
    withoutTime.erase("message_created_at");
    answerNextSend(withoutTime);
    const auto rejected =
        sending(QStringLiteral("x"), Channel::general, QUuid::createUuid()).failure<CommunityError>();
    ASSERT_TRUE(rejected);
    EXPECT_EQ(rejected->kind(), CommunityError::Kind::messageRejected);

    Json unknownChannel = decisionRow("idempotent_replay", {}, true);
    unknownChannel["message_channel_id"] = "lounge";
    answerNextSend(unknownChannel);
    EXPECT_TRUE(
        sending(QStringLiteral("x"), Channel::general, QUuid::createUuid()).failure<CommunityError>());

    answerNextSend(decisionRow("postponed", {}, false));
    EXPECT_TRUE(
        sending(QStringLiteral("x"), Channel::general, QUuid::createUuid()).failure<JsonDecodeError>())
        << "an unknown decision is the decoder's error, unchanged";
}

TEST_F(CommunityService, WithoutBackendOrUserTheCallsFailBeforeSending)
{
    signedIn = false;
    EXPECT_EQ(
        sending(QStringLiteral("x"), Channel::general, QUuid::createUuid()).failure<CommunityError>()->kind(),
        CommunityError::Kind::missingAuthenticatedUser);
    EXPECT_EQ(syncing(PlumoraUserProfile::guest()).failure<CommunityError>()->description(),
              QStringLiteral("Sign in to open community chat."));
    EXPECT_TRUE(fetch().at(Channel::general).empty()) << "reading needs no user";

    dropService();
    configured = false;
    const auto missing = failureOf<CommunityError, CommunityChatMessagesByChannel>(
        [this](TaskContext context) { return service().fetchMessages(context, 80); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), CommunityError::Kind::missingConfiguration);
    EXPECT_EQ(
        sending(QStringLiteral("x"), Channel::general, QUuid::createUuid()).failure<CommunityError>()->kind(),
        CommunityError::Kind::missingConfiguration);
    EXPECT_EQ(syncing(PlumoraUserProfile::guest()).failure<CommunityError>()->kind(),
              CommunityError::Kind::missingConfiguration);
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(sendPath)).empty());
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/profiles")).empty());
}

TEST_F(CommunityService, TheSharedProfileIsWrittenForTheSessionUser)
{
    PlumoraUserProfile profile;
    profile.id = QStringLiteral("NOT-THE-SESSION-USER");
    profile.displayName = QStringLiteral("  \n ");
    syncing(profile).result();
    const RecordedRequest write = backend.requestsTo(QStringLiteral("/rest/v1/profiles")).back();
    EXPECT_EQ(write.query.queryItemValue(QStringLiteral("on_conflict")), QStringLiteral("id"));
    EXPECT_TRUE(write.header("Prefer").contains("resolution=merge-duplicates")) << "a merging upsert";
    Json written = write.json();
    EXPECT_EQ(written.size(), 2u) << written.dump();
    EXPECT_EQ(QUuid(QString::fromStdString(written["id"].get<std::string>())), QUuid(adaId));
    EXPECT_EQ(written["display_name"], "Friend");

    profile.displayName = QStringLiteral(" Ada L. ");
    profile.avatarURL =
        QUrl(QStringLiteral("https://cdn.example/storage/avatars/u1/face.png?avatar_version=3&v=7"));
    syncing(profile).result();
    written = backend.requestsTo(QStringLiteral("/rest/v1/profiles")).back().json();
    EXPECT_EQ(written["display_name"], "Ada L.");
    EXPECT_EQ(written["avatar_path"], "u1/face.png");
    EXPECT_EQ(written["avatar_version"], "7");
    EXPECT_EQ(storedProfile(adaId)->value("avatar_path", ""), "u1/face.png");
    EXPECT_TRUE(backend.violations().empty());
}

TEST(CommunityAvatarDetails, ReadPathAndVersionFromTheAddress)
{
    using CommunityChatWire::avatarDetails;
    const auto details =
        avatarDetails(QUrl(QStringLiteral("https://x.example/a/avatars/u1/face.png?avatar_version=3")));
    EXPECT_EQ(details.path, QStringLiteral("u1/face.png"));
    EXPECT_EQ(details.version, QStringLiteral("3"));
    EXPECT_FALSE(avatarDetails(QUrl(QStringLiteral("https://x.example/pics/face.png"))).path);
    EXPECT_FALSE(avatarDetails(QUrl(QStringLiteral("https://x.example/avatars"))).path);
    EXPECT_FALSE(avatarDetails(std::nullopt).version);
}

struct ClassifierCase
{
    const char* name;
    ScriptedReply reply;
    CommunityError::Kind kind;
};

class CommunityFailures : public CommunityService, public ::testing::WithParamInterface<ClassifierCase>
{
};

Json communityRestBody(const char* code, const char* message)
{
    Json body = Json::object();
    body["code"] = code;
    body["message"] = message;
    return body;
}

TEST_P(CommunityFailures, AreSortedForTheSendAndTheProfileSync)
{
    backend.answerNextWith("POST", QString::fromLatin1(sendPath), GetParam().reply);
    const auto failure =
        sending(QStringLiteral("x"), Channel::support, QUuid::createUuid()).failure<CommunityError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), GetParam().kind);
    if (failure->kind() == CommunityError::Kind::requestTimedOut) {
        EXPECT_EQ(
            failure->description(),
            QStringLiteral("Send Support message timed out while waiting for Supabase community chat."));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommunityFailures,
    ::testing::Values(
        ClassifierCase{
            "missingTable",
            ScriptedReply::json(
                communityRestBody("42P01", "relation \"public.chat_messages\" does not exist"), 404),
            CommunityError::Kind::chatSchemaMissing},
        ClassifierCase{"missingFunction",
                       ScriptedReply::json(
                           communityRestBody("PGRST202", "Could not find the function "
                                                         "public.plumora_send_community_chat_message in the "
                                                         "schema cache"),
                           404),
                       CommunityError::Kind::chatSchemaMissing},
        ClassifierCase{"rowLevelSecurity",
                       ScriptedReply::json(
                           communityRestBody("42501", "new row violates row-level security policy"), 403),
                       CommunityError::Kind::messageRejected},
        ClassifierCase{"profileMissing",
                       ScriptedReply::json(communityRestBody("P0001", "shared chat profile missing"), 400),
                       CommunityError::Kind::profileSyncRejected},
        ClassifierCase{"gatewayTimeout", ScriptedReply::text("upstream request timeout", 504),
                       CommunityError::Kind::requestTimedOut}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommunityService, ARefusedProfileWriteIsAProfileRefusal)
{
    backend.answerNextWith(
        "POST", QStringLiteral("/rest/v1/profiles"),
        ScriptedReply::json(communityRestBody("42501", "permission denied for table profiles"), 403));
    EXPECT_EQ(syncing(PlumoraUserProfile::guest()).failure<CommunityError>()->kind(),
              CommunityError::Kind::profileSyncRejected);
}

TEST_F(CommunityService, ALoadWithoutAnswerTimesOutAfterFifteenSeconds)
{
    service();
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/chat_messages"), ScriptedReply::noAnswer());
    ServiceCall<CommunityChatMessagesByChannel> load(
        clock, [this](TaskContext context) { return service().fetchMessages(context, 80); });
    ASSERT_TRUE(
        waitUntil([&] { return !backend.requestsTo(QStringLiteral("/rest/v1/chat_messages")).empty(); }));
    advance(SupabaseCommunityChatService::operationTimeout);
    const auto failure = load.failure<CommunityError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->description(),
              QStringLiteral("Load Global Chat chat timed out while waiting for Supabase community chat."));
}

} // namespace
} // namespace plumora::testing
