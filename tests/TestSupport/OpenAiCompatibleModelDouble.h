#pragma once

#include "PlumoraAppSupport/Json.h"
#include "TestSupport/LoopbackServer.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace plumora::testing {

// One scripted answer to "POST /v1/chat/completions": a status (with a JSON error body from
// 400 on), or the streamed body's lines in pieces, ended properly or by a cut connection, or
// one whole JSON body (a request that does not stream).
struct ChatCompletionScript
{
    int status = 200;
    Json errorBody = Json::object();
    std::vector<ServerSentEvent> pieces;
    StreamEnd end = StreamEnd::finish;
    bool streamed = true;

    // One "data: <payload>" line and its blank line per payload, each its own piece.
    static ChatCompletionScript lines(const std::vector<QByteArray>& payloads);
    // Text chunks, then a "stop" chunk and the end marker.
    static ChatCompletionScript text(const QStringList& pieces);
    static ChatCompletionScript failing(int status, Json body = Json::object());
    // A whole answer: one "chat.completion" object whose message holds `content`.
    static ChatCompletionScript whole(const QString& content);
    // A whole answer whose body is `body` as it stands.
    static ChatCompletionScript wholeBody(QByteArray body);

    // Closes the connection after the pieces instead of ending the body (a whole answer after
    // half of it).
    ChatCompletionScript cut() const;
    // Waits `wait` (real time) before piece `index`, to leave a reply in flight.
    ChatCompletionScript pauseBefore(std::size_t index, std::chrono::milliseconds wait) const;
};

// Payloads of a chat-completions stream's chunks.
namespace CompletionChunks {
QByteArray text(const QString& piece);
// The first piece of a tool call: its index, id and name (and no arguments yet).
QByteArray toolCallStart(int index, const QString& id, const QString& name);
QByteArray toolCallArguments(int index, const QString& piece);
QByteArray finish(const QString& reason);
inline QByteArray done()
{
    return "[DONE]";
}
} // namespace CompletionChunks

// An OpenAI-compatible model server on an ephemeral 127.0.0.1 port (what Ollama or
// llama.cpp's server offer under "/v1"): "GET /v1/models" lists the models set, and each
// "POST /v1/chat/completions" takes the next scripted answer (a 500 when none is left). It
// records what it received and notices connections the client closes.
class OpenAiCompatibleModelDouble : public LoopbackServer
{
    Q_OBJECT

public:
    explicit OpenAiCompatibleModelDouble(QStringList models = {QStringLiteral("local-model")},
                                         QObject* parent = nullptr);

    // "http://127.0.0.1:<port>/v1".
    QUrl v1Url() const;
    void setModels(QStringList models) { m_models = std::move(models); }
    // While unavailable the model list answers 503, as a server still loading does.
    void setAvailable(bool available) { m_available = available; }
    void queueCompletion(ChatCompletionScript script);
    // Answers for the browser agent's requests (those that declare its "done" tool), kept apart
    // so a chat turn running meanwhile does not take them.
    void queueAgentCompletion(ChatCompletionScript script);

    // The bodies of the chat-completions requests, in order.
    std::vector<Json> completionBodies() const;
    std::vector<RecordedRequest> completionRequests() const;
    int closedConnections() const { return m_closedConnections; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    ScriptedReply answerCompletion(const RecordedRequest& request);

    QStringList m_models;
    bool m_available = true;
    std::deque<ChatCompletionScript> m_scripts;
    std::deque<ChatCompletionScript> m_agentScripts;
    QSet<QTcpSocket*> m_watchedSockets;
    int m_closedConnections = 0;
};

} // namespace plumora::testing
