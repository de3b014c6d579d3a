#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

namespace plumora {

// How often the companion moves and comments on its own, from the user's 0 to 1 setting.
enum class CompanionTalkativenessLevel { none, slow, balanced, social, chatty };

PLUMORA_JSON_TEXT_ENUM(CompanionTalkativenessLevel, {CompanionTalkativenessLevel::none, "none"},
                       {CompanionTalkativenessLevel::slow, "slow"},
                       {CompanionTalkativenessLevel::balanced, "balanced"},
                       {CompanionTalkativenessLevel::social, "social"},
                       {CompanionTalkativenessLevel::chatty, "chatty"})

namespace CompanionTalkativenessLevels {

// Each threshold belongs to the higher level; anything above 1 is chatty, anything at or below 0
// (and NaN) is none.
CompanionTalkativenessLevel resolve(double setting);
// Follows the companion's name in the status line that confirms a new level.
QString statusSuffix(CompanionTalkativenessLevel level);

} // namespace CompanionTalkativenessLevels

} // namespace plumora
