#pragma once

// The JSON type's name only, for headers that declare coding functions (fromJson, toJson) whose
// bodies are in a source file; the library itself is in Json.h.

#include <nlohmann/json_fwd.hpp>

namespace plumora {

using Json = nlohmann::json;

} // namespace plumora
