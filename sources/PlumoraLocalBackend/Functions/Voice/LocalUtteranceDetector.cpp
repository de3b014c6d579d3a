#include "PlumoraLocalBackend/Functions/Voice/LocalUtteranceDetector.h"

#include <cmath>

namespace plumora {

namespace {

constexpr std::size_t samplesIn(std::chrono::milliseconds span)
{
    return std::size_t(span.count()) * LocalUtteranceDetector::sampleRate / 1000;
}

double rmsOf(const std::vector<std::int16_t>& block)
{
    double sum = 0;
    for (const std::int16_t sample : block)
        sum += double(sample) * double(sample);
    return block.empty() ? 0.0 : std::sqrt(sum / double(block.size())) / 32768.0;
}

} // namespace

LocalUtteranceDetector::Heard LocalUtteranceDetector::feed(const std::int16_t* samples, std::size_t count)
{
    Heard heard;
    for (std::size_t index = 0; index < count; ++index) {
        m_block.push_back(samples[index]);
        if (m_block.size() == std::size_t(blockSamples))
            takeBlock(heard);
    }
    return heard;
}

void LocalUtteranceDetector::takeBlock(Heard& heard)
{
    const bool speech = rmsOf(m_block) > speechLevel;
    if (!m_inUtterance) {
        if (speech) {
            m_inUtterance = true;
            m_quietSamples = 0;
            m_utterance = std::move(m_leadIn);
            m_leadIn.clear();
            m_utterance.insert(m_utterance.end(), m_block.begin(), m_block.end());
            heard.speechStarted = true;
        } else {
            m_leadIn.insert(m_leadIn.end(), m_block.begin(), m_block.end());
            const std::size_t keep = samplesIn(leadIn);
            if (m_leadIn.size() > keep)
                m_leadIn.erase(m_leadIn.begin(), m_leadIn.end() - std::ptrdiff_t(keep));
        }
        m_block.clear();
        return;
    }
    m_utterance.insert(m_utterance.end(), m_block.begin(), m_block.end());
    m_quietSamples = speech ? 0 : m_quietSamples + m_block.size();
    m_block.clear();
    if (m_quietSamples >= samplesIn(endingSilence) ||
        m_utterance.size() >=
            samplesIn(std::chrono::duration_cast<std::chrono::milliseconds>(longestUtterance))) {
        heard.utterances.push_back(std::move(m_utterance));
        m_utterance.clear();
        m_inUtterance = false;
        m_quietSamples = 0;
    }
}

} // namespace plumora
