#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// Autonomy and its commentary (the autonomy part).
class DesktopAutonomy
{
public:
    virtual ~DesktopAutonomy() = default;
    // Where the user last put the companion down.
    virtual void setUserHotspotProgress(double progress) = 0;
    // The line pool of a landing; each line at most 96 characters.
    virtual QStringList landingReactionCandidates(DesktopLandingResponseContext context) const = 0;
    // The line, trimmed, when the talkativeness chance lets a landing line through; else none.
    virtual std::optional<QString> resolvedLandingCommentary(const std::optional<QString>& line) = 0;
    // Whether autonomy lets a line be spoken aloud as ambient speech now.
    virtual bool allowsAmbientSpeech(const QString& line) const = 0;
    virtual void applyDesktopSleepCommentaryCycle() = 0;
    virtual void applyNotchSleepPresence(bool syncPlayback) = 0;
    // The quiet perch playback a finished response returns to on a perch.
    virtual CompanionAnimationPlayback quietPerchPlayback() const = 0;
    virtual CompanionContextCategory currentContextCategory() const = 0;
    // Shows the companion crowned at the notch (its resting presence there).
    virtual void showNotchPresenceCrown() = 0;
    // Measures the walkable platforms against the current screen again.
    virtual void refreshWalkablePlatforms() = 0;
};

} // namespace plumora
