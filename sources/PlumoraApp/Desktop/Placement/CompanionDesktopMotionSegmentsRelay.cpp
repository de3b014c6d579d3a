#include "PlumoraApp/Desktop/Placement/CompanionDesktopMotionSegmentsRelay.h"

namespace plumora {

bool CompanionDesktopMotionSegmentsRelay::hasDesktopMotionSegment() const
{
    return target() && target()->hasDesktopMotionSegment();
}

} // namespace plumora
