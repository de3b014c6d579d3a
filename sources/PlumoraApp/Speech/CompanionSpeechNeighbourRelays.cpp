#include "PlumoraApp/Speech/CompanionSpeechNeighbourRelays.h"

namespace plumora {

bool CompanionSpeechPlacementRelay::placementTransitionActive() const
{
    return target() && target()->placementTransitionActive();
}

bool CompanionSpeechPlacementRelay::shouldRenderActiveNookSurface() const
{
    return target() && target()->shouldRenderActiveNookSurface();
}

bool CompanionThoughtSpeechGenerationRelay::desktopThoughtSpeechIsCurrent(
    std::uint64_t requestGeneration) const
{
    return !target() || target()->desktopThoughtSpeechIsCurrent(requestGeneration);
}

void CompanionThoughtSpeechGenerationRelay::invalidateDesktopThoughtSpeech()
{
    if (target())
        target()->invalidateDesktopThoughtSpeech();
}

NotchPresenceState CompanionSpeechAutonomyRelay::notchPresenceState() const
{
    return target() ? target()->notchPresenceState() : NotchPresenceState::crown;
}

int CompanionSpeechAutonomyRelay::inPlaceActivityMenuToleranceDepth() const
{
    return target() ? target()->inPlaceActivityMenuToleranceDepth() : 0;
}

bool CompanionSpeechAutonomyRelay::ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const
{
    return !target() || target()->ambientDesktopThoughtSpeechAllowedForCurrentPlayback();
}

std::optional<std::uint64_t> CompanionSpeechAutonomyRelay::creatorActivitySequenceID() const
{
    return target() ? target()->creatorActivitySequenceID() : std::nullopt;
}

void CompanionSpeechAutonomyRelay::setLastAmbientSpeechAt(const QDateTime& at)
{
    if (target())
        target()->setLastAmbientSpeechAt(at);
}

} // namespace plumora
