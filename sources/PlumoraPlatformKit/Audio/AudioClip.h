#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace plumora {

// A sound decoded once into memory, in the audio output's mixing format.
struct AudioClip
{
    QString source; // the file it was decoded from
    int sampleRate = 0;
    int channelCount = 0;
    std::vector<std::int16_t> samples; // interleaved

    std::int64_t frameCount() const
    {
        return channelCount > 0 ? std::int64_t(samples.size()) / channelCount : 0;
    }
};

using AudioVoiceId = std::uint64_t;

} // namespace plumora
