#include "TestSupport/BackendServiceDouble.h"

namespace plumora::testing {

ChatStreamScript ChatStreamScript::frames(const std::vector<QByteArray>& payloads)
{
    ChatStreamScript script;
    for (const QByteArray& payload : payloads)
        script.pieces.push_back(ServerSentEvent::rawBytes("data: " + payload + "\n\n"));
    return script;
}

ChatStreamScript ChatStreamScript::failing(int status, Json body)
{
    ChatStreamScript script;
    script.status = status;
    script.errorBody = std::move(body);
    return script;
}

QByteArray ChatStreamScript::bytes() const
{
    QByteArray all;
    for (const ServerSentEvent& piece : pieces)
        all += piece.raw.value_or(QByteArray());
    return all;
}

ChatStreamScript ChatStreamScript::splitEvery(int size, std::chrono::milliseconds gap) const
{
    ChatStreamScript split = *this;
    split.pieces.clear();
    const QByteArray all = bytes();
    for (qsizetype at = 0; at < all.size(); at += size)
        split.pieces.push_back(ServerSentEvent::rawBytes(all.mid(at, size), gap));
    return split;
}

ChatStreamScript ChatStreamScript::pauseBefore(std::size_t index, std::chrono::milliseconds wait) const
{
    ChatStreamScript paused = *this;
    if (index < paused.pieces.size())
        paused.pieces[index].delay = wait;
    return paused;
}

ChatStreamScript ChatStreamScript::cut() const
{
    ChatStreamScript cutShort = *this;
    cutShort.end = StreamEnd::dropConnection;
    return cutShort;
}

namespace ChatFrames {

QByteArray delta(const QString& text)
{
    Json delta = Json::object();
    delta["content"] = text;
    Json choice = Json::object();
    choice["delta"] = std::move(delta);
    Json chunk = Json::object();
    chunk["id"] = "chatcmpl-1";
    chunk["choices"] = Json::array({std::move(choice)});
    return QByteArray::fromStdString(chunk.dump());
}

QByteArray toolCall(const QString& id, const QString& name, const QString& arguments)
{
    Json frame = Json::object();
    frame["type"] = "client_tool_call";
    frame["tool_call_id"] = id;
    frame["name"] = name;
    frame["arguments"] = arguments;
    return QByteArray::fromStdString(frame.dump());
}

QByteArray error(const Json& frame)
{
    return QByteArray::fromStdString(frame.dump());
}

} // namespace ChatFrames

void BackendServiceDouble::queueChatStream(ChatStreamScript script)
{
    m_chatStreams.push_back(std::move(script));
}

std::vector<Json> BackendServiceDouble::chatStreamBodies() const
{
    std::vector<Json> bodies;
    for (const RecordedRequest& request : m_server.requestsTo(QStringLiteral("/functions/v1/ai-chat")))
        bodies.push_back(request.json());
    return bodies;
}

ScriptedReply BackendServiceDouble::chatStream(const RecordedRequest& request, const QString& userId)
{
    if (userId.isEmpty()) {
        Json body = Json::object();
        body["code"] = "UNAUTHORIZED";
        body["message"] = "Missing user session";
        return ScriptedReply::json(body, 401);
    }
    bool jsonObject = false;
    try {
        jsonObject = request.json().is_object();
    } catch (const std::exception&) {
    }
    if (request.header("Content-Type") != "application/json" || !jsonObject)
        m_violations.push_back(QStringLiteral("POST /functions/v1/ai-chat without a JSON object"));
    if (!m_chatStreams.empty()) {
        m_lastChatStream = std::move(m_chatStreams.front());
        m_chatStreams.pop_front();
    }
    if (!m_lastChatStream) {
        Json body = Json::object();
        body["message"] = "no chat reply scripted";
        return ScriptedReply::json(body, 500);
    }
    const ChatStreamScript& script = *m_lastChatStream;
    if (script.status >= 400)
        return ScriptedReply::json(script.errorBody, script.status);
    return ScriptedReply::eventStream(script.pieces, script.end);
}

} // namespace plumora::testing
