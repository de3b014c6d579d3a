#pragma once

#include "PlumoraCompanionKit/Models/CompanionPersonalityManifest.h"

#include <QString>

#include <optional>

namespace plumora {

namespace CompanionReplyFormatGuidance {

// The line of the companion's system prompt that states how its written replies look (no
// emoji, no em dashes, no bullet lists, lowercase), from the pack's response format. None when
// the pack asks for nothing; never an empty text. Only an explicit refusal of a permission, or
// an explicit lowercase request, adds a sentence.
std::optional<QString> formatGuidance(const std::optional<CompanionResponseFormatManifest>& format);

} // namespace CompanionReplyFormatGuidance

} // namespace plumora
