#include "PlumoraLocalBackend/Functions/Chat/LocalChatStreamFrames.h"

#include "PlumoraAppSupport/Json.h"

namespace plumora::LocalChatStreamFrames {

namespace {

QByteArray eventLine(const QByteArray& payload)
{
    return "data: " + payload + "\n\n";
}

QByteArray eventLine(const Json& payload)
{
    return eventLine(QByteArray::fromStdString(payload.dump()));
}

QByteArray errorFrame(const char* code, const QString& sentence)
{
    Json frame = Json::object();
    frame["type"] = "error";
    frame["error"] = code;
    frame["message"] = sentence;
    return eventLine(frame);
}

} // namespace

QByteArray text(const QString& piece)
{
    Json choice = Json::object();
    choice["index"] = 0;
    choice["delta"] = Json{{"content", piece}};
    return eventLine(
        Json{{"object", "chat.completion.chunk"}, {"choices", Json::array({std::move(choice)})}});
}

QByteArray toolCall(const LocalChatToolCall& call)
{
    Json frame = Json::object();
    frame["type"] = "client_tool_call";
    frame["tool_call_id"] = call.id;
    frame["name"] = call.name;
    frame["arguments"] = call.arguments.isEmpty() ? QStringLiteral("{}") : call.arguments;
    return eventLine(frame);
}

QByteArray failure(const QString& sentence)
{
    return errorFrame("chat_model_failed", sentence);
}

QByteArray done()
{
    return eventLine(QByteArray("[DONE]"));
}

QString noModelSentence()
{
    return QStringLiteral("I can't reach a chat model on this computer: start Ollama or a llama.cpp server, "
                          "or set the chat model's address (PLUMORA_CHAT_MODEL_URL, or \"chatModelURL\" "
                          "in runtime-config.json).");
}

QByteArray noModelReply()
{
    return errorFrame("chat_model_unavailable", noModelSentence());
}

} // namespace plumora::LocalChatStreamFrames
