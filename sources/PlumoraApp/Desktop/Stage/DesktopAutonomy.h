#pragma once

#include "PlumoraApp/Companion/CompanionAnimationPlayback.h"
#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Stage/DesktopLandingResponseContext.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace plumora {

// What the stage's parts ask of autonomy and its commentary. The parts are built before autonomy
// and hold the stage's DesktopAutonomyRelay, which autonomy joins; what they tell autonomy goes
// through DesktopAutonomyRequests.
class DesktopAutonomy
{
public:
    virtual ~DesktopAutonomy() = default;
    // The line pool of a landing; each line at most 96 characters.
    virtual QStringList landingReactionCandidates(DesktopLandingResponseContext context) const = 0;
    // The line, trimmed, when the talkativeness chance lets a landing line through; else none.
    virtual std::optional<QString> resolvedLandingCommentary(const std::optional<QString>& line) = 0;
    // Whether autonomy lets a line be spoken aloud as ambient speech now.
    virtual bool allowsAmbientSpeech(const QString& line) const = 0;
    // The quiet perch playback a finished response returns to on a perch; none without autonomy.
    virtual std::optional<CompanionAnimationPlayback> quietPerchPlayback() const = 0;
    virtual CompanionContextCategory currentContextCategory() const = 0;
};

} // namespace plumora
