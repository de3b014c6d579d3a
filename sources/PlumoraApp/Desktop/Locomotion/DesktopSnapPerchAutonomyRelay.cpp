#include "PlumoraApp/Desktop/Locomotion/DesktopSnapPerchAutonomyRelay.h"

#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"

namespace plumora {

bool DesktopSnapPerchAutonomyRelay::conversationActive() const
{
    return target() && target()->conversationActive();
}

CompanionAnimationPlayback
DesktopSnapPerchAutonomyRelay::contextExcursionPlayback(DesktopContextExcursionStyle style) const
{
    if (target())
        return target()->contextExcursionPlayback(style);
    if (std::optional<CompanionAnimationPlayback> quiet = m_parts.answers.quietPerchPlayback())
        return *quiet;
    // An idle of the pack, which the playback part chooses for a request without a clip.
    return CompanionAnimationPlayback{std::nullopt, true, {}, {}, QStringLiteral("perch")};
}

std::optional<std::uint64_t> DesktopSnapPerchAutonomyRelay::creatorActivitySequenceID() const
{
    return target() ? target()->creatorActivitySequenceID() : std::nullopt;
}

void DesktopSnapPerchAutonomyRelay::setCreatorActivitySequenceID(std::optional<std::uint64_t> sequenceID)
{
    if (target())
        target()->setCreatorActivitySequenceID(sequenceID);
}

void DesktopSnapPerchAutonomyRelay::recordWindowPerchOutcome(const QDateTime& now)
{
    if (target())
        target()->recordWindowPerchOutcome(now);
}

} // namespace plumora
