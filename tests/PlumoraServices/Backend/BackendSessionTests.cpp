#include "BackendTestSupport.h"

#include <QSignalSpy>

#include <map>

namespace plumora {
namespace {

using testing::backendFailureOf;
using testing::BackendTest;
using testing::Repeat;
using testing::ScriptedReply;
using testing::waitForTask;
using testing::waitForTaskResult;
using testing::waitUntil;

Json ownedRow(const QString& userId)
{
    Json row = Json::object();
    row["id"] = "note-1";
    row["user_id"] = userId;
    return row;
}

// Keeps stored values in memory, as the keychain would.
class MemorySessionStorage : public BackendSessionStorage
{
public:
    void store(const QString& key, const QByteArray& value) override { values[key] = value; }
    std::optional<QByteArray> retrieve(const QString& key) override
    {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<QByteArray>(found->second);
    }
    void remove(const QString& key) override { values.erase(key); }

    std::map<QString, QByteArray> values;
};

class BackendSessionRefresh : public BackendTest
{
protected:
    void SetUp() override { backend.addTable(QStringLiteral("notes"), {ownedRow(adaId)}); }

    // The access token runs out on both sides.
    void expire()
    {
        advance(std::chrono::seconds(3600));
        backend.expireAccessTokens();
    }
};

// A hostile expiry is held to a year from now, never cast out of range into the past (which
// would refresh on every call) or past any date.
TEST(BackendSessionTokens, HostileExpiriesAreHeldToASaneRange)
{
    const QDateTime now(QDate(2026, 4, 2), QTime(8, 0), Qt::UTC);
    const QDateTime yearOn = now.addSecs(366LL * 24 * 3600);
    const struct
    {
        const char* member;
        const char* value;
        QDateTime expected;
    } cases[] = {
        {"expires_in", "3600", now.addSecs(3600)},
        {"expires_in", "1e300", yearOn},
        {"expires_in", "18446744073709551615", yearOn},
        {"expires_in", "-1e300", now},
        {"expires_at", "1775117700", QDateTime::fromSecsSinceEpoch(1775117700, Qt::UTC)},
        {"expires_at", "1e300", yearOn},
        {"expires_at", "-1e300", QDateTime::fromSecsSinceEpoch(0, Qt::UTC)},
    };
    for (const auto& [member, value, expected] : cases) {
        Json answer{{"access_token", "a"}, {"refresh_token", "r"}};
        answer[member] = parseJson(std::string_view(value));
        EXPECT_EQ(BackendSessionTokens::fromAuthAnswer(answer, now).expiresAt, expected)
            << member << " " << value;
    }
}

TEST_F(BackendSessionRefresh, RacingCallsOfTwoClientsSendOneRefresh)
{
    auto first = signedInClient();
    auto second = makeClient(std::chrono::seconds(10));
    const QString signInRefreshToken = first->session().tokens()->refreshToken;
    expire();

    std::vector<QCoro::Task<Json>> calls;
    for (int i = 0; i < 100; ++i)
        calls.push_back((i % 2 ? first : second)->select(QStringLiteral("notes"), {}));
    for (auto& call : calls)
        EXPECT_EQ(waitForTaskResult(std::move(call)).size(), 1u);

    ASSERT_EQ(backend.refreshRequests().size(), 1u);
    EXPECT_EQ(backend.refreshRequests()[0].json().at("refresh_token"), signInRefreshToken.toStdString());
    const QByteArray bearer = "Bearer " + first->session().tokens()->accessToken.toUtf8();
    for (const auto& request : backend.requestsTo(QStringLiteral("/rest/v1/notes")))
        EXPECT_EQ(request.header("Authorization"), bearer);
    EXPECT_TRUE(backend.violations().empty());
}

TEST_F(BackendSessionRefresh, TheRotatedRefreshTokenIsUsedNextTime)
{
    auto client = signedInClient();
    expire();
    waitForTaskResult(client->select(QStringLiteral("notes"), {}));
    expire();
    waitForTaskResult(client->select(QStringLiteral("notes"), {}));
    const auto refreshes = backend.refreshRequests();
    ASSERT_EQ(refreshes.size(), 2u);
    EXPECT_NE(refreshes[0].json().at("refresh_token"), refreshes[1].json().at("refresh_token"));
    EXPECT_TRUE(client->session().isSignedIn());
}

TEST_F(BackendSessionRefresh, ARejectedTokenIsRefreshedOnceAndTheCallRepeated)
{
    auto client = signedInClient();
    backend.expireAccessTokens(); // the server gave up on the token before its stated time
    const Json rows = waitForTaskResult(client->select(QStringLiteral("notes"), {}));
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(backend.refreshRequests().size(), 1u);
    EXPECT_EQ(backend.requestsTo(QStringLiteral("/rest/v1/notes")).size(), 2u);
}

TEST_F(BackendSessionRefresh, ARefusedRefreshSignsOutEveryClient)
{
    auto client = signedInClient();
    auto other = makeClient();
    backend.answerNextWith(
        "POST", QStringLiteral("/auth/v1/token"),
        ScriptedReply::json(
            Json::parse(
                R"({"error":"invalid_grant","error_description":"Invalid Refresh Token: Already Used"})"),
            400));
    QSignalSpy signedOut(&client->session(), &BackendSession::signedOut);
    expire();
    const auto error = backendFailureOf(other->select(QStringLiteral("notes"), {}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::invalidGrant);
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_FALSE(client->session().isSignedIn());
}

TEST_F(BackendSessionRefresh, AGlobalSignOutElsewhereEndsThisSessionAtItsNextRefresh)
{
    auto client = signedInClient();
    // A second installation signed in to the same account.
    VirtualClock otherClock;
    PlumoraSupabaseClientFactory otherFactory(configuration(), network, otherClock);
    auto otherDevice = otherFactory.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
    waitForTaskResult(
        otherDevice->signInWithPassword(QString::fromLatin1(email), QString::fromLatin1(password)));
    waitForTask(otherDevice->signOut(BackendSignOutScope::global));
    EXPECT_FALSE(otherDevice->session().isSignedIn());

    const auto error = backendFailureOf(client->select(QStringLiteral("notes"), {}));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::invalidGrant);
    EXPECT_FALSE(client->session().isSignedIn());
}

TEST_F(BackendSessionRefresh, FaultsOtherThanARefusalKeepTheSession)
{
    auto client = signedInClient();
    expire();
    backend.answerNextWith("POST", QStringLiteral("/auth/v1/token"),
                           ScriptedReply::text("<html>bad gateway</html>", 502, "text/html"));
    backend.answerNextWith("POST", QStringLiteral("/auth/v1/token"),
                           ScriptedReply::json(Json::parse(R"({"access_token":"x"})")));
    backend.answerNextWith("POST", QStringLiteral("/auth/v1/token"), ScriptedReply::noAnswer());

    const auto gateway = backendFailureOf(client->select(QStringLiteral("notes"), {}));
    const auto malformed = backendFailureOf(client->select(QStringLiteral("notes"), {}));
    auto stalled = client->select(QStringLiteral("notes"), {});
    ASSERT_TRUE(waitUntil([&] { return backend.refreshRequests().size() == 3; }));
    advance(std::chrono::seconds(15));
    const auto timedOut = backendFailureOf(std::move(stalled));

    ASSERT_TRUE(gateway && malformed && timedOut);
    EXPECT_EQ(gateway->kind(), BackendErrorKind::serverFailure);
    EXPECT_EQ(malformed->kind(), BackendErrorKind::malformedReply);
    EXPECT_EQ(timedOut->kind(), BackendErrorKind::timedOut);
    ASSERT_TRUE(client->session().isSignedIn());
    EXPECT_EQ(waitForTaskResult(client->select(QStringLiteral("notes"), {})).size(), 1u);
}

TEST_F(BackendSessionRefresh, TheSessionIsStoredAndRestored)
{
    MemorySessionStorage storage;
    factory().session()->setStorage(&storage);
    auto client = signedInClient();
    ASSERT_TRUE(storage.values.contains(QString::fromLatin1(BackendSession::storageKey)));

    PlumoraSupabaseClientFactory nextLaunch(configuration(), network, clock);
    nextLaunch.session()->setStorage(&storage);
    ASSERT_TRUE(nextLaunch.session()->restore());
    auto restored = nextLaunch.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
    EXPECT_EQ(waitForTaskResult(restored->select(QStringLiteral("notes"), {})).size(), 1u);

    waitForTask(restored->signOut(BackendSignOutScope::local));
    EXPECT_TRUE(storage.values.empty());
}

TEST_F(BackendSessionRefresh, AMalformedStoredSessionIsIgnored)
{
    // The last has no instant of expiry, only a lifetime that a stored session cannot count from.
    for (const char* stored :
         {R"({"access_token":"a"})",
          R"({"access_token":"a","refresh_token":"r","expires_at":"soon","expires_in":60})"}) {
        SCOPED_TRACE(stored);
        MemorySessionStorage storage;
        storage.values[QString::fromLatin1(BackendSession::storageKey)] = stored;
        factory().session()->setStorage(&storage);
        EXPECT_FALSE(factory().session()->restore());
        EXPECT_FALSE(factory().session()->isSignedIn());
    }
}

TEST_F(BackendSessionRefresh, SignOutForgetsTheSessionEvenWhenTheRevokeFails)
{
    MemorySessionStorage storage;
    factory().session()->setStorage(&storage);
    auto client = signedInClient();
    const QByteArray bearer = "Bearer " + client->session().tokens()->accessToken.toUtf8();
    QSignalSpy signedOut(&client->session(), &BackendSession::signedOut);
    backend.answerNextWith("POST", QStringLiteral("/auth/v1/logout"),
                           ScriptedReply::text("upstream unavailable", 503));
    const auto error = backendFailureOf(client->signOut(BackendSignOutScope::global));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::serverFailure);
    EXPECT_EQ(signedOut.count(), 1);
    EXPECT_FALSE(client->session().isSignedIn());
    EXPECT_TRUE(storage.values.empty());
    const auto logout = backend.requestsTo(QStringLiteral("/auth/v1/logout"));
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].query.queryItemValue(QStringLiteral("scope")), QStringLiteral("global"));
    EXPECT_EQ(logout[0].header("Authorization"), bearer);
}

class BackendFaults : public BackendTest
{
};

TEST_F(BackendFaults, DroppedConnectionsAndBrokenRepliesFailClearly)
{
    backend.addTable(QStringLiteral("notes"));
    auto client = signedInClient();
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/notes"), ScriptedReply::dropConnection(),
                           Repeat::always);
    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/broken"),
                           ScriptedReply::text("{\"half\": ", 200, "application/json"));

    const auto dropped = backendFailureOf(client->select(QStringLiteral("notes"), {}));
    const auto broken = backendFailureOf(client->rpc(QStringLiteral("broken"), Json()));
    ASSERT_TRUE(dropped && broken);
    EXPECT_EQ(dropped->kind(), BackendErrorKind::network);
    EXPECT_EQ(dropped->description(),
              QStringLiteral("GET /rest/v1/notes: network error: connection closed by the server"));
    EXPECT_EQ(broken->kind(), BackendErrorKind::malformedReply);
    EXPECT_EQ(broken->description(),
              QStringLiteral("POST /rest/v1/rpc/broken: malformed reply: the reply is not JSON"));
    EXPECT_TRUE(client->session().isSignedIn());
}

TEST_F(BackendFaults, AReplyShortOfItsAnnouncedLengthIsNeverTakenAsWhole)
{
    backend.addTable(QStringLiteral("notes"), {ownedRow(adaId)});
    auto client = signedInClient();
    const QByteArray whole = R"([{"id":"note-1"}])";
    backend.answerNextWith("GET", QStringLiteral("/rest/v1/notes"),
                           ScriptedReply::text(whole.left(whole.size() / 2), 200, "application/json")
                               .withHeader("Content-Length", QByteArray::number(whole.size())));
    auto call = client->select(QStringLiteral("notes"), {});
    ASSERT_TRUE(waitUntil([&] { return backend.requestsTo(QStringLiteral("/rest/v1/notes")).size() == 1; }));
    advance(std::chrono::seconds(15));
    const auto error = backendFailureOf(std::move(call));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::timedOut);
    ASSERT_TRUE(client->session().isSignedIn());
    EXPECT_EQ(waitForTaskResult(client->select(QStringLiteral("notes"), {})).size(), 1u);
}

TEST_F(BackendFaults, AStalledRequestEndsAtTheClientsLimit)
{
    backend.answerNextWith("POST", QStringLiteral("/rest/v1/rpc/slow"), ScriptedReply::noAnswer());
    auto client = signedInClient();
    auto call = client->rpc(QStringLiteral("slow"), Json());
    ASSERT_TRUE(backend.server().waitForRequests(2));
    advance(std::chrono::milliseconds(14999));
    EXPECT_FALSE(call.isReady());
    advance(std::chrono::milliseconds(1));
    const auto error = backendFailureOf(std::move(call));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::timedOut);
    EXPECT_EQ(error->description(),
              QStringLiteral("POST /rest/v1/rpc/slow: timed out: no answer within 15 s"));
}

TEST_F(BackendFaults, NoServerIsANetworkError)
{
    BackendConfiguration nowhere = configuration();
    nowhere.endpoint->baseUrl = QUrl(QStringLiteral("http://127.0.0.1:1"));
    PlumoraSupabaseClientFactory unreachable(nowhere, network, clock);
    auto client = unreachable.makeClient(BackendAdapter::profile, std::chrono::seconds(15));
    const auto error =
        backendFailureOf(client->signInWithPassword(QStringLiteral("a@b.c"), QStringLiteral("pw")));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackendErrorKind::network);
}

} // namespace
} // namespace plumora
