#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

#include <QString>

namespace plumora {

// The chat function's request body as the client sends it, turned into an OpenAI
// chat-completions request that streams: the system prompt first, then the conversation as
// sent (tool calls and tool results included; neighbouring assistant messages with only text
// joined into one), text attachments appended to the last user
// message, and the declared tools, their members in the client's order. Images (attachments,
// the screen picture) are left out: a local text model cannot read them. Throws JsonDecodeError
// when the body has no message list.
OrderedJson localChatCompletionRequest(const OrderedJson& clientBody, const QString& model);

} // namespace plumora
