#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

namespace plumora {

// Samples a producer appends while the audio output plays them as one voice of its mix: a
// voice without an end, silent while the queue is empty. Interleaved 16-bit samples in the
// output's mixing format. Thread-safe: the producer and the mix may run on different threads.
class AudioStreamQueue
{
public:
    explicit AudioStreamQueue(int channelCount) : m_channelCount(channelCount) {}

    int channelCount() const { return m_channelCount; }
    // A trailing partial frame is dropped.
    void append(const std::int16_t* samples, std::int64_t sampleCount);
    // Drops every frame not yet taken.
    void clear();
    // Adds up to `frameCount` frames into `accumulator` and answers how many were there.
    std::int64_t mixInto(std::int32_t* accumulator, std::int64_t frameCount);
    std::int64_t queuedFrames() const;

private:
    int m_channelCount;
    mutable std::mutex m_lock;
    std::deque<std::int16_t> m_samples;
};

} // namespace plumora
