#include "TestSupport/LoopbackServer.h"

#include <QNetworkRequest>
#include <QTcpServer>

// The loopback server's WebSocket half: scripted greetings, answers and pushes, the relay to a
// server behind it, and pausing the listener.

namespace plumora::testing {

Json WebSocketMessage::json() const
{
    return parseJson(payload);
}

WebSocketAction WebSocketAction::text(const QString& text)
{
    return {Kind::sendText, text.toUtf8()};
}

WebSocketAction WebSocketAction::json(const Json& value)
{
    return {Kind::sendText, QByteArray::fromStdString(value.dump())};
}

WebSocketAction WebSocketAction::binary(QByteArray payload)
{
    return {Kind::sendBinary, std::move(payload)};
}

WebSocketAction WebSocketAction::close(int code, QString reason)
{
    WebSocketAction action{Kind::close};
    action.closeCode = code;
    action.closeReason = std::move(reason);
    return action;
}

void LoopbackServer::onWebSocketConnect(WebSocketActions actions)
{
    m_onConnect = std::move(actions);
}

void LoopbackServer::onWebSocketMessage(WebSocketMessageMatch match, WebSocketActions actions, Repeat repeat)
{
    onWebSocketMessage(
        std::move(match), [actions = std::move(actions)](const WebSocketMessage&) { return actions; },
        repeat);
}

void LoopbackServer::onWebSocketMessage(WebSocketMessageMatch match, WebSocketReplyFunction reply,
                                        Repeat repeat)
{
    m_messageRules.push_back({std::move(match), std::move(reply), repeat});
}

void LoopbackServer::acceptWebSockets()
{
    while (std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection()) {
        const int index = int(m_sockets.size());
        WebSocketConnection info;
        info.requestUrl = socket->requestUrl();
        const QNetworkRequest handshake = socket->request();
        const auto names = handshake.rawHeaderList();
        for (const QByteArray& name : names)
            info.headers.emplaceBack(name, handshake.rawHeader(name));

        QWebSocket* raw = socket.get();
        connect(raw, &QWebSocket::textMessageReceived, this, [this, index](const QString& message) {
            receiveWebSocketMessage(index, message.toUtf8(), false);
        });
        connect(raw, &QWebSocket::binaryMessageReceived, this,
                [this, index](const QByteArray& message) { receiveWebSocketMessage(index, message, true); });
        connect(raw, &QWebSocket::disconnected, this, [this, index] {
            m_connectionInfo[index].open = false;
            m_connectionInfo[index].closeCode = int(m_sockets[index]->closeCode());
            if (m_relay)
                m_relay->closed(index);
        });
        m_sockets.push_back(std::move(socket));
        m_connectionInfo.push_back(std::move(info));
        if (m_relay)
            m_relay->opened(index, m_connectionInfo.back());
        performOn(index, m_onConnect);
        Q_EMIT webSocketConnected();
    }
}

void LoopbackServer::receiveWebSocketMessage(int connection, QByteArray payload, bool binary)
{
    m_messages.push_back({connection, std::move(payload), binary, QDateTime::currentDateTimeUtc()});
    const WebSocketMessage message = m_messages.back();
    try {
        bool answered = false;
        for (auto rule = m_messageRules.begin(); rule != m_messageRules.end(); ++rule) {
            if (!rule->match(message))
                continue;
            const WebSocketReplyFunction reply = rule->reply;
            if (rule->repeat == Repeat::once)
                m_messageRules.erase(rule);
            performOn(connection, reply(message));
            answered = true;
            break;
        }
        if (!answered && m_relay)
            m_relay->received(connection, message);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "Answering the WebSocket message \"" << message.payload.toStdString()
                      << "\" threw: " << error.what();
    }
    Q_EMIT webSocketMessageReceived();
}

void LoopbackServer::performOn(int connection, const WebSocketActions& actions)
{
    for (const WebSocketAction& action : actions) {
        QWebSocket* socket = m_sockets[connection].get();
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
        switch (action.kind) {
        case WebSocketAction::Kind::sendText:
            socket->sendTextMessage(QString::fromUtf8(action.payload));
            break;
        case WebSocketAction::Kind::sendBinary:
            socket->sendBinaryMessage(action.payload);
            break;
        case WebSocketAction::Kind::close:
            socket->close(static_cast<QWebSocketProtocol::CloseCode>(action.closeCode), action.closeReason);
            break;
        }
    }
}

void LoopbackServer::sendWebSocketText(int connection, const QString& text)
{
    performOn(connection, {WebSocketAction::text(text)});
}

void LoopbackServer::sendWebSocketBinary(int connection, const QByteArray& bytes)
{
    performOn(connection, {WebSocketAction::binary(bytes)});
}

void LoopbackServer::closeWebSocket(int connection, int code, const QString& reason)
{
    performOn(connection, {WebSocketAction::close(code, reason)});
}

void LoopbackServer::pause()
{
    for (QTcpServer* server : servers())
        server->close();
}

bool LoopbackServer::resume()
{
    bool listening = true;
    for (QTcpServer* server : servers())
        listening = (server->isListening() || server->listen(QHostAddress::LocalHost, m_port)) && listening;
    return listening;
}

void LoopbackServer::perform(const WebSocketAction& action)
{
    for (int connection = 0; connection < int(m_sockets.size()); ++connection)
        performOn(connection, {action});
}

::testing::AssertionResult LoopbackServer::waitForWebSocketConnections(std::size_t count,
                                                                       std::chrono::milliseconds timeout)
{
    if (waitUntil([&] { return m_connectionInfo.size() >= count; }, timeout))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "The server accepted " << m_connectionInfo.size() << " of " << count
           << " WebSocket connections within " << timeout.count() << " ms";
}

::testing::AssertionResult LoopbackServer::waitForWebSocketMessages(std::size_t count,
                                                                    std::chrono::milliseconds timeout)
{
    if (waitUntil([&] { return m_messages.size() >= count; }, timeout))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure()
                   << "The server received " << m_messages.size() << " of " << count
                   << " WebSocket messages within " << timeout.count() << " ms:";
    for (const auto& message : m_messages)
        failure << "\n  " << (message.binary ? "binary " : "text ") << message.payload.toStdString();
    return failure;
}

} // namespace plumora::testing
