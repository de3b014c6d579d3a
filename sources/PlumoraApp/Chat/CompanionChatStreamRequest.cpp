#include "PlumoraApp/Chat/CompanionChatStreamRequest.h"

namespace plumora {

namespace {

Json encodedMessage(const CompanionChatStreamMessage& message)
{
    Json json = Json::object();
    json["role"] = message.role;
    if (message.content)
        json["content"] = *message.content;
    if (message.toolCall) {
        Json function = Json::object();
        function["name"] = message.toolCall->name;
        function["arguments"] = message.toolCall->arguments;
        Json call = Json::object();
        call["id"] = message.toolCall->id;
        call["type"] = message.toolCall->type;
        call["function"] = std::move(function);
        json["tool_calls"] = Json::array({std::move(call)});
    }
    if (message.toolCallID)
        json["tool_call_id"] = *message.toolCallID;
    return json;
}

} // namespace

OrderedJson CompanionChatStreamRequest::encoded() const
{
    OrderedJson json = OrderedJson::object();
    json["companion_id"] = companionId.toStdString();
    if (systemPrompt)
        json["system_prompt"] = systemPrompt->toStdString();
    Json encodedMessages = Json::array();
    for (const CompanionChatStreamMessage& message : messages)
        encodedMessages.push_back(encodedMessage(message));
    json["messages"] = std::move(encodedMessages);
    json["stream"] = stream;
    json["memory_enabled"] = memoryEnabled;
    json["timezone"] = timezone.toStdString();
    if (screenContext) {
        Json screen = Json::object();
        screen["image_base64"] = screenContext->imageBase64;
        screen["media_type"] = screenContext->mediaType;
        screen["width_px"] = screenContext->widthPx;
        screen["height_px"] = screenContext->heightPx;
        json["screen_context"] = std::move(screen);
    }
    if (clientTools) {
        OrderedJson tools = OrderedJson::array();
        for (const MacAgentToolSchema& schema : *clientTools) {
            OrderedJson declaration = OrderedJson::object();
            declaration["type"] = "function";
            declaration["function"] = schema.encoded();
            tools.push_back(std::move(declaration));
        }
        json["client_tools"] = std::move(tools);
    }
    if (checkIn)
        json["check_in"] = true;
    if (!attachments.empty()) {
        Json images = Json::array();
        for (const CompanionChatStreamAttachment& attachment : attachments) {
            Json image = Json::object();
            image["image_base64"] = attachment.imageBase64;
            image["media_type"] = attachment.mediaType;
            images.push_back(std::move(image));
        }
        json["attachments"] = std::move(images);
    }
    return json;
}

} // namespace plumora
