#include "PlumoraApp/Rendering/Scene/NativeSpineFrameStep.h"

#include <algorithm>

namespace plumora {

double NativeSpinePlaybackClock::advance(double sourceTime, bool usesInternalClock)
{
    if (m_lastExternalTime) {
        const double delta = sourceTime - *m_lastExternalTime;
        if (delta > 0) {
            if (usesInternalClock)
                m_accumulatedTime += std::min(delta, maximumInternalStep);
            else if (delta <= maximumStep)
                m_accumulatedTime += delta;
        }
    }
    m_lastExternalTime = sourceTime;
    return m_accumulatedTime;
}

void NativeSpinePlaybackClock::reset()
{
    m_accumulatedTime = 0;
    m_lastExternalTime.reset();
}

} // namespace plumora
