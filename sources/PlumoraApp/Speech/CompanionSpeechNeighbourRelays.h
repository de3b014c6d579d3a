#pragma once

#include "PlumoraApp/Speech/CompanionSpeechNeighbourPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The placement, the desktop responses and autonomy as the speech part holds them from its
// construction on. Each is built later and takes the speech part in its own constructor: the
// speech composition makes the relays first, and the composition that builds each owner joins
// it for the owner's lifetime (Joined). Until one joins, and after it leaves, each answers as
// its port says an absent one does. Main thread.

class CompanionSpeechPlacementRelay final : public CompanionSpeechPlacement,
                                            public JoinedRelay<CompanionSpeechPlacement>
{
public:
    bool placementTransitionActive() const override;
    bool shouldRenderActiveNookSurface() const override;
};

class CompanionThoughtSpeechGenerationRelay final : public CompanionThoughtSpeechGeneration,
                                                    public JoinedRelay<CompanionThoughtSpeechGeneration>
{
public:
    bool desktopThoughtSpeechIsCurrent(std::uint64_t requestGeneration) const override;
    void invalidateDesktopThoughtSpeech() override;
};

// Shared by the speech part and the ambient commentary's conditions, which ask the same autonomy.
class CompanionSpeechAutonomyRelay final : public CompanionSpeechAutonomy,
                                           public JoinedRelay<CompanionSpeechAutonomy>
{
public:
    NotchPresenceState notchPresenceState() const override;
    int inPlaceActivityMenuToleranceDepth() const override;
    bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const override;
    std::optional<std::uint64_t> creatorActivitySequenceID() const override;
    void setLastAmbientSpeechAt(const QDateTime& at) override;
};

} // namespace plumora
