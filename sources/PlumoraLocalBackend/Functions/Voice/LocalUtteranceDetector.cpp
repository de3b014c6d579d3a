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

std::vector<LocalUtteranceDetector::Piece> LocalUtteranceDetector::feed(const std::int16_t* samples,
                                                                        std::size_t count)
{
    std::vector<Piece> pieces;
    for (std::size_t index = 0; index < count; ++index) {
        m_block.push_back(samples[index]);
        if (m_block.size() == std::size_t(blockSamples))
            takeBlock(pieces);
    }
    return pieces;
}

void LocalUtteranceDetector::takeBlock(std::vector<Piece>& pieces)
{
    const bool speech = rmsOf(m_block) > speechLevel;
    if (!m_inUtterance && speech) {
        m_inUtterance = true;
        m_quietSamples = 0;
        m_utteranceSamples = m_leadIn.size();
        pieces.push_back(Piece{.starts = true, .samples = m_leadIn});
    }
    if (m_inUtterance) {
        // The utterance goes on in this feed's last piece, or in a new one for a new feed.
        if (pieces.empty() || pieces.back().ends)
            pieces.emplace_back();
        Piece& piece = pieces.back();
        piece.samples.insert(piece.samples.end(), m_block.begin(), m_block.end());
        m_utteranceSamples += m_block.size();
        m_quietSamples = speech ? 0 : m_quietSamples + m_block.size();
        if (m_quietSamples >= samplesIn(endingSilence) ||
            m_utteranceSamples >=
                samplesIn(std::chrono::duration_cast<std::chrono::milliseconds>(longestUtterance))) {
            piece.ends = true;
            m_inUtterance = false;
        }
    }
    // The last moments heard, whatever they were: the next utterance's lead-in.
    m_leadIn.insert(m_leadIn.end(), m_block.begin(), m_block.end());
    const std::size_t keep = samplesIn(leadIn);
    if (m_leadIn.size() > keep)
        m_leadIn.erase(m_leadIn.begin(), m_leadIn.end() - std::ptrdiff_t(keep));
    m_block.clear();
}

} // namespace plumora
