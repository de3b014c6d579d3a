#pragma once

#include "PlumoraPlatformKit/Audio/AudioTimestamp.h"

#include <cstdint>
#include <optional>

namespace plumora {

// The microphone's sample count placed on the monotonic clock, so that the echo canceller can
// tell which captured sample was recorded at the moment a played sample was heard. Each capture
// block says by when its first sample had been recorded; it can only be late (it waited to be
// handed over), never early, so the earliest of those, each moved back to sample 0, is where the
// count starts. The earliest is kept over a window of the last few seconds of capture, so that a
// microphone whose clock runs a little slower than the monotonic one is followed.
class EchoCaptureTimeline
{
public:
    explicit EchoCaptureTimeline(int sampleRateHz);

    // The capture block that starts at sample `index` had been recorded by `recordedBy`.
    void noteCapture(std::uint64_t index, AudioTimestamp recordedBy);

    // The capture sample recorded at `moment` (negative before the first); empty until a
    // capture block was noted.
    std::optional<std::int64_t> sampleAt(AudioTimestamp moment) const;

    // The span of capture over which the earliest start is kept.
    static constexpr int windowSeconds = 10;

private:
    std::optional<AudioTimestamp> earliestStart() const;

    int m_sampleRateHz;
    std::uint64_t m_windowSamples;
    // The earliest start seen in the current half window and in the one before it.
    std::optional<AudioTimestamp> m_currentStart;
    std::optional<AudioTimestamp> m_previousStart;
    std::uint64_t m_currentEndsAt;
};

} // namespace plumora
