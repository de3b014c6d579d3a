#pragma once

#include "PlumoraAppSupport/JsonFwd.h"

namespace plumora {

// The nineteen tools the browser agent's model may call, each {"name", "description",
// "input_schema"}, in the order they are sent, each schema's parameters in the order they are
// declared. The names, texts and schemas are what the model was prompted with; "required" is
// left out (not empty) when nothing is required.
const OrderedJson& browserAgentTools();

// The same declarations in the chat-completions form: {"type": "function", "function": {"name",
// "description", "parameters"}}.
OrderedJson browserAgentFunctionTools();

} // namespace plumora
