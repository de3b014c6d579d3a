#include "TestSupport/OpenAiCompatibleModelDouble.h"

#include <QTcpSocket>

namespace plumora::testing {

namespace {

QByteArray completionChunk(Json delta, const Json& finishReason = nullptr)
{
    Json choice = Json::object();
    choice["index"] = 0;
    choice["delta"] = std::move(delta);
    choice["finish_reason"] = finishReason;
    Json chunk = Json::object();
    chunk["id"] = "chatcmpl-double";
    chunk["object"] = "chat.completion.chunk";
    chunk["choices"] = Json::array({std::move(choice)});
    return QByteArray::fromStdString(chunk.dump());
}

} // namespace

ChatCompletionScript ChatCompletionScript::lines(const std::vector<QByteArray>& payloads)
{
    ChatCompletionScript script;
    for (const QByteArray& payload : payloads)
        script.pieces.push_back(ServerSentEvent::rawBytes("data: " + payload + "\n\n"));
    return script;
}

ChatCompletionScript ChatCompletionScript::text(const QStringList& pieces)
{
    std::vector<QByteArray> payloads;
    for (const QString& piece : pieces)
        payloads.push_back(CompletionChunks::text(piece));
    payloads.push_back(CompletionChunks::finish(QStringLiteral("stop")));
    payloads.push_back(CompletionChunks::done());
    return lines(payloads);
}

ChatCompletionScript ChatCompletionScript::failing(int status, Json body)
{
    ChatCompletionScript script;
    script.status = status;
    script.errorBody = std::move(body);
    return script;
}

ChatCompletionScript ChatCompletionScript::whole(const QString& content)
{
    Json message = {{"role", "assistant"}, {"content", content}};
    Json choice = {{"index", 0}, {"message", std::move(message)}, {"finish_reason", "stop"}};
    Json completion = {{"id", "chatcmpl-double"},
                       {"object", "chat.completion"},
                       {"choices", Json::array({std::move(choice)})}};
    return wholeBody(QByteArray::fromStdString(completion.dump()));
}

ChatCompletionScript ChatCompletionScript::wholeBody(QByteArray body)
{
    ChatCompletionScript script;
    script.streamed = false;
    script.pieces.push_back(ServerSentEvent::rawBytes(std::move(body)));
    return script;
}

ChatCompletionScript ChatCompletionScript::cut() const
{
    ChatCompletionScript cutShort = *this;
    cutShort.end = StreamEnd::dropConnection;
    return cutShort;
}

ChatCompletionScript ChatCompletionScript::pauseBefore(std::size_t index,
                                                       std::chrono::milliseconds wait) const
{
    ChatCompletionScript paused = *this;
    if (index < paused.pieces.size())
        paused.pieces[index].delay = wait;
    return paused;
}

namespace CompletionChunks {

QByteArray text(const QString& piece)
{
    return completionChunk(Json{{"content", piece}});
}

QByteArray toolCallStart(int index, const QString& id, const QString& name)
{
    Json call = {{"index", index},
                 {"id", id},
                 {"type", "function"},
                 {"function", {{"name", name}, {"arguments", ""}}}};
    return completionChunk(Json{{"tool_calls", Json::array({std::move(call)})}});
}

QByteArray toolCallArguments(int index, const QString& piece)
{
    Json call = {{"index", index}, {"function", {{"arguments", piece}}}};
    return completionChunk(Json{{"tool_calls", Json::array({std::move(call)})}});
}

QByteArray finish(const QString& reason)
{
    return completionChunk(Json::object(), reason);
}

} // namespace CompletionChunks

OpenAiCompatibleModelDouble::OpenAiCompatibleModelDouble(QStringList models, QObject* parent)
    : LoopbackServer(parent), m_models(std::move(models))
{
    on("GET", "/v1/models", [this](const RecordedRequest&) {
        if (!m_available)
            return ScriptedReply::json({{"error", {{"message", "loading"}}}}, 503);
        Json data = Json::array();
        for (const QString& model : m_models)
            data.push_back({{"id", model}, {"object", "model"}, {"owned_by", "double"}});
        return ScriptedReply::json({{"object", "list"}, {"data", std::move(data)}});
    });
    on("POST", "/v1/chat/completions",
       [this](const RecordedRequest& request) { return answerCompletion(request); });
}

QUrl OpenAiCompatibleModelDouble::v1Url() const
{
    return url(QStringLiteral("/v1"));
}

void OpenAiCompatibleModelDouble::queueCompletion(ChatCompletionScript script)
{
    m_scripts.push_back(std::move(script));
}

void OpenAiCompatibleModelDouble::queueAgentCompletion(ChatCompletionScript script)
{
    m_agentScripts.push_back(std::move(script));
}

std::vector<RecordedRequest> OpenAiCompatibleModelDouble::completionRequests() const
{
    return requestsTo(QStringLiteral("/v1/chat/completions"));
}

std::vector<Json> OpenAiCompatibleModelDouble::completionBodies() const
{
    std::vector<Json> bodies;
    for (const RecordedRequest& request : completionRequests())
        bodies.push_back(request.json());
    return bodies;
}

bool OpenAiCompatibleModelDouble::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    if (!m_watchedSockets.contains(socket)) {
        m_watchedSockets.insert(socket);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_watchedSockets.remove(socket);
            ++m_closedConnections;
        });
    }
    return LoopbackServer::handleRequest(request, socket);
}

ScriptedReply OpenAiCompatibleModelDouble::answerCompletion(const RecordedRequest& request)
{
    const bool fromAgent = request.body.contains(R"("name":"done")");
    std::deque<ChatCompletionScript>& scripts =
        fromAgent && !m_agentScripts.empty() ? m_agentScripts : m_scripts;
    if (scripts.empty())
        return ScriptedReply::json({{"error", {{"message", "no completion scripted"}}}}, 500);
    ChatCompletionScript script = std::move(scripts.front());
    scripts.pop_front();
    if (script.status >= 400)
        return ScriptedReply::json(script.errorBody, script.status);
    if (!script.streamed && script.end == StreamEnd::dropConnection) {
        ServerSentEvent& half = script.pieces.front();
        half.raw = half.raw->left(half.raw->size() / 2);
        return ScriptedReply::eventStream(script.pieces, StreamEnd::dropConnection);
    }
    if (!script.streamed) {
        const ServerSentEvent& body = script.pieces.front();
        return ScriptedReply::text(*body.raw, 200, "application/json").afterDelay(body.delay);
    }
    return ScriptedReply::eventStream(script.pieces, script.end);
}

} // namespace plumora::testing
