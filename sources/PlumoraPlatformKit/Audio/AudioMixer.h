#pragma once

#include "PlumoraPlatformKit/Audio/AudioClip.h"
#include "PlumoraPlatformKit/Audio/AudioStreamQueue.h"

#include <memory>
#include <vector>

namespace plumora {

// Sums the voices that play into one interleaved 16-bit stream, clipping at full scale. Clips
// must be in the mixer's channel count. Not thread-safe: the output drives it from the main
// thread.
class AudioMixer
{
public:
    explicit AudioMixer(int channelCount) : m_channelCount(channelCount) {}

    AudioVoiceId add(std::shared_ptr<const AudioClip> clip);
    // A voice that plays what its producer queues, silence while nothing is queued, until it
    // is removed. The stream must be in the mixer's channel count.
    AudioVoiceId addStream(std::shared_ptr<AudioStreamQueue> stream);
    // Whether the voice was still playing.
    bool remove(AudioVoiceId voice);
    bool contains(AudioVoiceId voice) const;
    bool isEmpty() const { return m_voices.empty(); }
    std::vector<AudioVoiceId> voices() const;

    // Writes `frameCount` frames (silence where nothing plays) and answers the voices that
    // reached their end, which are dropped.
    std::vector<AudioVoiceId> mix(std::int16_t* out, std::int64_t frameCount);

private:
    struct Voice
    {
        AudioVoiceId id;
        std::shared_ptr<const AudioClip> clip; // null for a stream
        std::shared_ptr<AudioStreamQueue> stream;
        std::int64_t position = 0; // frames played
    };

    int m_channelCount;
    std::vector<Voice> m_voices;
    std::vector<std::int32_t> m_accumulator;
    AudioVoiceId m_nextId = 1;
};

} // namespace plumora
