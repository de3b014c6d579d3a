#include "PlumoraPlatformKit/Audio/EchoCaptureTimeline.h"

#include <algorithm>
#include <utility>

namespace plumora {

EchoCaptureTimeline::EchoCaptureTimeline(int sampleRateHz)
    : m_sampleRateHz(sampleRateHz), m_windowSamples(std::uint64_t(sampleRateHz) * windowSeconds),
      m_currentEndsAt(m_windowSamples / 2)
{
}

void EchoCaptureTimeline::noteCapture(std::uint64_t index, AudioTimestamp recordedBy)
{
    while (index >= m_currentEndsAt) {
        m_previousStart = std::exchange(m_currentStart, std::nullopt);
        m_currentEndsAt += m_windowSamples / 2;
    }
    const AudioTimestamp start =
        recordedBy - std::chrono::microseconds(std::int64_t(index) * 1'000'000 / m_sampleRateHz);
    if (!m_currentStart || start < *m_currentStart)
        m_currentStart = start;
}

std::optional<AudioTimestamp> EchoCaptureTimeline::earliestStart() const
{
    if (m_currentStart && m_previousStart)
        return std::min(*m_currentStart, *m_previousStart);
    return m_currentStart ? m_currentStart : m_previousStart;
}

std::optional<std::int64_t> EchoCaptureTimeline::sampleAt(AudioTimestamp moment) const
{
    const std::optional<AudioTimestamp> start = earliestStart();
    if (!start)
        return std::nullopt;
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(moment - *start).count();
    // Rounded towards the earlier sample.
    const std::int64_t scaled = since * m_sampleRateHz;
    return scaled >= 0 ? scaled / 1'000'000 : -((-scaled + 999'999) / 1'000'000);
}

} // namespace plumora
