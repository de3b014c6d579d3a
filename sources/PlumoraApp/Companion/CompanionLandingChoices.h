#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <QString>

#include <optional>

namespace plumora {

// The clips and emote a landing plays, by meaning, over the selected pack. Main thread.
class CompanionLandingChoices
{
public:
    virtual ~CompanionLandingChoices() = default;
    // The reaction to a soft, tossed or notch landing.
    virtual CompanionAnimationPlayback
    landingReactionPlayback(DesktopLandingResponseContext context) const = 0;
    // The emote of the first reaction the pack supports among frustration, tired and comfort
    // (frustration when none).
    virtual QString hardLandingReactionEmote() const = 0;
    // A full-body sad, angry or tired clip; `excludingFallbackRoles` leaves out the roles a hard
    // landing must not fall back to.
    virtual std::optional<QString> fullBodyUpsetAnimationName(bool excludingFallbackRoles) const = 0;
    // The pack's clip for a high, or else an ordinary, impact after a pickup.
    virtual std::optional<QString> pickupImpactAnimationName() const = 0;
    virtual std::optional<QString> fullBodyIdleAnimationName() const = 0;
    // The selected pack's clip for a role name ("jump").
    virtual std::optional<QString> runtimeAnimationName(const QString& role) const = 0;
};

} // namespace plumora
