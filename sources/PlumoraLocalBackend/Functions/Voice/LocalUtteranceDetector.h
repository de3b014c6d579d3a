#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

// Finds the spoken utterances in a stream of 16 kHz 16-bit mono microphone audio: speech is a
// 20 ms block louder than the speech level; an utterance starts with the first such block (the
// 200 ms before it kept, so its first sound is whole) and ends after `endingSilence` below the
// speech level, or when it reaches 30 s. An utterance's audio is handed on as it comes, so it can
// be recognised while the person speaks.
class LocalUtteranceDetector
{
public:
    static constexpr int sampleRate = 16000;
    static constexpr int blockSamples = sampleRate / 50;
    // RMS, full scale 1.
    static constexpr double speechLevel = 0.02;
    // Longer than the pauses inside a spoken sentence (up to about 340 ms in recorded read
    // speech), and short enough that an answer follows the way a person's would.
    static constexpr std::chrono::milliseconds endingSilence{400};
    static constexpr std::chrono::milliseconds leadIn{200};
    static constexpr std::chrono::seconds longestUtterance{30};

    // Audio of one utterance from one feed.
    struct Piece
    {
        // The utterance opened here: speech began, and the samples begin with its lead-in.
        bool starts = false;
        std::vector<std::int16_t> samples;
        // The utterance closed after these samples.
        bool ends = false;
    };

    // The utterance audio in this feed, in order; quiet outside an utterance gives none.
    std::vector<Piece> feed(const std::int16_t* samples, std::size_t count);
    bool inUtterance() const { return m_inUtterance; }

private:
    void takeBlock(std::vector<Piece>& pieces);

    std::vector<std::int16_t> m_block;
    std::vector<std::int16_t> m_leadIn;
    bool m_inUtterance = false;
    std::size_t m_utteranceSamples = 0;
    std::size_t m_quietSamples = 0;
};

} // namespace plumora
