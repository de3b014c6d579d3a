#include "LocalFunctionsTestSupport.h"
#include "PlumoraLocalBackend/Functions/Voice/LocalVoiceAgentTokens.h"
#include "PlumoraLocalBackend/LocalBackendStore.h"

#include <QSqlQuery>
#include <QUrlQuery>

namespace plumora::testing {
namespace {

class RealtimeVoiceFunction : public LocalFunctionsTest
{
protected:
    LocalReply start(const LocalCaller& caller, QByteArray body, QByteArray host = "127.0.0.1:54321")
    {
        LocalRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/functions/v1/realtime-voice");
        request.headers = {{"Content-Type", "application/json"}, {"Host", host}};
        request.body = std::move(body);
        return waitForTaskResult(backend.functions().handle(std::move(request), caller));
    }

    LocalReply startFor(const QString& userId, const char* companion = "mochi")
    {
        return start(signedInCaller(userId), QByteArray(R"({"companion_id":")") + companion +
                                                 R"(","intent":"start_session","is_onboarding":false})");
    }

    std::vector<LocalVoiceAgentTokenRow> unspent(const QString& userId)
    {
        return LocalVoiceAgentTokens(backend.store()).unspent(userId, clock.now());
    }
};

TEST_F(RealtimeVoiceFunction, ASignedInCallerGetsALoopbackAddressWithASingleUseToken)
{
    const LocalReply reply = startFor(adaId);
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    const Json body = bodyOf(reply);
    EXPECT_EQ(body.at("provider"), "local");
    EXPECT_EQ(body.at("expires_in_seconds"), 600);
    const QUrl address(QString::fromStdString(body.at("signed_url").get<std::string>()));
    EXPECT_EQ(address.scheme(), QStringLiteral("ws"));
    EXPECT_EQ(address.host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(address.port(), 54321);
    EXPECT_EQ(address.path(), QStringLiteral("/voice-agent/v1/conversation"));
    const QString token = QUrlQuery(address).queryItemValue(QStringLiteral("token"));
    EXPECT_EQ(QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding).size(), 32);

    const auto rows = unspent(adaId);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].companionId, QStringLiteral("mochi"));
    EXPECT_EQ(rows[0].expiresAt, clock.now().addSecs(600));

    // Only the hash is kept: the token itself is nowhere in the database.
    QSqlQuery stored(backend.store().database());
    ASSERT_TRUE(stored.exec(QStringLiteral("SELECT token_hash FROM voice_agent_tokens")));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toString(), LocalVoiceAgentTokens::hashOf(token));
    EXPECT_NE(stored.value(0).toString(), token);
}

TEST_F(RealtimeVoiceFunction, RefusalsTakeTheHostedFormAndIssueNothing)
{
    struct Row
    {
        const char* name;
        LocalCaller caller;
        QByteArray body;
        QByteArray host;
        int status;
        const char* code;
    };
    const QByteArray good = R"({"companion_id":"mochi","intent":"start_session","is_onboarding":false})";
    const Row rows[] = {
        {"anonymous", LocalCaller{}, good, "127.0.0.1:1", 401, "unauthorized"},
        {"not json", signedInCaller(adaId), "{", "127.0.0.1:1", 400, "bad_request"},
        {"another intent", signedInCaller(adaId),
         R"({"companion_id":"m","intent":"end","is_onboarding":false})", "127.0.0.1:1", 400, "bad_request"},
        {"no onboarding flag", signedInCaller(adaId), R"({"companion_id":"m","intent":"start_session"})",
         "127.0.0.1:1", 400, "bad_request"},
        {"a blank companion", signedInCaller(adaId),
         R"({"companion_id":"  ","intent":"start_session","is_onboarding":true})", "127.0.0.1:1", 400,
         "bad_request"},
        {"a host elsewhere", signedInCaller(adaId), good, "voice.example:443", 400, "bad_request"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const LocalReply reply = start(row.caller, row.body, row.host);
        EXPECT_EQ(reply.status, row.status);
        const Json body = bodyOf(reply);
        EXPECT_EQ(body.at("code"), row.code);
        EXPECT_TRUE(body.at("error").is_string());
        EXPECT_FALSE(body.contains("signed_url"));
    }
    EXPECT_TRUE(unspent(adaId).empty());
}

TEST_F(RealtimeVoiceFunction, AUserHoldsAtMostFourUnspentTokensAndExpiredOnesGo)
{
    for (const char* companion : {"a", "b", "c", "d", "e"}) {
        ASSERT_EQ(startFor(adaId, companion).status, 200);
        advanceSeconds(1);
    }
    ASSERT_EQ(startFor(bobId).status, 200);
    std::vector<QString> companions;
    for (const auto& row : unspent(adaId))
        companions.push_back(row.companionId);
    EXPECT_EQ(companions, (std::vector<QString>{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                                QStringLiteral("e")}))
        << "the oldest went";
    EXPECT_EQ(unspent(bobId).size(), 1u) << "another user's tokens are apart";

    advanceSeconds(600);
    EXPECT_EQ(unspent(adaId).size(), 0u);
    ASSERT_EQ(startFor(adaId).status, 200);
    QSqlQuery count(backend.store().database());
    ASSERT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM voice_agent_tokens")));
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1) << "expired tokens are deleted when one is issued";
}

} // namespace
} // namespace plumora::testing
