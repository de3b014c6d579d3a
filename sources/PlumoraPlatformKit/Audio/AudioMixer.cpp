#include "PlumoraPlatformKit/Audio/AudioMixer.h"

#include <algorithm>
#include <limits>

namespace plumora {

AudioVoiceId AudioMixer::add(std::shared_ptr<const AudioClip> clip)
{
    const AudioVoiceId id = m_nextId++;
    m_voices.push_back(Voice{id, std::move(clip)});
    return id;
}

AudioVoiceId AudioMixer::addStream(std::shared_ptr<AudioStreamQueue> stream)
{
    const AudioVoiceId id = m_nextId++;
    m_voices.push_back(Voice{id, nullptr, std::move(stream)});
    return id;
}

bool AudioMixer::remove(AudioVoiceId voice)
{
    const auto it =
        std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == m_voices.end())
        return false;
    m_voices.erase(it);
    return true;
}

bool AudioMixer::contains(AudioVoiceId voice) const
{
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
}

std::vector<AudioVoiceId> AudioMixer::voices() const
{
    std::vector<AudioVoiceId> ids;
    for (const Voice& voice : m_voices)
        ids.push_back(voice.id);
    return ids;
}

std::vector<AudioVoiceId> AudioMixer::mix(std::int16_t* out, std::int64_t frameCount)
{
    const std::size_t sampleCount = std::size_t(std::max<std::int64_t>(frameCount, 0)) * m_channelCount;
    m_accumulator.assign(sampleCount, 0);
    std::vector<AudioVoiceId> finished;
    for (Voice& voice : m_voices) {
        if (voice.stream) {
            if (voice.stream->channelCount() == m_channelCount)
                voice.stream->mixInto(m_accumulator.data(), frameCount);
            continue;
        }
        const AudioClip& clip = *voice.clip;
        const std::int64_t frames = std::min(frameCount, clip.frameCount() - voice.position);
        if (clip.channelCount == m_channelCount && frames > 0) {
            const std::int16_t* from = clip.samples.data() + voice.position * m_channelCount;
            for (std::size_t i = 0; i < std::size_t(frames) * m_channelCount; ++i)
                m_accumulator[i] += from[i];
            voice.position += frames;
        }
        // A clip in another layout cannot be mixed; it ends rather than playing noise.
        if (clip.channelCount != m_channelCount || voice.position >= clip.frameCount())
            finished.push_back(voice.id);
    }
    for (std::size_t i = 0; i < sampleCount; ++i)
        out[i] =
            std::int16_t(std::clamp<std::int32_t>(m_accumulator[i], std::numeric_limits<std::int16_t>::min(),
                                                  std::numeric_limits<std::int16_t>::max()));
    for (AudioVoiceId id : finished)
        remove(id);
    return finished;
}

} // namespace plumora
