#pragma once

// The JSON type's name only, for headers that declare coding functions (fromJson, toJson) whose
// bodies are in a source file; the library itself is in Json.h.

#include <nlohmann/json_fwd.hpp>

namespace plumora {

using Json = nlohmann::json;
// Keeps an object's members in the order they were written, where a reader sees that order
// (the parameters of a tool the chat model is offered); Json sorts them by name.
using OrderedJson = nlohmann::ordered_json;

} // namespace plumora
