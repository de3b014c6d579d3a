// The realtime socket in both protocol forms, over the real loopback server: the JSON objects
// of "1.0.0" and the arrays [join_ref, ref, topic, event, payload] of "2.0.0", by the "vsn" a
// client opens the socket with, and the binary user broadcasts of "2.0.0".

#include "HostedFormFixture.h"

#include "PlumoraAppSupport/Json.h"

#include <QWebSocket>

#include <gtest/gtest.h>

#include <vector>

namespace plumora::testing {
namespace {

// A socket that keeps every frame it was sent.
class RecordingSocket
{
public:
    RecordingSocket()
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { frames.push_back(parseJson(text.toUtf8())); });
        QObject::connect(&socket, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& bytes) { binaryFrames.push_back(bytes); });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
    }

    bool open(const QUrl& url)
    {
        socket.open(url);
        return waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState || closed; }) &&
               !closed;
    }
    void send(const Json& frame) { socket.sendTextMessage(QString::fromStdString(frame.dump())); }
    // Waits for the frame after the `count` already seen.
    Json next(std::size_t& seen)
    {
        EXPECT_TRUE(waitUntil([&] { return frames.size() > seen; }));
        return frames.size() > seen ? frames[seen++] : Json();
    }

    QWebSocket socket;
    std::vector<Json> frames;
    std::vector<QByteArray> binaryFrames;
    bool closed = false;
};

class HostedRealtimeVersion : public HostedFormTest
{
protected:
    QUrl socketUrl(const QString& vsn) const
    {
        QString query = QStringLiteral("apikey=") + QString::fromLatin1(hostedFormKey);
        if (!vsn.isNull())
            query += QStringLiteral("&vsn=") + vsn;
        return QUrl(
            QStringLiteral("ws://127.0.0.1:%1/realtime/v1/websocket?%2").arg(server->port()).arg(query));
    }

    static Json joinPayload(bool self = true, bool ack = false)
    {
        return Json{{"config",
                     {{"broadcast", {{"self", self}, {"ack", ack}}},
                      {"presence", {{"key", ""}}},
                      {"postgres_changes", Json::array()},
                      {"private", false}}},
                    {"access_token", hostedFormKey.toStdString()}};
    }
};

TEST_F(HostedRealtimeVersion, AnArrayClientIsAnsweredInArraysAndAnObjectClientInObjects)
{
    RecordingSocket arrays;
    ASSERT_TRUE(arrays.open(socketUrl(QStringLiteral("2.0.0"))));
    RecordingSocket objects;
    ASSERT_TRUE(objects.open(socketUrl(QStringLiteral("1.0.0"))));
    std::size_t arraysSeen = 0;
    std::size_t objectsSeen = 0;

    arrays.send(Json::array({"1", "1", "realtime:room", "phx_join", joinPayload()}));
    EXPECT_EQ(arrays.next(arraysSeen), Json::parse(R"(["1","1","realtime:room","phx_reply",
        {"status":"ok","response":{"postgres_changes":[]}}])"));
    EXPECT_EQ(arrays.next(arraysSeen), Json::parse(R"(["1",null,"realtime:room","presence_state",{}])"));

    objects.send(Json{{"topic", "realtime:room"},
                      {"event", "phx_join"},
                      {"payload", joinPayload()},
                      {"ref", "7"},
                      {"join_ref", "7"}});
    EXPECT_EQ(objects.next(objectsSeen), Json::parse(R"({"topic":"realtime:room","event":"phx_reply",
        "payload":{"status":"ok","response":{"postgres_changes":[]}},"ref":"7","join_ref":"7"})"));
    objects.next(objectsSeen); // its presence state

    // A broadcast sent as an array reaches both members, each in its own form.
    const Json wave{{"type", "broadcast"}, {"event", "wave"}, {"payload", {{"hand", "left"}}}};
    arrays.send(Json::array({"1", "2", "realtime:room", "broadcast", wave}));
    EXPECT_EQ(arrays.next(arraysSeen), Json::array({nullptr, nullptr, "realtime:room", "broadcast", wave}));
    EXPECT_EQ(objects.next(objectsSeen), (Json{{"topic", "realtime:room"},
                                               {"event", "broadcast"},
                                               {"payload", wave},
                                               {"ref", nullptr},
                                               {"join_ref", nullptr}}));

    arrays.send(Json::array({nullptr, "3", "phoenix", "heartbeat", Json::object()}));
    EXPECT_EQ(arrays.next(arraysSeen),
              Json::parse(R"([null,"3","phoenix","phx_reply",{"status":"ok","response":{}}])"));

    arrays.send(Json::array({"1", "4", "realtime:room", "phx_leave", Json::object()}));
    EXPECT_EQ(arrays.next(arraysSeen),
              Json::parse(R"(["1","4","realtime:room","phx_reply",{"status":"ok","response":{}}])"));
    EXPECT_EQ(arrays.next(arraysSeen), Json::parse(R"(["1",null,"realtime:room","phx_close",{}])"));
}

TEST_F(HostedRealtimeVersion, AFrameInTheOtherFormIsAnsweredAsMalformedInTheSocketsOwn)
{
    RecordingSocket arrays;
    ASSERT_TRUE(arrays.open(socketUrl(QStringLiteral("2.0.0"))));
    std::size_t seen = 0;
    arrays.send(
        Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "1"}});
    const Json answer = arrays.next(seen);
    ASSERT_TRUE(answer.is_array()) << answer.dump();
    EXPECT_EQ(answer.at(2), "phoenix");
    EXPECT_EQ(answer.at(3), "phx_reply");
    EXPECT_EQ(answer.at(4).value("status", ""), "error");

    // Too short to be a message, and then a sound one: the socket stays open.
    arrays.send(Json::array({nullptr, "2", "phoenix"}));
    EXPECT_EQ(arrays.next(seen).at(4).value("status", ""), "error");
    arrays.send(Json::array({nullptr, "3", "phoenix", "heartbeat", Json::object()}));
    EXPECT_EQ(arrays.next(seen).at(1), "3");
    EXPECT_FALSE(arrays.closed);
}

// Binary user broadcasts ---------------------------------------------------------------------

// The push a client of the second version sends: kind 3, the five lengths and the encoding,
// the fields, the payload.
QByteArray binaryUserBroadcastPush(const QByteArray& joinRef, const QByteArray& ref, const QByteArray& topic,
                                   const QByteArray& event, char encoding, const QByteArray& payload,
                                   const QByteArray& metadata = {})
{
    QByteArray frame;
    frame += char(3);
    for (const QByteArray* field : {&joinRef, &ref, &topic, &event, &metadata})
        frame += char(field->size());
    frame += encoding;
    frame += joinRef + ref + topic + event + metadata + payload;
    return frame;
}

// The broadcast the server relays: kind 4, the lengths of topic, event and metadata, the
// encoding, the fields, the payload.
QByteArray binaryUserBroadcastFrame(const QByteArray& topic, const QByteArray& event, char encoding,
                                    const QByteArray& payload)
{
    QByteArray frame;
    frame += char(4);
    frame += char(topic.size());
    frame += char(event.size());
    frame += char(0);
    frame += encoding;
    frame += topic + event + payload;
    return frame;
}

constexpr char binaryPayloadRaw = 0;
constexpr char binaryPayloadJson = 1;
const QByteArray binarySampleBytes("\x00\x01\xfe\xff[\"", 6);

class HostedRealtimeBinary : public HostedRealtimeVersion
{
protected:
    // A socket of `vsn` joined to "realtime:room" with its join ref "1".
    void joinRoom(RecordingSocket& client, const QString& vsn, bool self = false, bool ack = false)
    {
        ASSERT_TRUE(client.open(socketUrl(vsn)));
        if (vsn == QLatin1String("1.0.0"))
            client.send(Json{{"topic", "realtime:room"},
                             {"event", "phx_join"},
                             {"payload", joinPayload(self, ack)},
                             {"ref", "1"},
                             {"join_ref", "1"}});
        else
            client.send(Json::array({"1", "1", "realtime:room", "phx_join", joinPayload(self, ack)}));
        // The reply and the presence state.
        ASSERT_TRUE(waitUntil([&] { return client.frames.size() >= 2; }));
    }

    static bool receivedBinary(RecordingSocket& client, std::size_t count)
    {
        return waitUntil([&] { return client.binaryFrames.size() >= count; });
    }
};

TEST_F(HostedRealtimeBinary, TwoClientsOfTheSecondVersionBroadcastBinaryFramesToEachOther)
{
    RecordingSocket ada;
    joinRoom(ada, QStringLiteral("2.0.0"), false, true);
    RecordingSocket bob;
    joinRoom(bob, QStringLiteral("2.0.0"));
    std::size_t adaSeen = ada.frames.size();

    ada.socket.sendBinaryMessage(
        binaryUserBroadcastPush("1", "2", "realtime:room", "chunk", binaryPayloadRaw, binarySampleBytes));
    ASSERT_TRUE(receivedBinary(bob, 1));
    EXPECT_EQ(bob.binaryFrames[0],
              binaryUserBroadcastFrame("realtime:room", "chunk", binaryPayloadRaw, binarySampleBytes));
    // Acknowledged in text, as every reply.
    EXPECT_EQ(ada.next(adaSeen),
              Json::parse(R"(["1","2","realtime:room","phx_reply",{"status":"ok","response":{}}])"));

    bob.socket.sendBinaryMessage(binaryUserBroadcastPush("1", "2", "realtime:room", "wave", binaryPayloadJson,
                                                         R"({"hand":"left"})", R"({"k":1})"));
    ASSERT_TRUE(receivedBinary(ada, 1));
    EXPECT_EQ(ada.binaryFrames[0],
              binaryUserBroadcastFrame("realtime:room", "wave", binaryPayloadJson, R"({"hand":"left"})"));
    // Neither asked for its own broadcasts back.
    EXPECT_EQ(bob.binaryFrames.size(), 1u);
    EXPECT_EQ(ada.binaryFrames.size(), 1u);
}

TEST_F(HostedRealtimeBinary, AClientOfTheFirstVersionHearsAJsonPushAsText)
{
    RecordingSocket ada;
    joinRoom(ada, QStringLiteral("2.0.0"));
    RecordingSocket old;
    joinRoom(old, QStringLiteral("1.0.0"));
    std::size_t oldSeen = old.frames.size();

    // Bytes have no text form: only the JSON push reaches it.
    ada.socket.sendBinaryMessage(
        binaryUserBroadcastPush("1", "2", "realtime:room", "chunk", binaryPayloadRaw, binarySampleBytes));
    ada.socket.sendBinaryMessage(
        binaryUserBroadcastPush("1", "3", "realtime:room", "wave", binaryPayloadJson, R"({"hand":"left"})"));
    EXPECT_EQ(old.next(oldSeen),
              (Json{{"topic", "realtime:room"},
                    {"event", "broadcast"},
                    {"payload", {{"type", "broadcast"}, {"event", "wave"}, {"payload", {{"hand", "left"}}}}},
                    {"ref", nullptr},
                    {"join_ref", nullptr}}));
    EXPECT_TRUE(old.binaryFrames.empty());
}

struct BadBinaryFrameCase
{
    const char* name;
    QByteArray frame;
};

class HostedRealtimeBadBinary : public HostedRealtimeBinary,
                                public ::testing::WithParamInterface<BadBinaryFrameCase>
{
};

TEST_P(HostedRealtimeBadBinary, IsRefusedAndTheSocketKeepsWorking)
{
    RecordingSocket ada;
    joinRoom(ada, QStringLiteral("2.0.0"), true);
    RecordingSocket bob;
    joinRoom(bob, QStringLiteral("2.0.0"));
    std::size_t adaSeen = ada.frames.size();

    ada.socket.sendBinaryMessage(GetParam().frame);
    const Json answer = ada.next(adaSeen);
    ASSERT_TRUE(answer.is_array()) << answer.dump();
    EXPECT_EQ(answer.at(3), "phx_reply");
    EXPECT_EQ(answer.at(4).value("status", ""), "error") << answer.dump();

    ada.send(Json::array({nullptr, "9", "phoenix", "heartbeat", Json::object()}));
    EXPECT_EQ(ada.next(adaSeen).at(1), "9");
    EXPECT_FALSE(ada.closed);
    EXPECT_TRUE(bob.binaryFrames.empty());
    EXPECT_TRUE(ada.binaryFrames.empty());
}

QByteArray binaryFrameCutShort(QByteArray frame)
{
    frame.chop(1);
    return frame;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostedRealtimeBadBinary,
    ::testing::Values(
        BadBinaryFrameCase{"empty", QByteArray()},
        BadBinaryFrameCase{"theServersKind", binaryUserBroadcastFrame("realtime:room", "chunk",
                                                                      binaryPayloadRaw, binarySampleBytes)},
        BadBinaryFrameCase{"fieldsPastTheEnd",
                           binaryFrameCutShort(binaryUserBroadcastPush("1", "2", "realtime:room", "chunk",
                                                                       binaryPayloadRaw, {}))},
        BadBinaryFrameCase{"anUnknownEncoding",
                           binaryUserBroadcastPush("1", "2", "realtime:room", "chunk", 2, binarySampleBytes)},
        BadBinaryFrameCase{"jsonThatDoesNotParse", binaryUserBroadcastPush("1", "2", "realtime:room", "chunk",
                                                                           binaryPayloadJson, "{\"open")},
        BadBinaryFrameCase{"metadataThatDoesNotParse",
                           binaryUserBroadcastPush("1", "2", "realtime:room", "chunk", binaryPayloadRaw,
                                                   binarySampleBytes, "{")},
        BadBinaryFrameCase{"noEvent", binaryUserBroadcastPush("1", "2", "realtime:room", "", binaryPayloadRaw,
                                                              binarySampleBytes)},
        BadBinaryFrameCase{"aTopicNotJoined", binaryUserBroadcastPush("1", "2", "realtime:elsewhere", "chunk",
                                                                      binaryPayloadRaw, binarySampleBytes)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostedRealtimeBinary, AClientOfTheFirstVersionSendsNoBinaryFrames)
{
    RecordingSocket old;
    joinRoom(old, QStringLiteral("1.0.0"), true);
    std::size_t seen = old.frames.size();
    old.socket.sendBinaryMessage(
        binaryUserBroadcastPush("1", "2", "realtime:room", "chunk", binaryPayloadRaw, binarySampleBytes));
    const Json answer = old.next(seen);
    EXPECT_EQ(answer.value("event", ""), "phx_reply");
    EXPECT_EQ(answer.at("payload").value("status", ""), "error");
    EXPECT_TRUE(old.binaryFrames.empty());
    EXPECT_FALSE(old.closed);
}

struct VersionCase
{
    const char* name;
    const char* vsn; // null: none sent
    bool opens;
    bool arrays;
};

class HostedRealtimeVersionCases : public HostedRealtimeVersion,
                                   public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(HostedRealtimeVersionCases, TheVersionAskedForIsSpokenOrTheSocketRefused)
{
    const VersionCase& c = GetParam();
    RecordingSocket client;
    const bool opened = client.open(socketUrl(c.vsn ? QString::fromLatin1(c.vsn) : QString()));
    if (!c.opens) {
        ASSERT_TRUE(waitUntil([&] { return client.closed; }));
        EXPECT_EQ(client.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        EXPECT_EQ(client.socket.closeReason(), QStringLiteral("unsupported protocol version"));
        return;
    }
    ASSERT_TRUE(opened);
    std::size_t seen = 0;
    if (c.arrays)
        client.send(Json::array({nullptr, "1", "phoenix", "heartbeat", Json::object()}));
    else
        client.send(
            Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "1"}});
    const Json answer = client.next(seen);
    EXPECT_EQ(answer.is_array(), c.arrays) << answer.dump();
    EXPECT_EQ(c.arrays ? answer.at(1) : answer.at("ref"), "1");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostedRealtimeVersionCases,
                         ::testing::Values(VersionCase{"noneIsTheFirst", nullptr, true, false},
                                           VersionCase{"first", "1.0.0", true, false},
                                           VersionCase{"second", "2.0.0", true, true},
                                           VersionCase{"aPatchOfTheSecond", "2.0.1", true, true},
                                           VersionCase{"aLaterMajor", "3.0.0", false, false},
                                           VersionCase{"aMinorNotSpoken", "2.1.0", false, false},
                                           VersionCase{"notAVersion", "two", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
