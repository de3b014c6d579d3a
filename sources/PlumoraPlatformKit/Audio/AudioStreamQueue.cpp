#include "PlumoraPlatformKit/Audio/AudioStreamQueue.h"

#include <algorithm>

namespace plumora {

void AudioStreamQueue::append(const std::int16_t* samples, std::int64_t sampleCount)
{
    if (!samples || sampleCount <= 0 || m_channelCount <= 0)
        return;
    const std::int64_t whole = sampleCount - sampleCount % m_channelCount;
    std::lock_guard guard(m_lock);
    m_samples.insert(m_samples.end(), samples, samples + whole);
}

void AudioStreamQueue::clear()
{
    std::lock_guard guard(m_lock);
    m_samples.clear();
}

std::int64_t AudioStreamQueue::mixInto(std::int32_t* accumulator, std::int64_t frameCount)
{
    std::lock_guard guard(m_lock);
    const std::int64_t frames =
        std::min<std::int64_t>(frameCount, std::int64_t(m_samples.size()) / m_channelCount);
    const std::int64_t samples = frames * m_channelCount;
    auto from = m_samples.begin();
    for (std::int64_t i = 0; i < samples; ++i, ++from)
        accumulator[i] += *from;
    m_samples.erase(m_samples.begin(), m_samples.begin() + samples);
    return frames;
}

std::int64_t AudioStreamQueue::queuedFrames() const
{
    std::lock_guard guard(m_lock);
    return std::int64_t(m_samples.size()) / m_channelCount;
}

} // namespace plumora
