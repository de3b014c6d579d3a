#pragma once

#include "PlumoraLocalBackend/Auth/LocalJwt.h"
#include "PlumoraLocalBackend/Realtime/LocalRealtimeHub.h"
#include "TestSupport/VirtualClockTest.h"

#include <QUrlQuery>

#include <memory>
#include <optional>
#include <vector>

namespace plumora::testing {

// A connection that keeps what the hub sent it.
class RecordingRealtimePeer : public LocalRealtimePeer
{
public:
    void sendText(const QString& text) override { frames.push_back(parseJson(text.toUtf8())); }
    void sendBinary(const QByteArray& bytes) override { binaryFrames.push_back(bytes); }
    void close(int code, const QString& reason) override { closedWith = std::make_pair(code, reason); }

    // The frames of `event` on `topic`, in order.
    std::vector<Json> sent(const QString& topic, const QString& event) const
    {
        std::vector<Json> matching;
        for (const Json& frame : frames)
            if (frame.value("topic", "") == topic.toStdString() &&
                frame.value("event", "") == event.toStdString())
                matching.push_back(frame);
        return matching;
    }
    // The reply to the message of `ref`.
    std::optional<Json> replyTo(const QString& ref) const
    {
        for (const Json& frame : frames)
            if (frame.value("event", "") == "phx_reply" && frame.value("ref", Json()) == ref.toStdString())
                return std::optional<Json>(std::in_place, frame);
        return std::nullopt;
    }

    std::vector<Json> frames;
    std::vector<QByteArray> binaryFrames;
    std::optional<std::pair<int, QString>> closedWith;
};

class RealtimeHubTest : public VirtualClockTest
{
protected:
    static constexpr auto key = "install-key";
    static inline const QString room = QStringLiteral("realtime:room");

    RealtimeHubTest() { hub.setRecording(true); }

    struct Client
    {
        std::unique_ptr<RecordingRealtimePeer> peer = std::make_unique<RecordingRealtimePeer>();
        int id = 0;
    };

    Client connect()
    {
        Client client;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("apikey"), QString::fromLatin1(key));
        query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
        client.id = hub.open(*client.peer, query);
        return client;
    }

    // A signed-in user's token that runs out after `lifetime`.
    QString tokenFor(const QString& userId, Duration lifetime = seconds(3600)) const
    {
        Json claims = Json::object();
        claims["sub"] = userId.toStdString();
        claims["role"] = "authenticated";
        claims["exp"] = clock.now().toSecsSinceEpoch() + qint64(toSeconds(lifetime));
        return QString::fromLatin1(jwt.sign(claims));
    }

    void send(const Client& client, const QString& topic, const QString& event, const Json& payload,
              const QString& ref, const QString& joinRef = {})
    {
        Json message = Json::object();
        message["topic"] = topic.toStdString();
        message["event"] = event.toStdString();
        message["payload"] = payload;
        message["ref"] = ref.toStdString();
        message["join_ref"] = joinRef.isEmpty() ? Json() : Json(joinRef.toStdString());
        hub.receive(client.id, QString::fromStdString(message.dump()));
    }

    struct JoinConfig
    {
        bool isPrivate = false;
        bool self = false;
        bool ack = false;
        QString presenceKey;
    };

    // Sends the client's join as RealtimeClient does and answers the reply's status.
    QString join(const Client& client, const QString& topic, const QString& token, JoinConfig config,
                 const QString& ref = QStringLiteral("1"))
    {
        Json payload = Json::object();
        payload["config"] = Json{{"broadcast", {{"ack", config.ack}, {"self", config.self}}},
                                 {"presence", {{"key", config.presenceKey.toStdString()}}},
                                 {"postgres_changes", Json::array()},
                                 {"private", config.isPrivate}};
        payload["access_token"] = token.toStdString();
        send(client, topic, QStringLiteral("phx_join"), payload, ref, ref);
        const std::optional<Json> reply = client.peer->replyTo(ref);
        return reply ? QString::fromStdString(reply->at("payload").value("status", "")) : QString();
    }

    QString joinRefusal(const Client& client, const QString& topic, const QString& token, JoinConfig config)
    {
        join(client, topic, token, config, QStringLiteral("9"));
        const std::optional<Json> reply = client.peer->replyTo(QStringLiteral("9"));
        if (!reply)
            return QStringLiteral("(no reply)");
        return QString::fromStdString(reply->at("payload").at("response").value("reason", ""));
    }

    LocalJwt jwt{QByteArray("secret for tests")};
    LocalRealtimeHub hub{{.jwt = jwt, .clock = clock}};
};

} // namespace plumora::testing
