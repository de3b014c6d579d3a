#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <optional>

namespace plumora {

// Tolerant reads of a tool call's parameters: a member of another JSON type than the one asked
// for counts as absent.
std::optional<QString> textParameter(const Json& parameters, const char* key);
std::optional<bool> booleanParameter(const Json& parameters, const char* key);

} // namespace plumora
