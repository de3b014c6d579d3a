#pragma once

// Stand-in until the shared core value types are merged: the same enum, coded the same way.
// Replaced by PlumoraCore/Models/CompanionPlacement.h.

#include "PlumoraAppSupport/Json.h"

namespace plumora {

enum class CompanionPlacement { notch, desktop };
PLUMORA_JSON_TEXT_ENUM(CompanionPlacement, {CompanionPlacement::notch, "notch"},
    {CompanionPlacement::desktop, "desktop"})

} // namespace plumora
