#pragma once

#include <cstdint>

namespace plumora {

// What the desktop figure asks of the owners of the figure's movement that come later, through a
// relay each joins; until one joins, the answer written beside it is given.

// The timed motion along the stage floor (the locomotion part). Unjoined: none is in progress.
class CompanionDesktopMotionSegments
{
public:
    virtual ~CompanionDesktopMotionSegments();
    virtual bool hasDesktopMotionSegment() const = 0;
};

// The autonomy's rule for whether a routine may take its next step (user interaction, the
// action menu, conversations, creator activities). Unjoined: a routine continues while the figure
// is on the desktop, its sequence is current, nobody drags it and, unless allowed, it is not
// in the air.
class CompanionDesktopRoutineGuard
{
public:
    virtual ~CompanionDesktopRoutineGuard();
    virtual bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                                     bool allowDuringConversation) const = 0;
};

} // namespace plumora
