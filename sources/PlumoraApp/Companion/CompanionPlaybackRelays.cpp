#include "PlumoraApp/Companion/CompanionPlaybackRelays.h"

namespace plumora {

bool CompanionPettingPlaybackRelay::pettingInProgress() const
{
    return target() && target()->pettingInProgress();
}

bool CompanionPettingPlaybackRelay::isCurrentPackPattingPhaseAnimation(const QString& animationName) const
{
    return target() && target()->isCurrentPackPattingPhaseAnimation(animationName);
}

void CompanionPettingPlaybackRelay::hardCancelOrbitalPattingForExternalPlayback()
{
    if (target())
        target()->hardCancelOrbitalPattingForExternalPlayback();
}

double NotchFramingTimeScaleRelay::notchAnimationTimeScale(const CompanionPack* pack) const
{
    return target() ? target()->notchAnimationTimeScale(pack) : 1.0;
}

} // namespace plumora
