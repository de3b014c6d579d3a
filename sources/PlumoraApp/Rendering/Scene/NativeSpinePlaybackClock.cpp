#include "PlumoraApp/Rendering/Scene/NativeSpineFrameStep.h"

namespace plumora {

double NativeSpinePlaybackClock::advance(double sourceTime, bool usesInternalClock)
{
    if (m_lastExternalTime) {
        const double delta = sourceTime - *m_lastExternalTime;
        if (delta > 0) {
            if (delta <= maximumStep)
                m_accumulatedTime += delta;
            else if (usesInternalClock)
                m_accumulatedTime += maximumStep;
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
