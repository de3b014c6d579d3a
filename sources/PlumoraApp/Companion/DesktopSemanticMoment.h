#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"

#include <QString>

#include <optional>

namespace plumora {

// A one-shot moment the companion shows on its own: a playback held for a while, a status line
// about it and an optional line for the presence bubble.
struct DesktopSemanticMoment
{
    CompanionAnimationPlayback playback;
    QString status;
    std::optional<QString> message;
    double holdSeconds = 0;

    bool operator==(const DesktopSemanticMoment&) const = default;
};

} // namespace plumora
