#pragma once

#include "PlumoraCore/Stage/NotchStageValues.h"

#include <QDateTime>

#include <cstdint>

namespace plumora {

// What the speech part asks of the desktop's parts above its library (placement,
// responses, autonomy). Their compositions hand each in once; tests of the speech part alone
// may leave one out, and then it gets the answer written beside it.

// The placement's move between the desktop and the notch. Unset: none is running.
class CompanionSpeechPlacement
{
public:
    virtual ~CompanionSpeechPlacement();
    virtual bool placementTransitionActive() const = 0;
    // The companion's room is drawn under the notch (it sits there or is on its way up): the
    // companion says nothing in the notch then.
    virtual bool shouldRenderActiveNookSurface() const = 0;
};

// The desktop responses' thought requests. Unset: a thought request is never stale by its
// generation.
class CompanionThoughtSpeechGeneration
{
public:
    virtual ~CompanionThoughtSpeechGeneration();
    // Thought requests taken so far; a thought is current while this equals its own number.
    virtual std::uint64_t desktopThoughtSpeechGeneration() const = 0;
    // Makes every thought still waiting to be spoken stale.
    virtual void invalidateDesktopThoughtSpeech() = 0;
};

// The autonomy controller. Unset: the notch shows its crown (so no notch phrase is mouthed), no
// in-place activity runs, every pose allows a thought, and the ambient cooldown is not kept.
class CompanionSpeechAutonomy
{
public:
    virtual ~CompanionSpeechAutonomy();
    virtual NotchPresenceState notchPresenceState() const = 0;
    // Above 0 while an activity in place runs that an open menu must not interrupt.
    virtual int inPlaceActivityMenuToleranceDepth() const = 0;
    virtual bool ambientDesktopThoughtSpeechAllowedForCurrentPlayback() const = 0;
    // An ambient line started speaking (the ambient commentary waits after it).
    virtual void setLastAmbientSpeechAt(const QDateTime& at) = 0;
};

} // namespace plumora
