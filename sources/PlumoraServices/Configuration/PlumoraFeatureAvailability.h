#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

#include <optional>

namespace plumora {

// Whether an optional feature works, is shown but cannot be used, or is hidden.
enum class PlumoraFeatureAvailability { enabled, visibleDisabled, off };
PLUMORA_JSON_TEXT_ENUM(PlumoraFeatureAvailability, {PlumoraFeatureAvailability::enabled, "enabled"},
                       {PlumoraFeatureAvailability::visibleDisabled, "visibleDisabled"},
                       {PlumoraFeatureAvailability::off, "off"})

namespace PlumoraFeatureAvailabilities {

// Tolerant reading of an availability written by people or by the analytics service's remote
// flags: case, padding, "_", "-" and spaces do not matter, and the usual switch words count
// ("1", "yes", "hidden", "coming soon", "preview"). None for absent or unrecognised text.
std::optional<PlumoraFeatureAvailability> parse(const std::optional<QString>& text);

// An availability in a configuration file: true is enabled, false is off, text is read as
// parse() reads it. Unknown text throws a JsonDecodeError "Unknown feature availability '<text>'";
// any other JSON type throws too.
PlumoraFeatureAvailability decode(const Json& value);

} // namespace PlumoraFeatureAvailabilities

} // namespace plumora
