#pragma once

#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>

#include <cstdint>
#include <optional>

namespace plumora {

// What the speech part asks of the desktop's parts above its library (placement,
// responses, autonomy). Those parts are built later and over the speech part, so it holds a
// relay for each (CompanionSpeechNeighbourRelays.h) that their compositions join; unjoined, a
// question gets the answer written beside it.

// The placement's move between the desktop and the notch. Unjoined: none is running and the room
// is not drawn.
class CompanionSpeechPlacement
{
public:
    virtual ~CompanionSpeechPlacement();
    virtual bool placementTransitionActive() const = 0;
    // The companion's room is drawn under the notch (it sits there or is on its way up): the
    // companion says nothing in the notch then.
    virtual bool shouldRenderActiveNookSurface() const = 0;
};

// The desktop responses' thought requests. Unjoined: a thought request is never stale by its
// generation, and making them stale does nothing.
class CompanionThoughtSpeechGeneration
{
public:
    virtual ~CompanionThoughtSpeechGeneration();
    // A thought request is current while no later one was taken and none was made stale.
    virtual bool desktopThoughtSpeechIsCurrent(std::uint64_t requestGeneration) const = 0;
    // Makes every thought still waiting to be spoken stale.
    virtual void invalidateDesktopThoughtSpeech() = 0;
};

// The autonomy controller. Unjoined: the notch shows its crown (so no notch phrase is mouthed), no
// in-place activity or creator activity runs, every pose allows a thought, and the ambient
// cooldown is not kept.
class CompanionSpeechAutonomy
{
public:
    virtual ~CompanionSpeechAutonomy();
    virtual NotchPresenceState notchPresenceState() const = 0;
    // Above 0 while an activity in place runs that an open menu must not interrupt.
    virtual int inPlaceActivityMenuToleranceDepth() const = 0;
    virtual bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const = 0;
    // Present while an activity the creator studio started runs (a reply's end leaves its pose).
    virtual std::optional<std::uint64_t> creatorActivitySequenceID() const = 0;
    // An ambient line started speaking (the ambient commentary waits after it).
    virtual void setLastAmbientSpeechAt(const QDateTime& at) = 0;
};

} // namespace plumora
