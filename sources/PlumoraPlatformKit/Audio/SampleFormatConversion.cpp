#include "PlumoraPlatformKit/Audio/SampleFormatConversion.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

std::vector<float> mapSampleChannels(const std::vector<float>& samples, int from, int to)
{
    if (from == to)
        return samples;
    const std::size_t frames = samples.size() / std::size_t(from);
    std::vector<float> mapped(frames * std::size_t(to));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float* in = samples.data() + frame * std::size_t(from);
        float* out = mapped.data() + frame * std::size_t(to);
        for (int channel = 0; channel < to; ++channel) {
            if (from == 1)
                out[channel] = in[0];
            else if (to == 1)
                out[channel] = (in[0] + in[1]) / 2;
            else
                out[channel] = channel < from ? in[channel] : 0.0f;
        }
    }
    return mapped;
}

std::int16_t sampleToInt16(float sample)
{
    // 16-bit input scaled by 1/32768 comes back exactly.
    const long scaled = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32768.0f);
    return std::int16_t(std::clamp(scaled, -32768L, 32767L));
}

std::vector<std::int16_t> resampleLinearly(const std::vector<float>& samples, int channels, int from, int to)
{
    const std::int64_t frames = std::int64_t(samples.size()) / channels;
    if (frames == 0)
        return {};
    // The duration is kept: an output frame every 1/to seconds for as long as the input lasts.
    const std::int64_t outFrames = std::max<std::int64_t>(1, (frames * to + from / 2) / from);
    std::vector<std::int16_t> out(std::size_t(outFrames * channels));
    for (std::int64_t frame = 0; frame < outFrames; ++frame) {
        // Positions in input frames are kept as exact fractions, so no drift builds up.
        const std::int64_t position = frame * from;
        const std::int64_t before = std::min(position / to, frames - 1);
        const std::int64_t after = std::min(before + 1, frames - 1);
        const float weight = float(double(position % to) / to);
        for (int channel = 0; channel < channels; ++channel) {
            const float a = samples[std::size_t(before * channels + channel)];
            const float b = samples[std::size_t(after * channels + channel)];
            out[std::size_t(frame * channels + channel)] = sampleToInt16(a + (b - a) * weight);
        }
    }
    return out;
}

} // namespace

std::vector<std::int16_t> convertSamples(const std::vector<float>& samples, int channelCount, int sampleRate,
                                         int toChannelCount, int toSampleRate)
{
    return resampleLinearly(mapSampleChannels(samples, channelCount, toChannelCount), toChannelCount,
                            sampleRate, toSampleRate);
}

} // namespace plumora
