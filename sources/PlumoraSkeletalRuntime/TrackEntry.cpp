#include "PlumoraSkeletalRuntime/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace plumora::skeletal {

float TrackEntry::animationTime() const
{
    if (m_loop) {
        const float duration = m_animationEnd - m_animationStart;
        if (duration <= 0.0f)
            return m_animationStart;
        return std::fmod(m_trackTime, duration) + m_animationStart;
    }
    return std::min(m_trackTime + m_animationStart, m_animationEnd);
}

float TrackEntry::trackComplete() const
{
    const float duration = m_animationEnd - m_animationStart;
    if (duration > 0.0f) {
        if (m_loop)
            return duration * (1.0f + std::floor(m_trackTime / duration));
        if (m_trackTime < duration)
            return duration;
    }
    return m_trackTime;
}

} // namespace plumora::skeletal
