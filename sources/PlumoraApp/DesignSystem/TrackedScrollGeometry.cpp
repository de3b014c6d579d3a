#include "PlumoraApp/DesignSystem/TrackedScrollGeometry.h"

#include <algorithm>

namespace plumora {

double TrackedScrollGeometry::trackLength() const
{
    return std::max(1.0, height - 2 * trackInset);
}

double TrackedScrollGeometry::thumbHeight() const
{
    const double visibleShare = std::min(1.0, viewportSize / std::max(contentSize, 1.0));
    return std::max(minimumThumbHeight, trackLength() * visibleShare);
}

double TrackedScrollGeometry::thumbOffset() const
{
    return (trackLength() - thumbHeight()) * scrollFraction;
}

double TrackedScrollGeometry::fraction(double offset, double contentHeight, double viewportHeight)
{
    return std::clamp(offset / std::max(contentHeight - viewportHeight, 1.0), 0.0, 1.0);
}

} // namespace plumora
