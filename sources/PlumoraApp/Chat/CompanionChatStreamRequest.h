#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"
#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <optional>
#include <vector>

namespace plumora {

// The tool call an assistant message carries: the call as the server gave it, arguments text
// unchanged.
struct CompanionChatStreamToolCall
{
    QString id;
    QString type = QStringLiteral("function");
    QString name;
    QString arguments;

    bool operator==(const CompanionChatStreamToolCall&) const = default;
};

// One message of the conversation sent: "user", "assistant" or "tool".
struct CompanionChatStreamMessage
{
    QString role;
    std::optional<QString> content;
    // Only on an assistant message that asked for a tool.
    std::optional<CompanionChatStreamToolCall> toolCall;
    // Only on a tool message: the call it answers.
    std::optional<QString> toolCallID;

    bool operator==(const CompanionChatStreamMessage&) const = default;
};

// The picture of the screen that goes with a question.
struct CompanionChatStreamScreenContext
{
    QString imageBase64;
    QString mediaType;
    int widthPx = 0;
    int heightPx = 0;

    bool operator==(const CompanionChatStreamScreenContext&) const = default;
};

// One image the user attached.
struct CompanionChatStreamAttachment
{
    QString imageBase64;
    QString mediaType;

    bool operator==(const CompanionChatStreamAttachment&) const = default;
};

// The body of one request to the chat function. Optional values are left out, never sent as
// null; "check_in" is sent only as true; "client_tools" is left out when tools are off and is
// an empty array when they are on but none is declared.
struct CompanionChatStreamRequest
{
    QString companionId;
    std::optional<QString> systemPrompt;
    std::vector<CompanionChatStreamMessage> messages;
    bool stream = true;
    bool memoryEnabled = false;
    QString timezone;
    std::optional<CompanionChatStreamScreenContext> screenContext;
    std::optional<std::vector<MacAgentToolSchema>> clientTools;
    bool checkIn = false;
    std::vector<CompanionChatStreamAttachment> attachments;

    bool operator==(const CompanionChatStreamRequest&) const = default;
    // Ordered, so the tools' parameters keep their declaration order on the wire.
    OrderedJson encoded() const;
};

} // namespace plumora
