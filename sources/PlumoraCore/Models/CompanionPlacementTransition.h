#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QDateTime>

namespace plumora {

enum class CompanionPlacementTransitionDirection { toNotch, fromNotch };

PLUMORA_JSON_TEXT_ENUM(CompanionPlacementTransitionDirection,
                       {CompanionPlacementTransitionDirection::toNotch, "toNotch"},
                       {CompanionPlacementTransitionDirection::fromNotch, "fromNotch"})

// A running move of the companion between the desktop and the notch.
struct CompanionPlacementTransition
{
    CompanionPlacementTransitionDirection direction = CompanionPlacementTransitionDirection::toNotch;
    QDateTime startedAt;
    // Seconds.
    double duration = 0;

    bool operator==(const CompanionPlacementTransition&) const = default;
};

} // namespace plumora
