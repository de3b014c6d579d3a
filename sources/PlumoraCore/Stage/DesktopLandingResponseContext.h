#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

namespace plumora {

// The kind of landing the companion reacts to once it is back on the floor. Callers that speak
// of a drop, a throw or a hard landing mean `gentle`, `toss` and `hardImpact`; `notchDrop` is
// the fall out of the notch back onto the desktop.
enum class DesktopLandingResponseContext { gentle, toss, hardImpact, notchDrop };

PLUMORA_JSON_TEXT_ENUM(DesktopLandingResponseContext, {DesktopLandingResponseContext::gentle, "gentle"},
                       {DesktopLandingResponseContext::toss, "toss"},
                       {DesktopLandingResponseContext::hardImpact, "hardImpact"},
                       {DesktopLandingResponseContext::notchDrop, "notchDrop"})

// The animation choice and the landing line pools key on the same four cases; a context is
// handed on unchanged.
using CompanionLandingReactionContext = DesktopLandingResponseContext;

namespace DesktopLandingResponseContexts {

// How long autonomy leaves the companion alone after a landing reaction. The hard landing has
// its own, longer hold (`hardImpactHoldSeconds`); its row here is never read.
double holdSeconds(DesktopLandingResponseContext context);
inline constexpr double hardImpactHoldSeconds = 2.8;
// The hold after a quiet recovery or a landing during a conversation.
inline constexpr double quietRecoveryHoldSeconds = 1.2;

// The status line when the reaction brings no line of its own.
QString statusFallback(DesktopLandingResponseContext context, const QString& companionName);

// Whether a random draw may let the companion recover quietly instead of reacting: a soft drop
// or a toss does so half of the time; a hard landing and the drop from the notch always react.
bool mayRecoverQuietly(DesktopLandingResponseContext context);
// Draws at or above this share recover quietly.
inline constexpr double quietRecoveryThreshold = 0.5;

} // namespace DesktopLandingResponseContexts

} // namespace plumora
