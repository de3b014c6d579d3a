#pragma once

#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The figure's timed motion along the stage floor, as the stage's render tick and the desktop
// figure hold it from their construction on. The locomotion that runs it is built over both: the
// stage's composition makes the relay first and hands it to the render clock and the figure, and
// the locomotion's composition joins its controller for its lifetime (Joined). Until it joins, and
// after it leaves, no motion segment is in progress. Main thread.
class CompanionDesktopMotionSegmentsRelay final : public CompanionDesktopMotionSegments,
                                                  public JoinedRelay<const CompanionDesktopMotionSegments>
{
public:
    bool hasDesktopMotionSegment() const override;
};

} // namespace plumora
