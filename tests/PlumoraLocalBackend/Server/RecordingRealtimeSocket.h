#pragma once

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/EventLoopWait.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebSocket>

#include <optional>
#include <string>
#include <vector>

namespace plumora::testing {

// A realtime connection to the local backend's real server that keeps every frame the server
// sent it, in the 1.0.0 object form.
class RecordingRealtimeSocket
{
public:
    RecordingRealtimeSocket(quint16 port, const QByteArray& key)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { frames.push_back(parseJson(text.toUtf8())); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/realtime/v1/websocket?apikey=%2&vsn=1.0.0")
                             .arg(port)
                             .arg(QString::fromLatin1(key))));
    }

    bool opened()
    {
        return waitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState; });
    }

    void send(const QString& topic, const char* event, const Json& payload, const QString& ref)
    {
        const Json message{{"topic", topic.toStdString()},
                           {"event", event},
                           {"payload", payload},
                           {"ref", ref.toStdString()},
                           {"join_ref", ref.toStdString()}};
        socket.sendTextMessage(QString::fromStdString(message.dump()));
    }

    // Joins `topic` (privately with a user's token) and answers the reply's status.
    std::string join(const QString& topic, const QString& ref, const QString& token = {})
    {
        const Json payload{{"config",
                            {{"broadcast", {{"ack", false}, {"self", false}}},
                             {"presence", {{"key", ""}}},
                             {"private", !token.isEmpty()}}},
                           {"access_token", token.toStdString()}};
        send(topic, "phx_join", payload, ref);
        const std::optional<Json> answer = replyTo(ref);
        return answer ? answer->at("payload").value("status", "") : "(no reply)";
    }

    // Waits for the reply to the message of `ref`.
    std::optional<Json> replyTo(const QString& ref)
    {
        std::optional<Json> found;
        waitUntil([&] {
            for (const Json& frame : frames)
                if (frame.value("event", "") == "phx_reply" &&
                    frame.value("ref", Json()) == ref.toStdString())
                    found.emplace(frame);
            return found.has_value();
        });
        return found;
    }

    // The frames of `event` on `topic` so far.
    std::vector<Json> events(const QString& topic, const char* event) const
    {
        std::vector<Json> heard;
        for (const Json& frame : frames)
            if (frame.value("event", "") == event && frame.value("topic", "") == topic.toStdString())
                heard.push_back(frame);
        return heard;
    }

    std::vector<Json> broadcasts(const QString& topic) const
    {
        std::vector<Json> heard;
        for (const Json& frame : events(topic, "broadcast"))
            heard.push_back(frame.at("payload"));
        return heard;
    }

    QWebSocket socket;
    std::vector<Json> frames;
};

} // namespace plumora::testing
