#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

namespace plumora {

// Where the companion lives. The raw values are how placements are stored and exchanged
// (user defaults, pack manifests); allCases<CompanionPlacement> lists notch first.
enum class CompanionPlacement { notch, desktop };

PLUMORA_JSON_TEXT_ENUM(CompanionPlacement, {CompanionPlacement::notch, "notch"},
                       {CompanionPlacement::desktop, "desktop"})

namespace CompanionPlacements {
QString displayName(CompanionPlacement placement);
} // namespace CompanionPlacements

} // namespace plumora
