#include "PlumoraPlatformKit/Audio/PcmResampler.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace plumora {

struct PcmResampler::State
{
    SRC_STATE* converter = nullptr;
    std::vector<float> in;
    std::vector<float> out;
    ~State()
    {
        if (converter)
            src_delete(converter);
    }
};

PcmResampler::PcmResampler(int fromRate, int toRate) : m_fromRate(fromRate), m_toRate(toRate)
{
    if (fromRate <= 0 || toRate <= 0)
        return;
    int error = 0;
    // The fastest band-limited converter: speech at these rates needs no more.
    SRC_STATE* converter = src_new(SRC_SINC_FASTEST, 1, &error);
    if (!converter)
        return;
    m_state = std::make_unique<State>();
    m_state->converter = converter;
}

PcmResampler::~PcmResampler() = default;

std::vector<std::int16_t> PcmResampler::process(const std::int16_t* samples, std::int64_t count)
{
    if (!m_state || !samples || count <= 0)
        return {};
    m_state->in.resize(std::size_t(count));
    std::transform(samples, samples + count, m_state->in.begin(),
                   [](std::int16_t s) { return float(s) / 32768.0f; });
    std::vector<float> in = std::move(m_state->in);
    std::vector<std::int16_t> out = process(in.data(), count);
    m_state->in = std::move(in);
    return out;
}

std::vector<std::int16_t> PcmResampler::process(const float* samples, std::int64_t count)
{
    if (!m_state || !samples || count <= 0)
        return {};
    const double ratio = double(m_toRate) / double(m_fromRate);
    m_state->out.resize(std::size_t(std::ceil(double(count) * ratio)) + 64);
    SRC_DATA data{};
    data.data_in = samples;
    data.input_frames = long(count);
    data.data_out = m_state->out.data();
    data.output_frames = long(m_state->out.size());
    data.src_ratio = ratio;
    data.end_of_input = 0;
    if (src_process(m_state->converter, &data) != 0)
        return {};
    std::vector<std::int16_t> out(std::size_t(data.output_frames_gen));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            std::int16_t(std::lround(std::clamp(m_state->out[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
    return out;
}

void PcmResampler::reset()
{
    if (m_state)
        src_reset(m_state->converter);
}

} // namespace plumora
