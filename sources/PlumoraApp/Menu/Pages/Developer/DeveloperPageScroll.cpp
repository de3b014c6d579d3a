#include "PlumoraApp/Menu/Pages/Developer/DeveloperPageScroll.h"

#include <algorithm>

namespace plumora::DeveloperPageScroll {

double scrolledContentY(double contentY, double contentHeight, double viewHeight, int angleDeltaY,
                        int pixelDeltaY)
{
    const double moved =
        pixelDeltaY != 0 ? double(pixelDeltaY) : double(angleDeltaY) / unitsPerNotch * pointsPerNotch;
    const double last = std::max(0.0, contentHeight - viewHeight);
    return std::clamp(contentY - moved, 0.0, last);
}

} // namespace plumora::DeveloperPageScroll
