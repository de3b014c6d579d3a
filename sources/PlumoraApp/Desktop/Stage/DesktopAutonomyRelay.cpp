#include "PlumoraApp/Desktop/Stage/DesktopAutonomyRelay.h"

namespace plumora {

QStringList DesktopAutonomyRelay::landingReactionCandidates(DesktopLandingResponseContext context) const
{
    return target() ? target()->landingReactionCandidates(context) : QStringList();
}

std::optional<QString> DesktopAutonomyRelay::resolvedLandingCommentary(const std::optional<QString>& line)
{
    return target() ? target()->resolvedLandingCommentary(line) : std::nullopt;
}

bool DesktopAutonomyRelay::allowsAmbientSpeech(const QString& line) const
{
    return target() && target()->allowsAmbientSpeech(line);
}

std::optional<CompanionAnimationPlayback> DesktopAutonomyRelay::quietPerchPlayback() const
{
    return target() ? target()->quietPerchPlayback() : std::nullopt;
}

CompanionContextCategory DesktopAutonomyRelay::currentContextCategory() const
{
    return target() ? target()->currentContextCategory() : CompanionContextCategory::unknown;
}

} // namespace plumora
