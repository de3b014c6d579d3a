#pragma once

#include "PlumoraAppSupport/Json.h"

#include <QString>

#include <array>
#include <optional>

namespace plumora {

// Where the companion lives. The raw values are how placements are stored and exchanged
// (user defaults, pack manifests).
enum class CompanionPlacement { notch, desktop };

PLUMORA_JSON_TEXT_ENUM(CompanionPlacement, {CompanionPlacement::notch, "notch"},
                       {CompanionPlacement::desktop, "desktop"})

namespace CompanionPlacements {
inline constexpr std::array<CompanionPlacement, 2> allCases = {CompanionPlacement::notch,
                                                               CompanionPlacement::desktop};
// Exact, case-sensitive raw value.
std::optional<CompanionPlacement> fromRawValue(const QString& text);
QString rawValue(CompanionPlacement placement);
QString displayName(CompanionPlacement placement);
} // namespace CompanionPlacements

} // namespace plumora
