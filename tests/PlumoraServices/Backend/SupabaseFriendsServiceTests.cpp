#include "FriendsTestSupport.h"

#include "PlumoraServices/Backend/FriendsWire.h"
#include "PlumoraServices/Backend/RealtimeChannel.h"
#include "TestSupport/BackendFaultReplies.h"
#include "TestSupport/QtPrinters.h"

#include <QTimeZone>

namespace plumora::testing {
namespace {

using Kind = SupabaseFriendsServiceErrorKind;
using RequestError = PlumoraFriendRequestError;

const QString listFriendshipsPath = QStringLiteral("/rest/v1/rpc/list_friendships");

// The friends service's frame: the checks before anything is sent, the 12-second race, the one
// retry after a stale connection, and the error mapping.
class FriendsFrame : public FriendsTest
{
protected:
    ServiceCall<std::vector<PlumoraHostedFriendship>> listing()
    {
        return ada().call<std::vector<PlumoraHostedFriendship>>(
            [](auto& service, TaskContext context) { return service.listFriendships(context); });
    }
};

TEST_F(FriendsFrame, WithoutAClientOrASignInNothingIsSent)
{
    SupabaseFriendsService unconfigured(
        {.client = nullptr, .realtime = nullptr, .clock = clock, .diagnostics = &diagnostics});
    const auto missing = ServiceCall<std::vector<PlumoraHostedFriendship>>(clock, [&](TaskContext context) {
                             return unconfigured.listFriendships(context);
                         }).failure<FriendsError>();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), Kind::missingConfiguration);
    EXPECT_EQ(missing->description(),
              QStringLiteral("Friends sync is not configured. Add the Supabase publishable "
                             "key and project URL to Fablewisp runtime config."));

    SupabaseFriendsService signedOut({.client = makeClient(std::chrono::seconds(12)),
                                      .realtime = nullptr,
                                      .clock = clock,
                                      .diagnostics = &diagnostics});
    const auto guest =
        ServiceCall<QUuid>(clock, [&](TaskContext context) {
            return signedOut.sendFriendMessage(context, QUuid::createUuid(), QStringLiteral("hi"));
        }).failure<FriendsError>();
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->kind(), Kind::missingAuthenticatedUser);
    EXPECT_EQ(guest->description(), QStringLiteral("Create an account to manage your Fablewisp friends."));
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("/rest/v1/rpc/send_friend_message")).empty());
    EXPECT_TRUE(backend.requestsTo(listFriendshipsPath).empty());
}

TEST_F(FriendsFrame, AnAnswerAfterElevenSecondsIsTakenAndTwelveSecondsOfSilenceIsATimeOut)
{
    ada();
    backend.answerNextWith("POST", listFriendshipsPath,
                           ScriptedReply::json(Json::array()).afterDelay(std::chrono::milliseconds(300)));
    auto late = listing();
    ASSERT_TRUE(backend.server().waitForRequests(1));
    advance(std::chrono::seconds(11));
    EXPECT_TRUE(late.result().empty());

    backend.answerNextWith("POST", listFriendshipsPath, ScriptedReply::noAnswer());
    auto silent = listing();
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(listFriendshipsPath).size() == 2; }));
    advance(std::chrono::milliseconds(11999));
    EXPECT_FALSE(silent.done());
    advance(std::chrono::milliseconds(1));
    const auto timedOut = silent.failure<FriendsError>();
    ASSERT_TRUE(timedOut);
    EXPECT_EQ(timedOut->kind(), Kind::requestTimedOut);
    EXPECT_EQ(timedOut->action(), QStringLiteral("List friendships"));
    EXPECT_EQ(timedOut->description(),
              QStringLiteral("List friendships timed out while waiting for Supabase."));
    EXPECT_TRUE(retryEvents().empty()) << "a time-out is never retried";
    EXPECT_EQ(backend.requestsTo(listFriendshipsPath).size(), 2u);
}

TEST_F(FriendsFrame, AStaleConnectionIsSentOnceMoreAndTheRetryIsJournalled)
{
    ada();
    // The transport itself resends once when a connection closes before the answer starts, so
    // two drops make the first run fail.
    backend.answerNextWith("POST", listFriendshipsPath, ScriptedReply::dropConnection());
    backend.answerNextWith("POST", listFriendshipsPath, ScriptedReply::dropConnection());
    EXPECT_TRUE(listing().result().empty());
    const auto events = retryEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].category, QStringLiteral("friends"));
    EXPECT_EQ(events[0].metadata.at(QStringLiteral("action")), QStringLiteral("List friendships"));
    EXPECT_EQ(events[0].metadata.at(QStringLiteral("retry_succeeded")), QStringLiteral("true"));
}

TEST_F(FriendsFrame, AConnectionLostTwiceIsNetworkUnavailable)
{
    ada();
    backend.answerNextWith("POST", listFriendshipsPath, ScriptedReply::dropConnection(), Repeat::always);
    const auto failure = listing().failure<FriendsError>();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->requestError(), RequestError::networkUnavailable);
    EXPECT_EQ(failure->description(), QStringLiteral("Request not sent. Check your connection"));
    const auto events = retryEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].metadata.at(QStringLiteral("retry_succeeded")), QStringLiteral("false"));
}

BackendError refusal(int status, const char* message)
{
    Json body = Json::object();
    body["code"] = "P0001";
    body["message"] = message;
    return BackendError::fromAnswer("POST", QStringLiteral("/rest/v1/rpc/send_friend_request"), status,
                                    QByteArray::fromStdString(body.dump()));
}

struct MappingRow
{
    const char* name;
    std::function<std::exception_ptr()> error;
    // The ServiceError case, and its refusal or action; none: passed on unchanged.
    std::optional<Kind> kind;
    std::optional<RequestError> requestError;
};

TEST(FriendsErrorMapping, EachFailureBecomesItsCaseInOrder)
{
    const auto make = [](auto error) { return [error] { return std::make_exception_ptr(error); }; };
    const auto transport = [](BackendTransportFailure failure) {
        return BackendError::transport("POST", QStringLiteral("/rest/v1/rpc/x"), failure,
                                       QStringLiteral("lost"));
    };
    const std::vector<MappingRow> rows = {
        {"a service error stays", make(SupabaseFriendsService::ServiceError::missingConfiguration()),
         Kind::missingConfiguration, std::nullopt},
        {"the wire word in the message", make(refusal(400, "alreadyPending: a request is pending")),
         Kind::rpc, RequestError::alreadyPending},
        {"the first case in case order", make(refusal(400, "rateLimited and unknownUser")), Kind::rpc,
         RequestError::unknownUser},
        {"a capitalised word is no wire word", make(refusal(400, "AlreadyPending")), std::nullopt,
         std::nullopt},
        {"a wire word beats a gateway time-out", make(refusal(504, "notAuthenticated")), Kind::rpc,
         RequestError::notAuthenticated},
        {"a 504", make(refusal(504, "")), Kind::requestTimedOut, std::nullopt},
        {"the gateway's words in any case", make(refusal(502, "Upstream Request Timeout")),
         Kind::requestTimedOut, std::nullopt},
        {"gateway timeout", make(refusal(500, "GATEWAY TIMEOUT")), Kind::requestTimedOut, std::nullopt},
        {"a 504 inside an identifier is no time-out", make(refusal(400, "row 5041-aa not found")),
         std::nullopt, std::nullopt},
        {"our own limit",
         make(BackendError(BackendErrorKind::timedOut, "POST", QStringLiteral("/x"), std::nullopt, {},
                           QStringLiteral("no answer within 12 s"))),
         Kind::requestTimedOut, std::nullopt},
        {"the transport's time-out", make(transport(BackendTransportFailure::timedOut)),
         Kind::requestTimedOut, std::nullopt},
        {"host not found", make(transport(BackendTransportFailure::hostNotFound)), Kind::rpc,
         RequestError::networkUnavailable},
        {"refused", make(transport(BackendTransportFailure::connectionRefused)), Kind::rpc,
         RequestError::networkUnavailable},
        {"closed", make(transport(BackendTransportFailure::remoteClosed)), Kind::rpc,
         RequestError::networkUnavailable},
        {"the network session failed", make(transport(BackendTransportFailure::sessionFailed)), Kind::rpc,
         RequestError::networkUnavailable},
        {"a failed secure connection stays", make(transport(BackendTransportFailure::secureConnectionFailed)),
         std::nullopt, std::nullopt},
        {"a decoding error stays", make(JsonDecodeError("gift_streak", "missing member")), std::nullopt,
         std::nullopt},
        {"a cancellation stays", make(TaskCancelled()), std::nullopt, std::nullopt},
        {"a realtime join time-out",
         make(RealtimeError(RealtimeError::Kind::timedOut, QStringLiteral("realtime:x"), {})),
         Kind::requestTimedOut, std::nullopt},
    };
    for (const MappingRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::exception_ptr original = row.error();
        const std::exception_ptr mapped =
            SupabaseFriendsService::mapServiceError(original, QStringLiteral("Act"));
        try {
            std::rethrow_exception(mapped);
        } catch (const SupabaseFriendsService::ServiceError& error) {
            ASSERT_TRUE(row.kind) << "mapped to " << error.what();
            EXPECT_EQ(error.kind(), *row.kind);
            EXPECT_EQ(error.requestError(), row.requestError);
            if (error.kind() == Kind::requestTimedOut) {
                EXPECT_EQ(error.action(), QStringLiteral("Act"));
            }
        } catch (...) {
            EXPECT_FALSE(row.kind);
            EXPECT_EQ(mapped, original) << "passed on as it was";
        }
    }
}

TEST(FriendsWireTimestamps, ReadStrictlyAndSinceIsWrittenInUtcWithoutAZone)
{
    const struct
    {
        const char* text;
        bool reads;
    } rows[] = {{"2025-01-31T09:05:07Z", true},           {"2025-01-31T09:05:07.25+00:00", true},
                {"2025-01-31T09:05:07.123456789Z", true}, {"2025-01-31T09:05:07.1234567890Z", false},
                {"2025-01-31T09:05:07.Z", false},         {"2025-01-31 09:05:07Z", false},
                {"2025-01-31T09:05:07", false},           {"2025-01-31T09:05Z", false}};
    for (const auto& row : rows)
        EXPECT_EQ(FriendsWire::parseTimestamp(QString::fromLatin1(row.text)).has_value(), row.reads)
            << row.text;
    EXPECT_EQ(FriendsWire::parseTimestamp(QStringLiteral("2025-01-31T10:05:07.25+01:00")),
              QDateTime(QDate(2025, 1, 31), QTime(9, 5, 7, 250), Qt::UTC));

    const QDateTime instant(QDate(2025, 1, 31), QTime(9, 5, 7, 250), Qt::UTC);
    EXPECT_EQ(FriendsWire::sinceText(instant), QStringLiteral("2025-01-31T09:05:07.250"));
    EXPECT_EQ(FriendsWire::sinceText(instant.toTimeZone(QTimeZone("Asia/Kolkata"))),
              QStringLiteral("2025-01-31T09:05:07.250"))
        << "the same instant in another zone";
}

} // namespace
} // namespace plumora::testing
