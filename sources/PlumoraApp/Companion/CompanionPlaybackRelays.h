#pragma once

#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The petting and the notch framing as the playback model holds them from its construction on.
// Both are built over the playback model: the petting's composition and the stage's notch
// framing join their relay for their lifetime (Joined). Until one joins, and after it leaves, its
// step is skipped: no petting runs, and the notch leaves the base speed unchanged. Main thread.

class CompanionPettingPlaybackRelay final : public CompanionPettingPlayback,
                                            public JoinedRelay<CompanionPettingPlayback>
{
public:
    bool pettingInProgress() const override;
    bool isCurrentPackPattingPhaseAnimation(const QString& animationName) const override;
    void hardCancelOrbitalPattingForExternalPlayback() override;
};

class NotchFramingTimeScaleRelay final : public NotchFramingTimeScale,
                                         public JoinedRelay<const NotchFramingTimeScale>
{
public:
    double notchAnimationTimeScale(const CompanionPack* pack) const override;
};

} // namespace plumora
