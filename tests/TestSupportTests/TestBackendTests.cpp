#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/TestBackend.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>

#include <gmock/gmock.h>

namespace plumora::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Raw HTTP, as the clients speak it, against the wrapped local backend.
class TestBackendTest : public ::testing::Test
{
protected:
    struct Answer
    {
        int status = 0;
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        Json json() const { return parseJson(body); }
    };

    Answer send(const QByteArray& method, const QString& pathAndQuery, const Json& body = nullptr,
                const QByteArray& bearer = {}, bool withKey = true)
    {
        QNetworkRequest request(backend.server().url(pathAndQuery));
        if (withKey)
            request.setRawHeader("apikey", TestBackend::publishableKey);
        request.setRawHeader("Authorization",
                             "Bearer " +
                                 (bearer.isEmpty() ? QByteArray(TestBackend::publishableKey) : bearer));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray bytes = body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump());
        std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, method, bytes));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                reply->error()};
    }

    QByteArray signIn(const QString& email, const QString& password)
    {
        const Answer answer = send("POST", "/auth/v1/token?grant_type=password",
                                   {{"email", email.toStdString()}, {"password", password.toStdString()}});
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return QByteArray::fromStdString(answer.json().value("access_token", std::string()));
    }

    TestBackend backend;
    QNetworkAccessManager network;
};

TEST_F(TestBackendTest, ServesTheRealProtocolAndRecordsWhatItGot)
{
    const QString ada = backend.addUser("ada@example.com", "correct horse");
    backend.addTable("notes", {Json{{"id", "n1"}, {"user_id", ada.toStdString()}, {"text", "mine"}},
                               Json{{"id", "n2"}, {"user_id", "someone-else"}, {"text", "theirs"}}});
    const QByteArray token = signIn("ada@example.com", "correct horse");
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(backend.userForAccessToken(QString::fromUtf8(token)), ada);

    const Answer notes = send("GET", "/rest/v1/notes?select=text", nullptr, token);
    EXPECT_EQ(notes.status, 200);
    EXPECT_EQ(notes.json(), Json::parse(R"([{"text": "mine"}])"));

    EXPECT_EQ(backend.requestsTo("/rest/v1/notes").size(), 1u);
    EXPECT_THAT(backend.violations(), IsEmpty());
}

TEST_F(TestBackendTest, ScriptedFaultsAnswerFirstThenTheBackendAgain)
{
    backend.addUser("ada@example.com", "correct horse");
    backend.answerNextWith("POST", "/auth/v1/token", ScriptedReply::json({{"error", "boom"}}, 503));

    const Answer failed = send("POST", "/auth/v1/token?grant_type=password",
                               {{"email", "ada@example.com"}, {"password", "correct horse"}});
    EXPECT_EQ(failed.status, 503);
    EXPECT_FALSE(signIn("ada@example.com", "correct horse").isEmpty());
}

TEST_F(TestBackendTest, NotesRequestsWithoutTheKeyOrWithAForeignBearer)
{
    send("GET", "/rest/v1/profiles", nullptr, {}, false);
    send("GET", "/rest/v1/profiles", nullptr, "not-a-token-of-ours");
    EXPECT_THAT(backend.violations(), ElementsAre("GET /rest/v1/profiles without the key",
                                                  "GET /rest/v1/profiles with an unknown bearer"));
}

TEST_F(TestBackendTest, ScriptedChatStreamsAndFunctionRepliesStandInForTheFunctions)
{
    backend.addUser("ada@example.com", "correct horse");
    const QByteArray token = signIn("ada@example.com", "correct horse");
    backend.queueChatStream(ChatStreamScript::frames({ChatFrames::delta("Hi"), ChatFrames::done()}));
    backend.addFunctionReply("ai-tts", [](const QString& userId, const RecordedRequest&) {
        return ScriptedReply::text(userId.isEmpty() ? "anonymous" : "signed in");
    });

    const Answer chat = send("POST", "/functions/v1/ai-chat", Json{{"messages", Json::array()}}, token);
    EXPECT_EQ(chat.status, 200);
    EXPECT_TRUE(chat.body.contains("[DONE]"));
    EXPECT_EQ(backend.chatStreamBodies().size(), 1u);
    EXPECT_EQ(send("POST", "/functions/v1/ai-tts", Json::object(), token).body, "signed in");
}

TEST_F(TestBackendTest, RealtimeConnectionsReachTheHubAndSurviveARestart)
{
    QWebSocket socket;
    QStringList received;
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [&](const QString& text) { received << text; });
    QUrl url = backend.server().webSocketUrl("/realtime/v1/websocket");
    url.setQuery(QStringLiteral("apikey=%1&vsn=1.0.0").arg(QLatin1String(TestBackend::publishableKey)));
    socket.open(url);
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));

    socket.sendTextMessage(
        R"({"topic":"realtime:room","event":"phx_join","payload":{"config":{}},"ref":"1","join_ref":"1"})");
    ASSERT_TRUE(waitUntil([&] { return backend.realtime().activeJoins("realtime:room") == 1; }));
    EXPECT_EQ(backend.realtime().broadcast("realtime:room", "hello", Json{{"n", 1}}), 1);
    ASSERT_TRUE(waitUntil([&] { return received.join('\n').contains("hello"); }));

    backend.stopRealtime();
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
    backend.restartRealtime();
    socket.open(url);
    EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_THAT(backend.violations(), IsEmpty());
}

} // namespace
} // namespace plumora::testing
