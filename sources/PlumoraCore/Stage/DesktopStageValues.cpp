#include "PlumoraCore/Stage/DesktopStageValues.h"

namespace plumora {

double DesktopMotionSegment::progress(const QDateTime& at, const std::function<double(double)>& ease) const
{
    const double elapsed = static_cast<double>(startDate.msecsTo(at)) / 1000.0;
    if (elapsed <= 0)
        return startProgress;
    if (elapsed >= duration)
        return endProgress;
    return startProgress + (endProgress - startProgress) * ease(elapsed / duration);
}

} // namespace plumora
