#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

// Finds the spoken utterances in a stream of 16 kHz 16-bit mono microphone audio: speech is a
// 20 ms block louder than the speech level; an utterance starts with the first such block (the
// 200 ms before it kept, so its first sound is whole) and ends after 0.8 s below the speech
// level, or when it reaches 30 s.
class LocalUtteranceDetector
{
public:
    static constexpr int sampleRate = 16000;
    static constexpr int blockSamples = sampleRate / 50;
    // RMS, full scale 1.
    static constexpr double speechLevel = 0.02;
    static constexpr std::chrono::milliseconds endingSilence{800};
    static constexpr std::chrono::milliseconds leadIn{200};
    static constexpr std::chrono::seconds longestUtterance{30};

    struct Heard
    {
        // Speech began in this audio (an utterance opened).
        bool speechStarted = false;
        // Utterances that ended in this audio, each whole.
        std::vector<std::vector<std::int16_t>> utterances;
    };

    Heard feed(const std::int16_t* samples, std::size_t count);
    bool inUtterance() const { return m_inUtterance; }

private:
    void takeBlock(Heard& heard);

    std::vector<std::int16_t> m_block;
    std::vector<std::int16_t> m_leadIn;
    std::vector<std::int16_t> m_utterance;
    bool m_inUtterance = false;
    std::size_t m_quietSamples = 0;
};

} // namespace plumora
