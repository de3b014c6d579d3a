#pragma once

#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// Autonomy as the stage's parts hold it from their construction on. Autonomy is built from the
// responses, the placement and the locomotion, which ask it back: the stage's composition makes
// the relay first and hands it to them, and autonomy's composition joins it for autonomy's
// lifetime (Joined). Until autonomy joins, and after it leaves, each answer is the one of a
// desktop without autonomy: no landing lines, no ambient speech, no perch playback, an unknown
// context. Main thread.
class DesktopAutonomyRelay final : public DesktopAutonomy, public JoinedRelay<DesktopAutonomy>
{
public:
    QStringList landingReactionCandidates(DesktopLandingResponseContext context) const override;
    std::optional<QString> resolvedLandingCommentary(const std::optional<QString>& line) override;
    bool allowsAmbientSpeech(const QString& line) const override;
    std::optional<CompanionAnimationPlayback> quietPerchPlayback() const override;
    CompanionContextCategory currentContextCategory() const override;
};

} // namespace plumora
