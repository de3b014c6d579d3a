#include "PlumoraLocalBackend/Functions/Chat/LocalChatCompletionRequest.h"

#include "PlumoraAppSupport/Json.h"

#include <QByteArray>
#include <QSet>

namespace plumora {

namespace {

const QSet<QString> chatRolesPassedOn{QStringLiteral("user"), QStringLiteral("assistant"),
                                      QStringLiteral("tool"), QStringLiteral("system")};

QString optionalText(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                       : QString();
}

// The client writes its messages in the chat-completions form already; only the members that
// form knows are kept.
std::optional<Json> chatMessageFromClient(const Json& message)
{
    if (!message.is_object())
        return std::nullopt;
    const QString role = optionalText(message, "role");
    if (!chatRolesPassedOn.contains(role))
        return std::nullopt;
    Json out = Json::object();
    out["role"] = role;
    const auto content = message.find("content");
    out["content"] = content != message.end() && content->is_string() ? *content : Json(nullptr);
    if (const auto calls = message.find("tool_calls"); calls != message.end() && calls->is_array())
        out["tool_calls"] = *calls;
    if (const auto answered = message.find("tool_call_id");
        answered != message.end() && answered->is_string())
        out["tool_call_id"] = *answered;
    if (role == QLatin1String("user") && out["content"].is_null())
        out["content"] = "";
    return out;
}

bool isAssistantText(const Json& message)
{
    const auto content = message.find("content");
    return message.value("role", std::string()) == "assistant" && !message.contains("tool_calls") &&
           content != message.end() && content->is_string();
}

// The app keeps a reply as one assistant message per beat (a paragraph), so the history can
// hold several assistant messages in a row; chat templates that need alternating roles refuse
// that. Neighbouring text-only ones become one again, their beats as paragraphs.
void appendMergingAssistantText(Json& messages, Json message)
{
    if (!messages.empty() && isAssistantText(messages.back()) && isAssistantText(message)) {
        Json& previous = messages.back();
        previous["content"] =
            previous["content"].get<std::string>() + "\n\n" + message["content"].get<std::string>();
        return;
    }
    messages.push_back(std::move(message));
}

// The text of the attachments that are text ("text/plain", "text/markdown", ...), each as a
// paragraph of its own.
QString attachedText(const Json& clientBody)
{
    const auto attachments = clientBody.find("attachments");
    if (attachments == clientBody.end() || !attachments->is_array())
        return {};
    QString text;
    for (const Json& attachment : *attachments) {
        if (!attachment.is_object() ||
            !optionalText(attachment, "media_type").startsWith(QLatin1String("text/")))
            continue;
        const QByteArray decoded =
            QByteArray::fromBase64(optionalText(attachment, "image_base64").toLatin1());
        text += QStringLiteral("\n\n") + QString::fromUtf8(decoded);
    }
    return text;
}

void appendToLastUserMessage(Json& messages, const QString& text)
{
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        if ((*message)["role"] == "user") {
            (*message)["content"] = QString::fromStdString((*message)["content"].get<std::string>()) + text;
            return;
        }
    }
}

} // namespace

OrderedJson localChatCompletionRequest(const OrderedJson& orderedBody, const QString& model)
{
    const Json clientBody(orderedBody);
    requireObject(clientBody);
    const auto clientMessages = clientBody.find("messages");
    if (clientMessages == clientBody.end() || !clientMessages->is_array())
        throw JsonDecodeError("messages", "a list of messages is required");

    Json messages = Json::array();
    if (const QString prompt = optionalText(clientBody, "system_prompt"); !prompt.isEmpty())
        messages.push_back({{"role", "system"}, {"content", prompt}});
    for (const Json& message : *clientMessages) {
        if (auto translated = chatMessageFromClient(message))
            appendMergingAssistantText(messages, std::move(*translated));
    }
    if (const QString text = attachedText(clientBody); !text.isEmpty())
        appendToLastUserMessage(messages, text);

    OrderedJson request = OrderedJson::object();
    request["model"] = model.toStdString();
    request["messages"] = std::move(messages);
    request["stream"] = true;
    // The client declares its tools in the chat-completions form, each tool's parameters in the
    // order the model is to read them; an empty list is left out, as some servers refuse one.
    if (const auto tools = orderedBody.find("client_tools");
        tools != orderedBody.end() && tools->is_array() && !tools->empty())
        request["tools"] = *tools;
    return request;
}

} // namespace plumora
