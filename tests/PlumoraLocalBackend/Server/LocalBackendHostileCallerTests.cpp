// What another program of this machine may send the local backend's port: bodies nested too
// deeply to walk, forged broadcasts, connections that never present the key, a WebSocket that
// never reads. Each is met on a real loopback socket, and the server keeps serving.

#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraLocalBackend/Auth/LocalJwt.h"
#include "PlumoraLocalBackend/LocalBackend.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "PlumoraLocalBackend/Server/LocalBackendServer.h"
#include "RecordingRealtimeSocket.h"
#include "TestSupport/EventLoopWait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QWebSocket>

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {
namespace {

using namespace std::chrono_literals;
using testing::RecordingRealtimeSocket;
using testing::waitUntil;

const QByteArray hostileKey = "install-key-for-hostile-callers";
const QString hostileCommunityTopic = QStringLiteral("realtime:plumora-community-chat");

LocalBackendOptions hostileOptions()
{
    LocalBackendOptions options;
    options.apiKey = hostileKey;
    options.jwtSecret = QByteArray(64, 'h');
    options.maxRequestBytes = 1024 * 1024;
    options.maxRequestsPerSecond = 100000;
    options.idleConnectionLimit = 11s;
    options.keylessConnectionLimit = 3s;
    options.maxKeylessConnections = 3;
    options.maxWebSocketQueuedBytes = 256 * 1024;
    options.chatModel.discoveryUrls.clear();
    return options;
}

class LocalBackendHostileCallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend = std::make_unique<LocalBackend>(hostileOptions(), clock, network);
        server = std::make_unique<LocalBackendServer>(*backend);
        ASSERT_TRUE(server->start());
    }

    std::unique_ptr<QNetworkReply> post(const QString& path, const QByteArray& body)
    {
        QNetworkRequest request(QUrl(server->baseUrl().toString() + path));
        request.setRawHeader("apikey", hostileKey);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(network.post(request, body));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        return reply;
    }

    static int status(const QNetworkReply& reply)
    {
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    QString tokenFor(const char* userId) const
    {
        return QString::fromLatin1(backend->jwt().sign(Json{
            {"sub", userId}, {"role", "authenticated"}, {"exp", clock.now().toSecsSinceEpoch() + 3600}}));
    }

    VirtualClock clock;
    QNetworkAccessManager network;
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<LocalBackendServer> server;
};

// The body that once took the whole program down: the key, then 100,000 arrays one inside the
// other (200 KB).
TEST_F(LocalBackendHostileCallerTest, ADeeplyNestedBodyIsRefusedAndTheServerStaysUp)
{
    const QByteArray deep = R"({"message":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + '}';
    struct Case
    {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"a table", QStringLiteral("/rest/v1/feedback")},
        {"sign-up", QStringLiteral("/auth/v1/signup")},
        {"a function", QStringLiteral("/rest/v1/rpc/plumora_send_community_chat_message")},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const auto refused = post(row.path, deep);
        EXPECT_EQ(status(*refused), 400) << refused->readAll().toStdString();
    }
    const auto next = post(QStringLiteral("/rest/v1/feedback"), R"({"message":"still here"})");
    EXPECT_EQ(next->error(), QNetworkReply::NoError) << next->readAll().toStdString();
}

// The same nesting as a broadcast to a room with another member in it, which the server would
// otherwise copy and write out again.
TEST_F(LocalBackendHostileCallerTest, ADeeplyNestedRealtimeFrameIsAnsweredAsMalformed)
{
    RecordingRealtimeSocket caller(server->port(), hostileKey);
    RecordingRealtimeSocket member(server->port(), hostileKey);
    ASSERT_TRUE(caller.opened() && member.opened());
    const QString room = QStringLiteral("realtime:room");
    ASSERT_EQ(caller.join(room, QStringLiteral("1")), "ok");
    ASSERT_EQ(member.join(room, QStringLiteral("1")), "ok");
    caller.frames.clear();
    caller.socket.sendTextMessage(
        QStringLiteral(R"({"topic":"realtime:room","event":"broadcast","ref":"1","payload":{"a":)") +
        QString(100000, u'[') + QString(100000, u']') + QStringLiteral("}}"));
    // Nothing of the frame can be read, its ref neither: the refusal goes out on the socket's
    // own topic.
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(caller.frames.begin(), caller.frames.end(), [](const Json& frame) {
            return frame.value("event", "") == "phx_reply" &&
                   frame.at("payload").value("status", "") == "error";
        });
    })) << "the frame was not answered";
    caller.send(QStringLiteral("phoenix"), "heartbeat", Json::object(), QStringLiteral("2"));
    const std::optional<Json> heartbeat = caller.replyTo(QStringLiteral("2"));
    ASSERT_TRUE(heartbeat) << "the connection stopped answering";
    EXPECT_EQ(heartbeat->at("payload").value("status", ""), "ok");
    EXPECT_TRUE(member.broadcasts(room).empty());
}

// Only the server's send function speaks on the community channel: a member's broadcast there,
// of a new message or a deletion in anyone's name, reaches nobody.
TEST_F(LocalBackendHostileCallerTest, AMembersBroadcastOnTheCommunityChannelIsRefused)
{
    RecordingRealtimeSocket forger(server->port(), hostileKey);
    RecordingRealtimeSocket listener(server->port(), hostileKey);
    ASSERT_TRUE(forger.opened() && listener.opened());
    ASSERT_EQ(forger.join(hostileCommunityTopic, QStringLiteral("1"), tokenFor("forger")), "ok");
    ASSERT_EQ(listener.join(hostileCommunityTopic, QStringLiteral("1"), tokenFor("listener")), "ok");

    const Json upsert{{"type", "broadcast"},
                      {"event", "chat_message_upsert"},
                      {"payload", {{"id", "forged"}, {"user_id", "listener"}, {"body", "I said this"}}}};
    const Json removal{
        {"type", "broadcast"}, {"event", "chat_message_delete"}, {"payload", {{"id", "real"}}}};
    forger.send(hostileCommunityTopic, "broadcast", upsert, QStringLiteral("2"));
    forger.send(hostileCommunityTopic, "broadcast", removal, QStringLiteral("3"));
    for (const char* ref : {"2", "3"}) {
        const std::optional<Json> answer = forger.replyTo(QString::fromLatin1(ref));
        ASSERT_TRUE(answer) << "no answer to broadcast " << ref;
        EXPECT_EQ(answer->at("payload").value("status", ""), "error");
        EXPECT_THAT(answer->at("payload").at("response").value("reason", ""),
                    ::testing::HasSubstr("Unauthorized"));
    }

    // What the server sends itself still goes out, and is the first the listener hears.
    EXPECT_EQ(backend->realtime().broadcast(hostileCommunityTopic, QStringLiteral("chat_message_upsert"),
                                            Json{{"id", "real"}}),
              2);
    ASSERT_TRUE(waitUntil([&] { return !listener.broadcasts(hostileCommunityTopic).empty(); }));
    const std::vector<Json> heard = listener.broadcasts(hostileCommunityTopic);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front().at("payload"), (Json{{"id", "real"}}));
}

// Elsewhere members still broadcast to each other.
TEST_F(LocalBackendHostileCallerTest, MembersStillBroadcastOnOtherChannels)
{
    RecordingRealtimeSocket sender(server->port(), hostileKey);
    RecordingRealtimeSocket listener(server->port(), hostileKey);
    ASSERT_TRUE(sender.opened() && listener.opened());
    const QString room = QStringLiteral("realtime:room");
    ASSERT_EQ(sender.join(room, QStringLiteral("1")), "ok");
    ASSERT_EQ(listener.join(room, QStringLiteral("1")), "ok");
    sender.send(room, "broadcast", Json{{"type", "broadcast"}, {"event", "ping"}, {"payload", {{"n", 1}}}},
                QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return !listener.broadcasts(room).empty(); }));
}

// A raw connection that sends what a test tells it and nothing else.
class SilentConnection
{
public:
    explicit SilentConnection(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }

    bool connected()
    {
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool closedByServer()
    {
        return waitUntil([this] {
            socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        });
    }
    bool answered()
    {
        return waitUntil([this] { return socket.bytesAvailable() > 0; }) && !socket.readAll().isEmpty();
    }

    QTcpSocket socket;
};

class LocalBackendKeylessConnectionTest : public LocalBackendHostileCallerTest
{
protected:
    bool deadlineArmed(Duration expected)
    {
        return waitUntil([&] { return clock.nextDueIn() == expected; });
    }

    static QByteArray get(const QByteArray& key)
    {
        return "GET /rest/v1/feedback HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
               (key.isEmpty() ? QByteArray() : "apikey: " + key + "\r\n") + "\r\n";
    }

    const Duration keyless = hostileOptions().keylessConnectionLimit;
    const Duration idle = hostileOptions().idleConnectionLimit;
};

// Until a request brings the key a connection has the short bound, a refused request included;
// once one has, the ordinary idle bound.
TEST_F(LocalBackendKeylessConnectionTest, AConnectionWithoutTheKeyIsClosedSoon)
{
    struct Case
    {
        const char* name;
        QByteArray request;
        Duration bound;
    };
    const Case cases[] = {
        {"nothing sent", {}, keyless},
        {"a request without the key", get({}), keyless},
        {"a request with a wrong key", get("wrong"), keyless},
        {"a request with the key", get(hostileKey), idle},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        SilentConnection caller(server->port());
        ASSERT_TRUE(caller.connected());
        if (!row.request.isEmpty()) {
            caller.socket.write(row.request);
            ASSERT_TRUE(caller.answered());
        }
        ASSERT_TRUE(deadlineArmed(row.bound));
        clock.advance(row.bound - 1s);
        EXPECT_EQ(caller.socket.state(), QAbstractSocket::ConnectedState);
        clock.advance(1s);
        EXPECT_TRUE(caller.closedByServer());
    }
}

// Callers without the key may hold only a few descriptors: one more closes the oldest, and the
// program's own requests keep being answered however many such sockets come.
TEST_F(LocalBackendKeylessConnectionTest, TooManyConnectionsWithoutTheKeyCloseTheOldest)
{
    const int cap = hostileOptions().maxKeylessConnections;
    std::vector<std::unique_ptr<SilentConnection>> callers;
    for (int index = 0; index < cap + 2; ++index) {
        callers.push_back(std::make_unique<SilentConnection>(server->port()));
        ASSERT_TRUE(callers.back()->connected());
        // Each is taken in before the next comes, so which is oldest is known.
        ASSERT_TRUE(waitUntil([&] {
            return server->listener()->findChildren<QTcpSocket*>().size() >=
                   std::min<qsizetype>(index + 1, cap);
        }));
    }
    EXPECT_TRUE(callers[0]->closedByServer());
    EXPECT_TRUE(callers[1]->closedByServer());
    for (int index = 2; index < cap + 2; ++index)
        EXPECT_EQ(callers[std::size_t(index)]->socket.state(), QAbstractSocket::ConnectedState) << index;

    const auto answer = post(QStringLiteral("/rest/v1/feedback"), R"({"message":"through"})");
    EXPECT_EQ(answer->error(), QNetworkReply::NoError) << answer->readAll().toStdString();
}

// A caller that stops reading is dropped once its queue passes the bound, rather than the
// server keeping all that is sent to it.
TEST_F(LocalBackendHostileCallerTest, AWebSocketThatNeverReadsIsDroppedAtItsQueueBound)
{
    RecordingRealtimeSocket stalled(server->port(), hostileKey);
    ASSERT_TRUE(stalled.opened());
    const QString room = QStringLiteral("realtime:room");
    ASSERT_EQ(stalled.join(room, QStringLiteral("1")), "ok");
    // Qt stops taking bytes off the kernel once this much waits unread.
    stalled.socket.setReadBufferSize(1024);
    ASSERT_EQ(backend->realtime().connectionCount(), 1);

    const Json big{{"text", std::string(64 * 1024, 'x')}};
    // Far more than the bound and every buffer of the kernel between the two ends. The caller
    // reads nothing, so only the server's side sees the connection go.
    const auto dropped = [&] { return backend->realtime().connectionCount() == 0; };
    for (int sent = 0; sent < 2000 && !dropped(); ++sent) {
        backend->realtime().broadcast(room, QStringLiteral("flood"), big);
        waitUntil([] { return false; }, 1ms);
    }
    EXPECT_TRUE(waitUntil(dropped)) << "the server kept queueing";
}

} // namespace
} // namespace plumora
