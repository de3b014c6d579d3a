#include "PlumoraApp/Voice/WakeWordSpeechGate.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace {

std::vector<std::int16_t> pcm16(const float* samples, std::size_t count)
{
    std::vector<std::int16_t> pcm(count);
    for (std::size_t index = 0; index < count; ++index)
        pcm[index] = std::int16_t(std::lround(std::clamp(samples[index], -1.0F, 1.0F) * 32767.0F));
    return pcm;
}

double rms(const float* samples, std::size_t count)
{
    double sum = 0;
    for (std::size_t index = 0; index < count; ++index)
        sum += double(samples[index]) * double(samples[index]);
    return count == 0 ? 0 : std::sqrt(sum / double(count));
}

} // namespace

WakeWordSpeechGate::Step WakeWordSpeechGate::take(const float* samples, std::size_t count)
{
    Step step;
    if (m_resting > 0) {
        --m_resting;
        return step;
    }
    const double level = rms(samples, count);
    // The noise starts as a quiet room's (a stream may open on speech, or deliver nothing until
    // something is said), follows a quieter room at once and a louder one slowly, so speech does
    // not become the noise it is measured against.
    if (level < m_noise)
        m_noise = level;
    else
        m_noise += (level - m_noise) * 0.005;
    const bool speech = level >= quietestSpeech && level >= m_noise * overNoise;

    if (!m_open && !speech) {
        m_leadIn.push_back(pcm16(samples, count));
        if (m_leadIn.size() > leadInBlocks)
            m_leadIn.pop_front();
        return step;
    }
    if (!m_open) {
        m_open = true;
        step.beginUtterance = true;
        for (const std::vector<std::int16_t>& block : m_leadIn)
            step.samples.insert(step.samples.end(), block.begin(), block.end());
        m_leadIn.clear();
    }
    const std::vector<std::int16_t> block = pcm16(samples, count);
    step.samples.insert(step.samples.end(), block.begin(), block.end());
    m_quietBlocks = speech ? 0 : m_quietBlocks + 1;
    if (m_quietBlocks > hangoverBlocks) {
        m_open = false;
        m_quietBlocks = 0;
        step.endUtterance = true;
    }
    return step;
}

WakeWordSpeechGate::Step WakeWordSpeechGate::rest(int blocks)
{
    Step step;
    step.endUtterance = m_open;
    m_open = false;
    m_quietBlocks = 0;
    m_leadIn.clear();
    m_resting = blocks;
    return step;
}

} // namespace plumora
