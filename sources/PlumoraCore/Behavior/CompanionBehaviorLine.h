#pragma once

#include "PlumoraAppSupport/TextEnum.h"

namespace plumora {

// The kind of activity the companion is in the middle of. Raw values are the case names.
enum class CompanionBehaviorLine {
    settling,
    resting,
    waking,
    focusedHobby,
    playing,
    windingDown,
    watching,
    roaming,
    neutral
};
PLUMORA_JSON_TEXT_ENUM(CompanionBehaviorLine, {CompanionBehaviorLine::settling, "settling"},
                       {CompanionBehaviorLine::resting, "resting"}, {CompanionBehaviorLine::waking, "waking"},
                       {CompanionBehaviorLine::focusedHobby, "focusedHobby"},
                       {CompanionBehaviorLine::playing, "playing"},
                       {CompanionBehaviorLine::windingDown, "windingDown"},
                       {CompanionBehaviorLine::watching, "watching"},
                       {CompanionBehaviorLine::roaming, "roaming"},
                       {CompanionBehaviorLine::neutral, "neutral"})

} // namespace plumora
