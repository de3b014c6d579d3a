#include "TestSupport/BackendChatStreamScript.h"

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

ChatStreamScript ChatStreamScript::endingInsideALine() const
{
    ChatStreamScript broken = *this;
    broken.pieces.push_back(ServerSentEvent::rawBytes(R"(data: {"id":"chatcmpl-1","choices":[{"del)"));
    return broken;
}

ChatStreamScript ChatStreamScript::cut() const
{
    ChatStreamScript cutShort = endingInsideALine();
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

} // namespace plumora::testing
