#include "PlumoraApp/Companion/CompanionDesktopMotionSegmentsRelay.h"

namespace plumora {

bool CompanionDesktopMotionSegmentsRelay::hasDesktopMotionSegment() const
{
    return target() && target()->hasDesktopMotionSegment();
}

} // namespace plumora
