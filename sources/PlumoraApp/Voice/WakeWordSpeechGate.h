#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace plumora {

// Which microphone audio the wake word's spotter hears: only stretches loud enough to be speech
// over the room's own noise, each with a little of what came just before, so that a quiet room
// costs a level per block and nothing more. Pure; one thread at a time.
class WakeWordSpeechGate
{
public:
    // What to do with the spotter after one block.
    struct Step
    {
        bool beginUtterance = false;
        // 16 kHz samples to decode, the lead-in first when an utterance begins.
        std::vector<std::int16_t> samples;
        bool endUtterance = false;
    };

    // Takes one block of 16 kHz mono samples in -1...1.
    Step take(const float* samples, std::size_t count);
    // Hears nothing for the next `blocks` blocks and ends what was open (after a wake).
    Step rest(int blocks);
    bool inUtterance() const { return m_open; }

    // Quieter than this (RMS) never opens the gate: a muted or null input.
    static constexpr double quietestSpeech = 0.004;
    // How far over the room's noise a block must be to count as speech (RMS ratio, about 10 dB).
    static constexpr double overNoise = 3.0;
    // Blocks of lead-in handed over when speech begins, and of quiet after it before it ends.
    static constexpr std::size_t leadInBlocks = 3;
    static constexpr int hangoverBlocks = 6;

private:
    double m_noise = 0;
    bool m_open = false;
    int m_quietBlocks = 0;
    int m_resting = 0;
    std::deque<std::vector<std::int16_t>> m_leadIn;
};

} // namespace plumora
